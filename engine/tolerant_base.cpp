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

quint32 TolerantBase::Strings::hash_of(QStringView s) {
  quint32 h = 2166136261u;
  for (const QChar c : s) h = (h ^ c.unicode()) * 16777619u;
  return h;
}

qint64 TolerantBase::Strings::find(QStringView s) const {
  const quint32 hash = hash_of(s);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
    const quint32 held = slots_[k];
    if (held == 0) return -1;
    if (hash_[held - 1] == hash && at(held - 1) == s) return held - 1;
  }
}

quint32 TolerantBase::Strings::add(QStringView s) {
  const quint32 hash = hash_of(s);
  std::size_t mask = slots_.size() - 1;
  std::size_t k = hash & mask;
  for (;; k = (k + 1) & mask) {
    const quint32 held = slots_[k];
    if (held == 0) break;
    if (hash_[held - 1] == hash && at(held - 1) == s) return held - 1;
  }
  const quint32 id = size();
  chars_.insert(chars_.end(), s.utf16(), s.utf16() + s.size());
  begin_.push_back(static_cast<quint32>(chars_.size()));
  hash_.push_back(hash);
  slots_[k] = id + 1;
  // At most half full, so a string not there is told at the first or second slot.
  if (hash_.size() * 2 > slots_.size()) {
    slots_.assign(slots_.size() * 2, 0);
    mask = slots_.size() - 1;
    for (quint32 i = 0; i <= id; ++i) {
      std::size_t t = hash_[i] & mask;
      while (slots_[t] != 0) t = (t + 1) & mask;
      slots_[t] = i + 1;
    }
  }
  return id;
}

namespace {

// The words and stems of a base, the fillers first.
std::shared_ptr<TolerantBase::Spellings> new_spellings() {
  auto s = std::make_shared<TolerantBase::Spellings>();
  for (const char16_t* f : filler_words()) s->words.add(QStringView(f));
  s->fillers = s->words.size();
  return s;
}

// Where the base first uses a word: its record, then its place among the
// record's words.
qint64 word_place(qsizetype record, qsizetype word) { return (qint64{record} << 32) | word; }

quint8 kind_of(const QString& normal) {
  return static_cast<quint8>((is_filler_word(normal) ? TolerantBase::Spellings::kFiller : 0) |
                             (is_joining_word(normal) ? TolerantBase::Spellings::kJoining : 0));
}

// A part of the base read on a thread of its own: the words as written, in
// the order the part met them, each normalised and stemmed once, and each
// record's words as numbers of them.
struct alignas(64) TolerantPart {
  phrase_bytes::ByteWords<false> seen;
  std::vector<QString> normal, stem;  // left empty for a word taken from the known ones
  std::vector<qint64> known_at;       // its number there, -1 for none
  std::vector<qint64> first;          // where the part first uses it
  std::vector<int> count;
  std::vector<quint32> ids;
  std::vector<quint32> begin{0};
  qsizetype stemmed = 0;

  void read(const PhraseBase& base, qint64 from, qint64 to, const TolerantBase::Spellings* known) {
    Stemmer stemmer;
    ids.reserve(static_cast<std::size_t>(to - from) * 5);
    for (qint64 r = from; r < to; ++r) {
      const QByteArrayView bytes = base.phrase_bytes(r);
      qsizetype place = 0;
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
          stemmed += k >= 0 ? 0 : 1;
          first.push_back(word_place(r, place));
          count.push_back(0);
        }
        ++place;
        ++count[at];
        ids.push_back(at);
      });
      begin.push_back(static_cast<quint32>(ids.size()));
    }
  }
};

}  // namespace

TolerantBase::TolerantBase(const PhraseBase& base, std::shared_ptr<const Spellings> known)
    : stemmer_(std::make_unique<Stemmer>()) {
  // A base says the same words again and again: each word as written is
  // normalised and stemmed once, the first time it comes. It is known by its
  // bytes in the base, which stay while the base does. The parts are read at
  // once, then their words numbered as the whole base meets them.
  const qsizetype n = base.size();
  const int chunks = chunks_for(n);
  std::vector<TolerantPart> parts(static_cast<std::size_t>(chunks));
  for_each_chunk(n, chunks, [&](int c, qint64 from, qint64 to) { parts[c].read(base, from, to, known.get()); });
  std::shared_ptr<Spellings> spellings = new_spellings();
  word_count_.assign(spellings->words.size(), 0);
  word_first_.assign(spellings->words.size(), -1);
  std::vector<std::vector<quint32>> global(static_cast<std::size_t>(chunks));
  for (int c = 0; c < chunks; ++c) {
    const TolerantPart& part = parts[c];
    stemmed_ += part.stemmed;
    for (quint32 w = 0; w < part.seen.end(); ++w) {
      const quint32 at = spellings->bytes.add(part.seen.word(w), part.seen.hash(w));
      if (at == spellings->word.size()) {
        const qint64 k = part.known_at[w];
        const quint32 word = spellings->words.add(k >= 0 ? known->words.at(known->word[k]) : part.normal[w]);
        const quint32 stem = spellings->stems.add(k >= 0 ? known->stems.at(known->stem[k]) : part.stem[w]);
        spellings->word.push_back(word);
        spellings->stem.push_back(stem);
        spellings->kind.push_back(k >= 0 ? known->kind[k] : kind_of(part.normal[w]));
        if (word == word_count_.size()) {
          word_count_.push_back(0);
          word_first_.push_back(-1);
        }
        if (stem == stem_uses_.size()) stem_uses_.push_back(0);
        // The words as written come in the order the base first uses them.
        if (word_first_[word] < 0) word_first_[word] = part.first[w];
      }
      word_count_[spellings->word[at]] += part.count[w];
      stem_uses_[spellings->stem[at]] += part.count[w];
      global[c].push_back(at);
    }
  }
  known.reset();
  // Each record's stems and fillers, part by part, then one part after the other.
  std::vector<std::vector<int>> part_stems(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint32>> part_fillers(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint32>> stem_ends(static_cast<std::size_t>(chunks)), filler_ends(stem_ends.size());
  const Spellings& sp = *spellings;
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
      auto spelling = [&](quint32 k) { return to_global[part.ids[k]]; };
      const quint32 b = part.begin[r], e = part.begin[r + 1];
      const bool go = fillers_go(
          e - b, [&](qsizetype i) { return (sp.kind[spelling(b + i)] & Spellings::kFiller) != 0; },
          [&](qsizetype i) { return (sp.kind[spelling(b + i)] & Spellings::kJoining) != 0; });
      for (quint32 k = b; k < e; ++k) {
        if (go && (sp.kind[spelling(k)] & Spellings::kFiller))
          fillers.push_back(spelling(k));
        else
          stems.push_back(static_cast<int>(sp.stem[spelling(k)]));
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
  spellings_ = std::move(spellings);
  index_by_rarest_stem(chunks);
  sort_words();
}

// The records before the edit and after it keep their stems and fillers; the
// words of the records taken out are counted out, those of the records put
// in counted in, the words new to the base normalised and stemmed. A word
// first used in a record taken out is first used where it comes next.
TolerantBase::TolerantBase(const TolerantBase& before, const PhraseBase& base, const PhraseEdit& edit)
    : word_count_(before.word_count_),
      word_first_(before.word_first_),
      stem_uses_(before.stem_uses_),
      stemmer_(std::make_unique<Stemmer>()) {
  auto spellings = std::make_shared<Spellings>(*before.spellings_);
  Spellings& sp = *spellings;
  const qsizetype first = edit.first, old_end = edit.old_end, new_end = edit.new_end;
  const qint64 shift = qint64{edit.shift()} << 32;
  const std::vector<int> count_before = before.word_count_;
  // Where the words are first used, the records after the edit a place further on.
  constexpr qint64 kNowhere = -1, kTakenOut = -2;
  for (qint64& f : word_first_) {
    if (f < word_place(first, 0)) continue;
    f = f >= word_place(old_end, 0) ? f + shift : kTakenOut;
  }
  for (const QByteArray& phrase : edit.removed) {
    for_each_word_of_bytes(phrase, [&](qsizetype start, qsizetype size) {
      const QByteArrayView key = QByteArrayView(phrase).sliced(start, size);
      const qint64 at = sp.bytes.find(key, decltype(sp.bytes)::hash_of(key));
      Q_ASSERT(at >= 0);
      --word_count_[sp.word[at]];
      --stem_uses_[sp.stem[at]];
    });
  }
  // The records put in: each word as written found, or made, then counted in.
  std::vector<int> stems;
  std::vector<quint32> fillers, stem_end, filler_end, spelt;
  for (qsizetype r = first; r < new_end; ++r) {
    const QByteArrayView bytes = base.phrase_bytes(r);
    spelt.clear();
    for_each_word_of_bytes(bytes, [&](qsizetype start, qsizetype size) {
      const QByteArrayView key = bytes.sliced(start, size);
      const quint64 hash = decltype(sp.bytes)::hash_of(key);
      const quint32 at = sp.bytes.add(key, hash);
      if (at == sp.word.size()) {
        const QString normal = normal_word(decode_cp1251(key));
        const quint32 word = sp.words.add(normal);
        const quint32 stem = sp.stems.add(stemmer_->stem(normal));
        ++stemmed_;
        sp.word.push_back(word);
        sp.stem.push_back(stem);
        sp.kind.push_back(kind_of(normal));
        if (word == word_count_.size()) {
          word_count_.push_back(0);
          word_first_.push_back(kNowhere);
        }
        if (stem == stem_uses_.size()) stem_uses_.push_back(0);
      }
      const quint32 word = sp.word[at];
      ++word_count_[word];
      ++stem_uses_[sp.stem[at]];
      qint64& f = word_first_[word];
      const qint64 here = word_place(r, static_cast<qsizetype>(spelt.size()));
      if (f < 0 || f > here) f = here;
      spelt.push_back(at);
    });
    const bool go = fillers_go(
        static_cast<qsizetype>(spelt.size()),
        [&](qsizetype i) { return (sp.kind[spelt[i]] & Spellings::kFiller) != 0; },
        [&](qsizetype i) { return (sp.kind[spelt[i]] & Spellings::kJoining) != 0; });
    for (const quint32 at : spelt) {
      if (go && (sp.kind[at] & Spellings::kFiller))
        fillers.push_back(at);
      else
        stems.push_back(static_cast<int>(sp.stem[at]));
    }
    stem_end.push_back(static_cast<quint32>(stems.size()));
    filler_end.push_back(static_cast<quint32>(fillers.size()));
  }
  // The records, the ones after the edit with their stems and fillers further on.
  auto splice = [&](const auto& old, const std::vector<quint32>& old_begin, const auto& put,
                    const std::vector<quint32>& put_end, auto& out, std::vector<quint32>& out_begin) {
    const quint32 cut_from = old_begin[first], cut_to = old_begin[old_end];
    out.reserve(old.size() + put.size());
    out.assign(old.begin(), old.begin() + cut_from);
    out.insert(out.end(), put.begin(), put.end());
    out.insert(out.end(), old.begin() + cut_to, old.end());
    out_begin.reserve(static_cast<std::size_t>(base.size()) + 1);
    out_begin.assign(old_begin.begin(), old_begin.begin() + first + 1);
    for (const quint32 e : put_end) out_begin.push_back(cut_from + e);
    const quint32 moved = static_cast<quint32>(put.size()) - (cut_to - cut_from);  // modulo 2^32
    for (std::size_t r = static_cast<std::size_t>(old_end) + 1; r < old_begin.size(); ++r)
      out_begin.push_back(old_begin[r] + moved);
  };
  splice(before.stems_, before.stem_begin_, stems, stem_end, stems_, stem_begin_);
  splice(before.fillers_, before.filler_begin_, fillers, filler_end, fillers_, filler_begin_);
  ordered_.reserve(static_cast<std::size_t>(base.size()));
  ordered_.assign(before.ordered_.begin(), before.ordered_.begin() + first);
  for (qsizetype r = first; r < new_end; ++r) ordered_.push_back(base.free_order(r) ? 0 : 1);
  ordered_.insert(ordered_.end(), before.ordered_.begin() + old_end, before.ordered_.end());

  // Words still used whose first use was taken out: the first record after
  // the edit that uses them. A record uses a word as a stem it keeps or a
  // filler it leaves out, so only those records are read again.
  std::vector<quint32> lost;
  for (quint32 w = 0; w < word_first_.size(); ++w) {
    if (word_first_[w] == kTakenOut && word_count_[w] > 0) lost.push_back(w);
    if (word_count_[w] == 0) word_first_[w] = kNowhere;
  }
  if (!lost.empty()) {
    std::vector<quint8> is_lost(sp.words.size(), 0), lost_stem(sp.stems.size(), 0);
    for (const quint32 w : lost) is_lost[w] = 1;
    for (quint32 at = 0; at < sp.word.size(); ++at)
      if (is_lost[sp.word[at]]) lost_stem[sp.stem[at]] = 1;
    std::size_t left = lost.size();
    for (qsizetype r = new_end; r < base.size() && left > 0; ++r) {
      bool may = false;
      for (quint32 k = stem_begin_[r]; k < stem_begin_[r + 1] && !may; ++k) may = lost_stem[stems_[k]] != 0;
      for (quint32 k = filler_begin_[r]; k < filler_begin_[r + 1] && !may; ++k)
        may = is_lost[sp.word[fillers_[k]]] != 0;
      if (!may) continue;
      const QByteArrayView bytes = base.phrase_bytes(r);
      qsizetype at_place = 0;
      for_each_word_of_bytes(bytes, [&](qsizetype start, qsizetype size) {
        const QByteArrayView key = bytes.sliced(start, size);
        const quint32 w = sp.word[sp.bytes.find(key, decltype(sp.bytes)::hash_of(key))];
        if (is_lost[w]) {
          word_first_[w] = word_place(r, at_place);
          is_lost[w] = 0;
          --left;
        }
        ++at_place;
      });
    }
    Q_ASSERT(left == 0);
  }
  spellings_ = std::move(spellings);
  patch_rarest_stems(before, edit);
  // The lists of words: those no phrase uses now go, those it uses now come.
  std::vector<quint32> come;
  for (quint32 w = sp.fillers; w < word_count_.size(); ++w)
    if (word_count_[w] > 0 && (w >= count_before.size() || count_before[w] == 0)) come.push_back(w);
  auto by_text = [this](quint32 a, quint32 b) { return word_text(a) < word_text(b); };
  std::sort(come.begin(), come.end(), by_text);
  sorted_.reserve(before.sorted_.size() + come.size());
  auto c = come.begin();
  for (const quint32 w : before.sorted_) {
    for (; c != come.end() && by_text(*c, w); ++c) sorted_.push_back(*c);
    if (listed(w)) sorted_.push_back(w);
  }
  sorted_.insert(sorted_.end(), c, come.end());
  by_length_ = before.by_length_;
  for (auto& words : by_length_)
    words.erase(std::remove_if(words.begin(), words.end(), [this](const Spelt& s) { return !listed(s.word); }),
                words.end());
  for (const quint32 w : come) {
    const auto len = static_cast<std::size_t>(word_text(w).size());
    if (by_length_.size() <= len) by_length_.resize(len + 1);
    std::vector<Spelt>& words = by_length_[len];
    const auto at =
        std::lower_bound(words.begin(), words.end(), w, [&](const Spelt& s, quint32 x) { return by_text(s.word, x); });
    words.insert(at, {w, letter_set(word_text(w))});
  }
  while (!by_length_.empty() && by_length_.back().empty()) by_length_.pop_back();
}

// The words used and the fillers, in the order of their letters, and by length.
void TolerantBase::sort_words() {
  for (quint32 w = 0; w < word_count_.size(); ++w)
    if (listed(w)) sorted_.push_back(w);
  std::sort(sorted_.begin(), sorted_.end(), [this](quint32 a, quint32 b) { return word_text(a) < word_text(b); });
  for (const quint32 w : sorted_) {
    const auto len = static_cast<std::size_t>(word_text(w).size());
    if (by_length_.size() <= len) by_length_.resize(len + 1);
    by_length_[len].push_back({w, letter_set(word_text(w))});
  }
}

// Each phrase under the stem the fewest phrases use: a phrase fits only an
// entry that has all its stems, so that one too.
void TolerantBase::index_by_rarest_stem(int chunks) {
  const std::size_t stems = spellings_->stems.size();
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
  used_.assign(stems, 0);
  for (const auto& part : used_in)
    for (std::size_t k = 0; k < stems; ++k) used_[k] += part[k];
  key_.resize(static_cast<std::size_t>(size()));
  for_each_chunk(size(), chunks, [&](int, qint64 from, qint64 to) {
    for (qint64 i = from; i < to; ++i) key_[i] = rarest_stem(i);
  });
  list_by_key();
}

// The first of the phrase's stems that the fewest phrases use.
int TolerantBase::rarest_stem(qsizetype record) const {
  int key = -1;
  for (const int s : phrase(record).stems)
    if (key < 0 || used_[s] < used_[key]) key = s;
  return key;
}

// A phrase's rarest stem changes only when one of its stems is used by more
// phrases than before and was its rarest, or by fewer and was not (and is
// still used): the phrases of the first kind are listed under it, those of
// the second are looked for among the phrases that have such a stem.
void TolerantBase::patch_rarest_stems(const TolerantBase& before, const PhraseEdit& edit) {
  const std::size_t stems = spellings_->stems.size();
  used_ = before.used_;
  used_.resize(stems, 0);
  std::vector<qint32> change(stems, 0);
  auto count = [&](std::span<const int> p, int step) {
    for (std::size_t j = 0; j < p.size(); ++j)
      if (std::find(p.begin(), p.begin() + j, p[j]) == p.begin() + j) change[p[j]] += step;
  };
  for (qsizetype r = edit.first; r < edit.old_end; ++r) count(before.phrase(r).stems, -1);
  for (qsizetype r = edit.first; r < edit.new_end; ++r) count(phrase(r).stems, 1);
  std::vector<quint32> more;
  std::vector<quint8> fewer(stems, 0);
  bool any_fewer = false;
  for (std::size_t k = 0; k < stems; ++k) {
    if (change[k] == 0) continue;
    used_[k] += static_cast<quint32>(change[k]);
    if (change[k] > 0) more.push_back(static_cast<quint32>(k));
    if (change[k] < 0 && used_[k] > 0) fewer[k] = any_fewer = true;
  }
  key_.reserve(static_cast<std::size_t>(size()));
  key_.assign(before.key_.begin(), before.key_.begin() + edit.first);
  for (qsizetype r = edit.first; r < edit.new_end; ++r) key_.push_back(rarest_stem(r));
  key_.insert(key_.end(), before.key_.begin() + edit.old_end, before.key_.end());
  for (const quint32 s : more) {
    if (s + 1 >= before.key_begin_.size()) continue;  // new to the base: no phrase had it
    for (quint32 k = before.key_begin_[s]; k < before.key_begin_[s + 1]; ++k) {
      const qsizetype r = edit.now(before.by_key_[k]);
      if (r >= 0) key_[r] = rarest_stem(r);
    }
  }
  if (any_fewer) {
    for (qsizetype r = 0; r < size(); ++r) {
      if (r == edit.first) r = edit.new_end;
      if (r >= size()) break;
      for (quint32 k = stem_begin_[r]; k < stem_begin_[r + 1]; ++k) {
        if (fewer[stems_[k]]) {
          key_[r] = rarest_stem(r);
          break;
        }
      }
    }
  }
  list_by_key();
}

void TolerantBase::list_by_key() {
  const std::size_t stems = used_.size();
  std::vector<quint32> count(stems + 1, 0);
  for (const int k : key_)
    if (k >= 0) ++count[k];
  key_begin_.assign(stems + 1, 0);
  for (std::size_t s = 0; s < stems; ++s) key_begin_[s + 1] = key_begin_[s] + count[s];
  by_key_.resize(key_begin_.back());
  std::vector<quint32> at(key_begin_.begin(), key_begin_.end() - 1);
  for (qsizetype i = 0; i < size(); ++i)
    if (key_[i] >= 0) by_key_[at[key_[i]]++] = static_cast<quint32>(i);
}

bool TolerantBase::same_as(const TolerantBase& o) const {
  const Spellings& a = *spellings_;
  const Spellings& b = *o.spellings_;
  // The other's number of each stem and word of this one, -1 for none.
  std::vector<qint64> stem_there(a.stems.size()), word_there(a.words.size());
  for (quint32 s = 0; s < a.stems.size(); ++s) stem_there[s] = b.stems.find(a.stems.at(s));
  for (quint32 w = 0; w < a.words.size(); ++w) word_there[w] = b.words.find(a.words.at(w));
  auto same_list = [](const auto& x, const auto& y, auto same) { return std::ranges::equal(x, y, same); };
  if (ordered_ != o.ordered_ || stem_begin_ != o.stem_begin_ || filler_begin_ != o.filler_begin_ ||
      !same_list(stems_, o.stems_, [&](int x, int y) { return stem_there[x] == y; }) ||
      !same_list(fillers_, o.fillers_, [&](quint32 x, quint32 y) { return word_there[a.word[x]] == b.word[y]; }))
    return false;
  // The stems and words in use, and as often; the phrases under each stem.
  auto in_use = [](const std::vector<int>& counts) {
    return std::ranges::count_if(counts, [](int c) { return c > 0; });
  };
  if (in_use(stem_uses_) != in_use(o.stem_uses_) || in_use(word_count_) != in_use(o.word_count_) ||
      by_key_.size() != o.by_key_.size())
    return false;
  for (quint32 s = 0; s < a.stems.size(); ++s) {
    if (stem_uses_[s] == 0) continue;
    if (stem_there[s] < 0 || o.stem_uses_[stem_there[s]] != stem_uses_[s] || o.used_[stem_there[s]] != used_[s])
      return false;
    const auto t = static_cast<std::size_t>(stem_there[s]);
    if (!std::equal(by_key_.begin() + key_begin_[s], by_key_.begin() + key_begin_[s + 1],
                    o.by_key_.begin() + o.key_begin_[t], o.by_key_.begin() + o.key_begin_[t + 1]))
      return false;
  }
  for (quint32 w = 0; w < a.words.size(); ++w) {
    if (word_count_[w] == 0) continue;
    if (word_there[w] < 0 || o.word_count_[word_there[w]] != word_count_[w] ||
        o.word_first_[word_there[w]] != word_first_[w])
      return false;
  }
  if (!same_list(sorted_, o.sorted_, [&](quint32 x, quint32 y) { return word_there[x] == y; }) ||
      !same_list(by_length_, o.by_length_, [&](const auto& x, const auto& y) {
        return same_list(x, y, [&](const Spelt& p, const Spelt& q) {
          return word_there[p.word] == q.word && p.letters == q.letters;
        });
      }))
    return false;
  // Every word as written of the other, with its word, stem and kind.
  for (quint32 at = 0; at < b.word.size(); ++at) {
    const qint64 mine = a.bytes.find(b.bytes.word(at), b.bytes.hash(at));
    if (mine < 0 || word_there[a.word[mine]] != b.word[at] || stem_there[a.stem[mine]] != b.stem[at] ||
        a.kind[mine] != b.kind[at])
      return false;
  }
  return true;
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
  for (quint32 k = filler_begin_[i]; k < filler_begin_[i + 1]; ++k)
    out.append(word_text(spellings_->word[fillers_[k]]).toString());
  return out;
}

int TolerantBase::stem_id(const QString& stem) const {
  const qint64 id = spellings_->stems.find(stem);
  return id >= 0 && stem_uses_[id] > 0 ? static_cast<int>(id) : -1;
}

QString TolerantBase::stem(const QString& word) const {
  const std::lock_guard<std::mutex> guard(stemmer_mutex_);
  return stemmer_->stem(word);
}

bool TolerantBase::is_filler(const QString& word) { return is_filler_word(word); }

bool TolerantBase::knows(const QString& word, bool bare_stems) const {
  if (knows_word(word)) return true;
  const QString s = stem(word);
  return (bare_stems || s != word) && stem_id(s) >= 0;
}

bool TolerantBase::has_prefix(QStringView prefix) const {
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), prefix,
                                   [this](quint32 w, QStringView p) { return word_text(w) < p; });
  return it != sorted_.end() && word_text(*it).startsWith(prefix);
}

int TolerantBase::frequency(const QString& word) const {
  const qint64 id = spellings_->words.find(word);
  return id >= 0 ? word_count_[id] : 0;
}

TolerantBase::Rank TolerantBase::rank(quint32 word) const {
  if (word_count_[word] == 0) return {};
  return {word_count_[word], word_first_[word]};
}

QString TolerantBase::closest_word(const QString& word, int max_edits) const {
  const int max_cost = max_edits * 2 * kHalfEdit;
  qint64 best = -1;
  int best_cost = max_cost + 1;
  Rank best_rank;
  const qsizetype len = word.size();
  const qsizetype reach = max_cost / kHalfEdit;
  const quint32 query = letter_set(word);
  for (qsizetype l = std::max<qsizetype>(1, len - reach); l <= len + reach; ++l) {
    if (static_cast<std::size_t>(l) >= by_length_.size()) break;
    for (const auto& [known, letters] : by_length_[static_cast<std::size_t>(l)]) {
      // Each half edit puts in or takes out at most one letter, so a word
      // with more letters of its own than the edits allow is out of reach.
      if (std::popcount(letters & ~query) > max_cost || std::popcount(query & ~letters) > max_cost) continue;
      const int edits = edit_cost(word, word_text(known), std::min(max_cost, best_cost));
      if (edits > max_cost) continue;
      const Rank r = rank(known);
      if (edits < best_cost || (edits == best_cost && r > best_rank)) {
        best = known;
        best_cost = edits;
        best_rank = r;
      }
    }
  }
  return best < 0 ? QString() : word_text(static_cast<quint32>(best)).toString();
}

}  // namespace talven
