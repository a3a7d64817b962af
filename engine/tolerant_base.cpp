#include "engine/tolerant_base.h"

#include <algorithm>
#include <bit>

#include "common/cp1251.h"
#include "common/parallel.h"
#include "engine/phrase_bytes.h"
#include "engine/tolerant_tables.h"

namespace talven {
namespace {

bool word_char(QChar c) { return c.isLetterOrNumber(); }

// The slips Russian spelling invites cost half an edit: an unstressed vowel
// written as its neighbour ("харашо"), a soft sign left out or put in
// ("пишеш"), a double letter written once or a single one twice ("класный").
bool vowels_confused(QChar x, QChar y) {
  static constexpr const char16_t* kPairs[] = {u"ао", u"еи", u"ея", u"иы", u"еэ", u"юу"};
  for (const char16_t* pair : kPairs) {
    const QChar p(pair[0]), q(pair[1]);
    if ((x == p && y == q) || (x == q && y == p)) return true;
  }
  return false;
}

int replace_cost(QChar x, QChar y) {
  if (x == y) return 0;
  return vowels_confused(x, y) ? kHalfEdit : 2 * kHalfEdit;
}

// Putting in (or leaving out) letter i of w.
int insert_cost(QStringView w, qsizetype i) {
  const QChar c = w[i];
  if (c == u'ь' || c == u'ъ') return kHalfEdit;
  if ((i > 0 && w[i - 1] == c) || (i + 1 < w.size() && w[i + 1] == c)) return kHalfEdit;
  return 2 * kHalfEdit;
}

// Calls f for every word of a text: runs of letters and digits, with a
// hyphen between two of them inside the word.
template <typename F>
void for_each_word(QStringView text, F f) {
  qsizetype start = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool inside =
        i < text.size() &&
        (word_char(text[i]) || (text[i] == u'-' && start >= 0 && i + 1 < text.size() && word_char(text[i + 1])));
    if (inside && start < 0) start = i;
    if (!inside && start >= 0) {
      f(text.mid(start, i - start));
      start = -1;
    }
  }
}

// Whether the fillers among n words go: not when nothing but words that
// join others would be left ("ну и ну" is not "и"), or nothing at all.
template <typename Filler, typename Joining>
bool fillers_go(qsizetype n, Filler filler, Joining joining) {
  for (qsizetype i = 0; i < n; ++i)
    if (!filler(i) && !joining(i)) return true;
  return false;
}

// A word of a phrase's bytes: a letter or digit, or a hyphen between two.
template <typename F>
void for_each_word_of_bytes(QByteArrayView text, F f) {
  qsizetype start = -1;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i <= n; ++i) {
    bool inside = false;
    if (i < n) {
      const auto b = static_cast<unsigned char>(text[i]);
      inside = phrase_bytes::letter(b) ||
               (b == '-' && start >= 0 && i + 1 < n && phrase_bytes::letter(static_cast<unsigned char>(text[i + 1])));
    }
    if (inside && start < 0) start = i;
    if (!inside && start >= 0) {
      f(start, i - start);
      start = -1;
    }
  }
}

// One bit for each Cyrillic letter а..я, one for all other characters.
quint32 letter_set(QStringView word) {
  quint32 set = 0;
  for (QChar c : word) {
    const int at = c.unicode() - 0x0430;
    set |= at >= 0 && at < 31 ? quint32{1} << at : quint32{1} << 31;
  }
  return set;
}

}  // namespace

QString normal_letters(QStringView word) {
  QString out;
  out.reserve(word.size());
  qsizetype run = 0;
  for (QChar c : word) {
    c = c.toLower();
    if (c == u'ё') c = u'е';
    if (!out.isEmpty() && out.back() == c) {
      ++run;
    } else {
      run = 1;
    }
    out.append(c);
    // The third of a run and every one after it go, and so does the second.
    if (run == 3) out.chop(2);
    if (run > 3) out.chop(1);
  }
  return out;
}

QString normal_word(QStringView word) {
  QString normal = normal_letters(word);
  if (const QStringView meant = colloquial_word(normal); !meant.isEmpty()) return meant.toString();
  return normal;
}

QStringList split_words(QStringView text) {
  QStringList out;
  for_each_word(text, [&](QStringView w) { out.append(w.toString()); });
  return out;
}

QStringList drop_fillers(QStringList& words) {
  const bool go = fillers_go(
      words.size(), [&](qsizetype i) { return is_filler_word(words[i]); },
      [&](qsizetype i) { return is_joining_word(words[i]); });
  QStringList kept;
  QStringList fillers;
  for (qsizetype i = 0; i < words.size(); ++i) (go && is_filler_word(words[i]) ? fillers : kept).append(words[i]);
  words = kept;
  return fillers;
}

int edit_cost(QStringView a, QStringView b, int max_cost) {
  const qsizetype n = a.size();
  const qsizetype m = b.size();
  if (std::abs(n - m) * kHalfEdit > max_cost) return max_cost + 1;
  // Three rows of the table: two back for a swap of neighbours.
  std::vector<int> before(m + 1), prev(m + 1), cur(m + 1);
  prev[0] = 0;
  for (qsizetype j = 1; j <= m; ++j) prev[j] = prev[j - 1] + insert_cost(b, j - 1);
  int prev_best = 0;
  for (qsizetype i = 1; i <= n; ++i) {
    const int del = insert_cost(a, i - 1);
    cur[0] = prev[0] + del;
    int row_best = cur[0];
    for (qsizetype j = 1; j <= m; ++j) {
      int v =
          std::min({prev[j] + del, cur[j - 1] + insert_cost(b, j - 1), prev[j - 1] + replace_cost(a[i - 1], b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        v = std::min(v, before[j - 2] + 2 * kHalfEdit);
      cur[j] = v;
      row_best = std::min(row_best, v);
    }
    // A swap reaches back two rows, so both must be past the limit.
    if (row_best > max_cost && prev_best > max_cost - 2 * kHalfEdit) return max_cost + 1;
    prev_best = row_best;
    std::swap(before, prev);
    std::swap(prev, cur);
  }
  return std::min(prev[m], max_cost + 1);
}

// A part of the base read on a thread of its own: the words as written, in
// the order the part met them, each normalised and stemmed once, and each
// record's words as numbers of them.
struct alignas(64) TolerantPart {
  phrase_bytes::ByteWords<false> seen;
  std::vector<QString> normal, stem;  // left empty for a word taken from the known ones
  std::vector<qint64> known_at;       // its number there, -1 for none
  std::vector<int> count;
  std::vector<quint32> ids;
  std::vector<quint32> begin{0};

  void read(const PhraseBase& base, qint64 from, qint64 to, const TolerantBase::Spellings* known) {
    Stemmer stemmer;
    ids.reserve(static_cast<std::size_t>(to - from) * 5);
    for (qint64 r = from; r < to; ++r) {
      const QByteArrayView bytes = base.phrase_bytes(r);
      for_each_word_of_bytes(bytes, [&](qsizetype start, qsizetype size) {
        const QByteArrayView key = bytes.sliced(start, size);
        const quint64 hash = decltype(seen)::hash_of(key);
        const quint32 at = seen.add(key, hash);
        if (at == normal.size()) {
          // Taken when the words are numbered, on one thread: copies of one
          // string made on several at once would contend for its count.
          const qint64 k = known ? known->bytes.find(key, hash) : -1;
          known_at.push_back(k);
          normal.push_back(k >= 0 ? QString() : normal_word(decode_cp1251(key)));
          stem.push_back(k >= 0 ? QString() : stemmer.stem(normal.back()));
          count.push_back(0);
        }
        ++count[at];
        ids.push_back(at);
      });
      begin.push_back(static_cast<quint32>(ids.size()));
    }
  }
};

TolerantBase::TolerantBase(const PhraseBase& base, std::shared_ptr<const Spellings> known)
    : stemmer_(std::make_unique<Stemmer>()) {
  // A base says the same words again and again: each word as written is
  // normalised and stemmed once, the first time it comes. It is known by its
  // bytes in the base, which stay while the base does. The parts are read at
  // once, then their words numbered as the whole base meets them.
  struct Written {
    int stem = 0;
    bool filler = false;
    bool joining = false;
    int count = 0;
  };
  const qsizetype n = base.size();
  const int chunks = chunks_for(n);
  std::vector<TolerantPart> parts(static_cast<std::size_t>(chunks));
  std::vector<qint64> first_record(static_cast<std::size_t>(chunks), 0);
  for_each_chunk(n, chunks, [&](int c, qint64 from, qint64 to) {
    first_record[c] = from;
    parts[c].read(base, from, to, known.get());
  });
  auto spellings = std::make_shared<Spellings>();
  phrase_bytes::ByteWords<false>& seen = spellings->bytes;
  std::vector<Written> written;
  std::vector<std::vector<quint32>> global(static_cast<std::size_t>(chunks));
  for (int c = 0; c < chunks; ++c) {
    const TolerantPart& part = parts[c];
    for (quint32 w = 0; w < part.seen.end(); ++w) {
      const quint32 at = seen.add(part.seen.word(w), part.seen.hash(w));
      if (at == written.size()) {
        const qint64 k = part.known_at[w];
        const QString& normal = k >= 0 ? known->normal[k] : part.normal[w];
        const QString& stem = k >= 0 ? known->stem[k] : part.stem[w];
        const quint8 kind = k >= 0 ? known->kind[k]
                                   : static_cast<quint8>((is_filler_word(normal) ? Spellings::kFiller : 0) |
                                                         (is_joining_word(normal) ? Spellings::kJoining : 0));
        written_.push_back(normal);
        spellings->stem.push_back(stem);
        spellings->kind.push_back(kind);
        auto id = stem_ids_.constFind(stem);
        if (id == stem_ids_.constEnd()) id = stem_ids_.insert(stem, static_cast<int>(stem_ids_.size()));
        written.push_back({*id, (kind & Spellings::kFiller) != 0, (kind & Spellings::kJoining) != 0, 0});
      }
      written[at].count += part.count[w];
      global[c].push_back(at);
    }
  }
  known.reset();
  // Each record's stems and fillers, part by part, then one part after the other.
  std::vector<std::vector<int>> part_stems(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint32>> part_fillers(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint32>> stem_ends(static_cast<std::size_t>(chunks)), filler_ends(stem_ends.size());
  // Each thread fills vectors of its own: neighbouring vectors written by
  // two threads at once would share a cache line.
  for_each_chunk(n, chunks, [&](int c, qint64, qint64) {
    const TolerantPart& part = parts[c];
    const std::vector<quint32>& to_global = global[c];
    std::vector<int> stems;
    std::vector<quint32> fillers, stem_end, filler_end;
    stems.reserve(part.ids.size());
    stem_end.reserve(part.begin.size());
    filler_end.reserve(part.begin.size());
    for (std::size_t r = 0; r + 1 < part.begin.size(); ++r) {
      auto word_at = [&](quint32 k) -> const Written& { return written[to_global[part.ids[k]]]; };
      const quint32 b = part.begin[r], e = part.begin[r + 1];
      const bool go = fillers_go(
          e - b, [&](qsizetype i) { return word_at(b + i).filler; },
          [&](qsizetype i) { return word_at(b + i).joining; });
      for (quint32 k = b; k < e; ++k) {
        if (go && word_at(k).filler)
          fillers.push_back(to_global[part.ids[k]]);
        else
          stems.push_back(word_at(k).stem);
      }
      stem_end.push_back(static_cast<quint32>(stems.size()));
      filler_end.push_back(static_cast<quint32>(fillers.size()));
    }
    part_stems[c] = std::move(stems);
    part_fillers[c] = std::move(fillers);
    stem_ends[c] = std::move(stem_end);
    filler_ends[c] = std::move(filler_end);
  });
  // One part after the other, each copied by a thread of its own.
  std::vector<quint32> stems_at(static_cast<std::size_t>(chunks) + 1, 0), fillers_at(stems_at);
  for (int c = 0; c < chunks; ++c) {
    stems_at[c + 1] = stems_at[c] + static_cast<quint32>(part_stems[c].size());
    fillers_at[c + 1] = fillers_at[c] + static_cast<quint32>(part_fillers[c].size());
  }
  stems_.resize(stems_at.back());
  fillers_.resize(fillers_at.back());
  stem_begin_.assign(static_cast<std::size_t>(n) + 1, 0);
  filler_begin_.assign(static_cast<std::size_t>(n) + 1, 0);
  ordered_.resize(static_cast<std::size_t>(n));
  for_each_chunk(n, chunks, [&](int c, qint64 from, qint64 to) {
    std::copy(part_stems[c].begin(), part_stems[c].end(), stems_.begin() + stems_at[c]);
    std::copy(part_fillers[c].begin(), part_fillers[c].end(), fillers_.begin() + fillers_at[c]);
    for (qint64 r = from; r < to; ++r) {
      stem_begin_[r + 1] = stems_at[c] + stem_ends[c][r - from];
      filler_begin_[r + 1] = fillers_at[c] + filler_ends[c][r - from];
      ordered_[r] = base.free_order(r) ? 0 : 1;
    }
  });
  parts.clear();
  spellings->normal = written_;
  spellings_ = std::move(spellings);
  for (std::size_t i = 0; i < written.size(); ++i) {
    WordInfo& info = words_[written_[i]];
    if (info.count == 0) info.first = static_cast<int>(i);
    info.count += written[i].count;
  }
  index_by_rarest_stem(chunks);
  sorted_.reserve(static_cast<std::size_t>(words_.size()) + filler_words().size());
  for (auto it = words_.constBegin(); it != words_.constEnd(); ++it) sorted_.push_back(it.key());
  for (const char16_t* f : filler_words())
    if (!words_.contains(QString::fromUtf16(f))) sorted_.push_back(QString::fromUtf16(f));
  std::sort(sorted_.begin(), sorted_.end());
  for (const QString& w : sorted_) {
    const auto len = static_cast<std::size_t>(w.size());
    if (by_length_.size() <= len) by_length_.resize(len + 1);
    by_length_[len].push_back({w, letter_set(w)});
  }
}

// Each phrase under the stem the fewest phrases use: a phrase fits only an
// entry that has all its stems, so that one too.
void TolerantBase::index_by_rarest_stem(int chunks) {
  const std::size_t stems = static_cast<std::size_t>(stem_ids_.size());
  // How many phrases use each stem, counted part by part.
  std::vector<std::vector<quint32>> used_in(static_cast<std::size_t>(chunks));
  for_each_chunk(size(), chunks, [&](int c, qint64 from, qint64 to) {
    std::vector<quint32> used(stems, 0);
    for (qint64 i = from; i < to; ++i) {
      const std::span<const int> p = phrase(i).stems;
      for (std::size_t j = 0; j < p.size(); ++j)
        if (std::find(p.begin(), p.begin() + j, p[j]) == p.begin() + j) ++used[p[j]];
    }
    used_in[c] = std::move(used);
  });
  std::vector<quint32> used(stems, 0);
  for (const auto& part : used_in)
    for (std::size_t k = 0; k < stems; ++k) used[k] += part[k];
  std::vector<int> key(static_cast<std::size_t>(size()), -1);
  for_each_chunk(size(), chunks, [&](int, qint64 from, qint64 to) {
    for (qint64 i = from; i < to; ++i)
      for (const int s : phrase(i).stems)
        if (key[i] < 0 || used[s] < used[key[i]]) key[i] = s;
  });
  std::vector<quint32> count(stems + 1, 0);
  for (const int k : key)
    if (k >= 0) ++count[k];
  key_begin_.assign(stems + 1, 0);
  for (std::size_t s = 0; s < stems; ++s) key_begin_[s + 1] = key_begin_[s] + count[s];
  by_key_.resize(key_begin_.back());
  std::vector<quint32> at(key_begin_.begin(), key_begin_.end() - 1);
  for (qsizetype i = 0; i < size(); ++i)
    if (key[i] >= 0) by_key_[at[key[i]]++] = static_cast<quint32>(i);
}

bool TolerantBase::same_as(const TolerantBase& o) const {
  auto same_words = [](const QHash<QString, WordInfo>& a, const QHash<QString, WordInfo>& b) {
    if (a.size() != b.size()) return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
      const auto there = b.constFind(it.key());
      if (there == b.constEnd() || there->count != it->count || there->first != it->first) return false;
    }
    return true;
  };
  auto same_spelt = [](const std::vector<std::vector<Spelt>>& a, const std::vector<std::vector<Spelt>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                        [](const Spelt& p, const Spelt& q) { return p.word == q.word && p.letters == q.letters; });
    });
  };
  return stems_ == o.stems_ && stem_begin_ == o.stem_begin_ && ordered_ == o.ordered_ && fillers_ == o.fillers_ &&
         filler_begin_ == o.filler_begin_ && written_ == o.written_ && by_key_ == o.by_key_ &&
         key_begin_ == o.key_begin_ && stem_ids_ == o.stem_ids_ && same_words(words_, o.words_) &&
         sorted_ == o.sorted_ && same_spelt(by_length_, o.by_length_) && spellings_->normal == o.spellings_->normal &&
         spellings_->stem == o.spellings_->stem && spellings_->kind == o.spellings_->kind;
}

std::vector<quint32> TolerantBase::candidates(const std::vector<int>& entry_stems) const {
  std::vector<int> stems;
  for (const int s : entry_stems)
    if (s >= 0 && s < static_cast<int>(key_begin_.size()) - 1) stems.push_back(s);
  std::sort(stems.begin(), stems.end());
  stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
  std::vector<quint32> out;
  for (const int s : stems) out.insert(out.end(), by_key_.begin() + key_begin_[s], by_key_.begin() + key_begin_[s + 1]);
  std::sort(out.begin(), out.end());
  return out;
}

QStringList TolerantBase::fillers(qsizetype i) const {
  QStringList out;
  for (quint32 k = filler_begin_[i]; k < filler_begin_[i + 1]; ++k) out.append(written_[fillers_[k]]);
  return out;
}

QString TolerantBase::stem(const QString& word) const {
  const std::lock_guard<std::mutex> guard(stemmer_mutex_);
  return stemmer_->stem(word);
}

bool TolerantBase::is_filler(const QString& word) { return is_filler_word(word); }

bool TolerantBase::knows(const QString& word, bool bare_stems) const {
  if (knows_word(word)) return true;
  const QString s = stem(word);
  return (bare_stems || s != word) && stem_ids_.contains(s);
}

bool TolerantBase::has_prefix(QStringView prefix) const {
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), prefix,
                                   [](const QString& w, QStringView p) { return QStringView(w) < p; });
  return it != sorted_.end() && QStringView(*it).startsWith(prefix);
}

int TolerantBase::frequency(const QString& word) const { return words_.value(word).count; }

// Higher is better: the most used first, then the one the base used first.
qint64 TolerantBase::rank(const QString& word) const {
  const auto it = words_.constFind(word);
  if (it == words_.constEnd()) return -1;
  return qint64{it->count} * 100'000'000 - it->first;
}

QString TolerantBase::closest_word(const QString& word, int max_edits) const {
  const int max_cost = max_edits * 2 * kHalfEdit;
  QString best;
  int best_cost = max_cost + 1;
  qint64 best_rank = 0;
  const qsizetype len = word.size();
  const qsizetype reach = max_cost / kHalfEdit;
  const quint32 query = letter_set(word);
  for (qsizetype l = std::max<qsizetype>(1, len - reach); l <= len + reach; ++l) {
    if (static_cast<std::size_t>(l) >= by_length_.size()) break;
    for (const auto& [known, letters] : by_length_[static_cast<std::size_t>(l)]) {
      // Each half edit puts in or takes out at most one letter, so a word
      // with more letters of its own than the edits allow is out of reach.
      if (std::popcount(letters & ~query) > max_cost || std::popcount(query & ~letters) > max_cost) continue;
      const int edits = edit_cost(word, known, std::min(max_cost, best_cost));
      if (edits > max_cost) continue;
      const qint64 r = rank(known);
      if (edits < best_cost || (edits == best_cost && r > best_rank)) {
        best = known;
        best_cost = edits;
        best_rank = r;
      }
    }
  }
  return best;
}

}  // namespace talven
