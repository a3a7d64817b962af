#include "engine/tolerant_base.h"

#include <algorithm>
#include <bit>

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

// Which of n words go as fillers: all fillers, unless nothing but words
// that join others would be left ("ну и ну" is not "и"), or nothing at all.
template <typename Filler, typename Joining>
std::vector<bool> fillers_to_drop(qsizetype n, Filler filler, Joining joining) {
  std::vector<bool> drop(static_cast<std::size_t>(n), false);
  bool matter = false;
  for (qsizetype i = 0; i < n; ++i) {
    drop[static_cast<std::size_t>(i)] = filler(i);
    matter = matter || (!filler(i) && !joining(i));
  }
  if (!matter) std::fill(drop.begin(), drop.end(), false);
  return drop;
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

QStringList split_words(QStringView text) {
  QStringList out;
  for_each_word(text, [&](QStringView w) { out.append(w.toString()); });
  return out;
}

QStringList drop_fillers(QStringList& words) {
  const std::vector<bool> drop = fillers_to_drop(
      words.size(), [&](qsizetype i) { return is_filler_word(words[i]); },
      [&](qsizetype i) { return is_joining_word(words[i]); });
  QStringList kept;
  QStringList fillers;
  for (qsizetype i = 0; i < words.size(); ++i) (drop[i] ? fillers : kept).append(words[i]);
  words = kept;
  return fillers;
}

QStringList phrase_words(QStringView phrase) {
  QStringList words;
  for (const QString& w : split_words(phrase)) words.append(normal_letters(w));
  drop_fillers(words);
  return words;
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

TolerantBase::TolerantBase(std::vector<PhraseLine> records)
    : records_(std::move(records)), stemmer_(std::make_unique<Stemmer>()) {
  // A base says the same words again and again: each word as written is
  // normalised and stemmed once, the first time it comes.
  struct Written {
    QString word;
    int stem = 0;
    bool filler = false;
    bool joining = false;
    int count = 0;
    int first = 0;
  };
  QHash<QStringView, int> seen;
  std::vector<Written> written;
  std::vector<int> ids;
  phrases_.reserve(records_.size());
  for (const PhraseLine& record : records_) {
    ids.clear();
    for_each_word(record.phrase(), [&](QStringView w) {
      auto it = seen.constFind(w);
      if (it == seen.constEnd()) {
        Written x;
        x.word = normal_letters(w);
        const QString& stem = stemmer_->stem(x.word);
        auto id = stem_ids_.constFind(stem);
        if (id == stem_ids_.constEnd()) id = stem_ids_.insert(stem, static_cast<int>(stem_ids_.size()));
        x.stem = *id;
        x.filler = is_filler_word(x.word);
        x.joining = is_joining_word(x.word);
        x.first = static_cast<int>(written.size());
        it = seen.insert(w, static_cast<int>(written.size()));
        written.push_back(std::move(x));
      }
      ++written[static_cast<std::size_t>(*it)].count;
      ids.push_back(*it);
    });
    auto at = [&](qsizetype i) -> const Written& { return written[static_cast<std::size_t>(ids[i])]; };
    const std::vector<bool> drop = fillers_to_drop(
        static_cast<qsizetype>(ids.size()), [&](qsizetype i) { return at(i).filler; },
        [&](qsizetype i) { return at(i).joining; });
    Phrase phrase;
    phrase.ordered = !record.free_order;
    phrase.stems.reserve(ids.size());
    for (qsizetype i = 0; i < static_cast<qsizetype>(ids.size()); ++i) {
      if (drop[i])
        phrase.fillers.append(at(i).word);
      else
        phrase.stems.push_back(at(i).stem);
    }
    phrases_.push_back(std::move(phrase));
  }
  for (const Written& x : written) {
    WordInfo& info = words_[x.word];
    if (info.count == 0 || x.first < info.first) info.first = x.first;
    info.count += x.count;
  }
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

bool TolerantBase::is_filler(const QString& word) { return is_filler_word(word); }

bool TolerantBase::knows(const QString& word, bool bare_stems) const {
  if (knows_word(word)) return true;
  const QString& s = stemmer_->stem(word);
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

std::shared_ptr<const TolerantBase> TolerantCache::get(PhraseBase& base) {
  if (base_ && path_ == base.path() && version_ == base.version()) return base_;
  const std::vector<PhraseLine>& records = base.records();
  base_ = std::make_shared<const TolerantBase>(records);
  path_ = base.path();
  version_ = base.version();
  ++builds_;
  return base_;
}

}  // namespace talven
