#include "engine/word_set_passes.h"

#include <algorithm>
#include <queue>
#include <span>
#include <vector>

#include "common/cp1251.h"
#include "engine/phrase_bytes.h"
#include "engine/phrase_search.h"
#include "engine/token_index.h"

namespace talven {
namespace {

const QString kDot = QStringLiteral(".");
const QString kQuestion = QStringLiteral("?");
const QString kQuestionBang = QStringLiteral("?!");
const QString kBangQuestion = QStringLiteral("!?");

void lower_into(QStringView text, QString& out) {
  out.resize(text.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) d[i] = lower_char(text[i]);
}

// The end mark and the number of characters before it.
const QString& end_mark_of(QStringView t, qsizetype& n) {
  const QString* mark = nullptr;
  n = t.size();
  if (t.endsWith(u'.') || t.endsWith(u'!')) {
    mark = &kDot;
    n -= 1;
  }
  if (t.endsWith(u"...")) {
    mark = &kDot;
    n -= 2;
  }
  if (t.endsWith(u'?')) {
    mark = &kQuestion;
    n -= 1;
  }
  if (t.endsWith(u"?!")) {
    mark = &kQuestionBang;
    n -= 1;
  }
  if (t.endsWith(u"!?")) {
    mark = &kBangQuestion;
    n -= 1;
  }
  if (n < 0) n = 0;
  static const QString kNone;
  return mark ? *mark : kNone;
}

// Tokens as views into `lowered`, which holds the lower-cased text; the last
// token views a constant.
const QString& tokenise_views(QStringView text, QString& lowered, std::vector<QStringView>& tokens) {
  qsizetype n = 0;
  const QString& mark = end_mark_of(text, n);
  lower_into(text.first(n), lowered);
  tokens.clear();
  const QStringView low(lowered);
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (!is_phrase_word_character(text[i])) {
      tokens.push_back(low.mid(start, i - start));
      // A character beyond the BMP is one separator, not two.
      if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
      start = i + 1;
    }
  }
  tokens.push_back(low.mid(start, n - start));
  tokens.push_back(mark.isEmpty() ? QStringView(kDot) : QStringView(mark));
  return mark;
}

// Counts every phrase token equal to entry token i and empties it, for i in
// [from, to] (1-based) within the entry; an empty entry token matches every
// empty phrase token, emptied ones included.
int common_count(const QStringList& entry, int from, int to, std::vector<QStringView>& phrase) {
  int c = 0;
  const int last = std::min<int>(to, static_cast<int>(entry.size()));
  for (int i = from; i <= last; ++i) {
    const QStringView e(entry.at(i - 1));
    for (QStringView& p : phrase) {
      if (p == e) {
        ++c;
        p = QStringView();
      }
    }
  }
  return c;
}

double token_ratio(qint64 c, qsizetype divisor) {
  if (divisor == 0) return -1.0;  // no match rather than a division by zero
  return 100.0 * (static_cast<double>(2 * (c - 1)) / static_cast<double>(divisor));
}

// Scratch of the comparisons, and the tokens the last one left.
struct Compared {
  QString lowered;
  std::vector<QStringView> tokens;
  const QString* mark = nullptr;
};

// One record exactly as the passes take it, with its draws; the pass that accepts it, 0 for none.
int compare_record(const QStringList& entry, QStringView phrase, bool free_order, bool own_mood, qint32 threshold,
                   Random& random, Compared& out) {
  out.mark = &tokenise_views(phrase, out.lowered, out.tokens);
  const int wn = static_cast<int>(entry.size());
  const int kw = static_cast<int>(out.tokens.size());
  int c = common_count(entry, 1, wn, out.tokens);
  int pass = 0;
  const double ratio = token_ratio(c, (kw - 1) + (wn - 1));
  if (draw(random, 100) <= threshold && free_order && own_mood && ratio >= threshold) pass = kPassW1;
  if (pass == 0 && draw(random, 100) <= threshold && !own_mood && ratio >= threshold) pass = kPassW1 + 1;
  if (wn >= 12) {
    if (pass == 0) {
      const int s = draw(random, wn);
      c += common_count(entry, s + 1, s + 11, out.tokens);
    }
    const double window_ratio = token_ratio(c, 11 + (kw - 1));
    if (draw(random, 100) <= threshold && pass == 0 && free_order && own_mood && window_ratio >= threshold)
      pass = kPassW1 + 2;
    if (draw(random, 100) <= threshold && pass == 0 && !own_mood && window_ratio >= threshold) pass = kPassW1 + 3;
  }
  return pass;
}

// What the entry's tokens can add to a record's common count. By the counting
// rule, the first of the entry's tokens equal to a word empties every phrase
// token equal to it and counts each, and every empty entry token after that
// counts them again, with the phrase's own empty tokens; a repeated word
// counts nothing more. So a phrase token of word k counts w_k = 1 + the empty
// entry tokens after word k first stands, an empty phrase token counts Z (all
// empty entry tokens), and the window of W3 and W4 adds, for each of its
// empty tokens, every phrase token counted or empty.
struct EntryProfile {
  int wn = 0;
  qint64 empties = 0;                               // Z
  qint64 window_empties = 0;                        // the most empty tokens any window holds
  std::vector<std::pair<quint32, qint64>> weights;  // word id and w_k, by id

  qint64 weight(quint32 id) const {
    const auto it = std::lower_bound(weights.begin(), weights.end(), std::pair<quint32, qint64>(id, 0));
    return it != weights.end() && it->first == id ? it->second : 0;
  }
};

qint64 id_of_token(const TokenIndex& index, const QString& token, bool last) {
  if (token.isEmpty()) return TokenIndex::kEmpty;
  if (last) {
    for (int m = phrase_bytes::kDotMark; m <= phrase_bytes::kBangQuestionMark; ++m) {
      static const QString kMarks[] = {kDot, kQuestion, kQuestionBang, kBangQuestion};
      if (token == kMarks[m - 1]) return m;
    }
  }
  QByteArray bytes(token.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < token.size(); ++i) {
    const int code = cp1251_code(token.at(i));
    if (code < 0) return -1;
    bytes[i] = static_cast<char>(code);
  }
  const qint64 id = index.word_id(bytes);
  return id >= TokenIndex::kFirstWord ? id : -1;
}

EntryProfile profile_of(const TokenIndex& index, const QStringList& entry) {
  EntryProfile p;
  p.wn = static_cast<int>(entry.size());
  std::vector<qint64> ids(entry.size());
  for (qsizetype i = 0; i < entry.size(); ++i) {
    ids[i] = id_of_token(index, entry.at(i), i + 1 == entry.size());
    if (ids[i] == TokenIndex::kEmpty) ++p.empties;
  }
  qint64 empties_after = p.empties;
  for (qsizetype i = 0; i < entry.size(); ++i) {
    if (ids[i] == TokenIndex::kEmpty) --empties_after;
    if (ids[i] <= 0) continue;
    const auto id = static_cast<quint32>(ids[i]);
    if (std::none_of(p.weights.begin(), p.weights.end(), [id](const auto& w) { return w.first == id; }))
      p.weights.push_back({id, 1 + empties_after});
  }
  std::sort(p.weights.begin(), p.weights.end());
  if (p.wn >= 12) {
    for (int s = 0; s < p.wn; ++s) {
      qint64 n = 0;
      for (int i = s; i < std::min(s + 11, p.wn); ++i) n += ids[i] == TokenIndex::kEmpty ? 1 : 0;
      p.window_empties = std::max(p.window_empties, n);
    }
  }
  return p;
}

// The records, in the base's order, that some draws could make a word-set
// pass accept. The largest lists of the entry's words are left out while
// the most those words alone can count stays below what the threshold asks
// even of the shortest phrase; a record holding nothing else then cannot
// reach it, unless it holds one of them twice or has empty tokens, and those
// lists are walked as well.
class Candidates {
 public:
  Candidates(const PhraseBase& base, const TokenIndex& index, const EntryProfile& entry, qint32 threshold,
             int human_mood)
      : base_(base), index_(index), entry_(entry), threshold_(threshold), human_mood_(human_mood) {
    std::vector<std::pair<quint32, qint64>> words = entry.weights;
    std::sort(words.begin(), words.end(), [&](const auto& a, const auto& b) {
      return index.records_with(a.first).size() > index.records_with(b.first).size();
    });
    const qsizetype kw = index.fewest_tokens();
    qint64 alone = 0, alone_window = 0;
    std::size_t left_out = 0;
    for (; left_out < words.size(); ++left_out) {
      const qint64 w = words[left_out].second;
      if (reaches(alone + w, alone_window + w + entry.window_empties, kw)) break;
      alone += w;
      alone_window += w + entry.window_empties;
    }
    for (std::size_t k = 0; k < words.size(); ++k)
      add(k < left_out ? index.records_repeating(words[k].first) : index.records_with(words[k].first));
    if (entry.empties > 0) add(index.records_with_empty());
  }

  // The next candidate, -1 after the last.
  qsizetype next() {
    while (!heap_.empty()) {
      const Cursor c = heap_.top();
      heap_.pop();
      if (c.at + 1 < c.end) heap_.push({c.at + 1, c.end});
      const quint32 r = *c.at;
      if (r == last_) continue;
      last_ = r;
      if (may_accept(r)) return r;
    }
    return -1;
  }

 private:
  struct Cursor {
    const quint32* at;
    const quint32* end;
    bool operator>(const Cursor& o) const { return *at > *o.at; }
  };

  void add(std::span<const quint32> list) {
    if (!list.empty()) heap_.push({list.data(), list.data() + list.size()});
  }

  bool reaches(qint64 c, qint64 c_window, qsizetype kw) const {
    const int wn = entry_.wn;
    if (token_ratio(c, (kw - 1) + (wn - 1)) >= threshold_) return true;
    return wn >= 12 && token_ratio(c_window, 11 + (kw - 1)) >= threshold_;
  }

  bool may_accept(quint32 r) const {
    const bool own = base_.mood(r) == human_mood_;
    if (own && !base_.free_order(r)) return false;  // W1 and W3 want the free order, W2 and W4 another mood
    qint64 c = 0, counted = 0, empty = 0;
    const std::span<const quint32> tokens = index_.tokens(r);
    for (const quint32 t : tokens) {
      if (t == TokenIndex::kEmpty) {
        c += entry_.empties;
        ++empty;
      } else if (const qint64 w = entry_.weight(t)) {
        c += w;
        ++counted;
      }
    }
    return reaches(c, c + entry_.window_empties * (empty + counted), static_cast<qsizetype>(tokens.size()));
  }

  const PhraseBase& base_;
  const TokenIndex& index_;
  const EntryProfile& entry_;
  const qint32 threshold_;
  const int human_mood_;
  std::priority_queue<Cursor, std::vector<Cursor>, std::greater<Cursor>> heap_;
  qint64 last_ = -1;
};

}  // namespace

QStringList tokenise(QStringView text, QString* end_mark) {
  QString lowered;
  std::vector<QStringView> views;
  const QString& mark = tokenise_views(text, lowered, views);
  if (end_mark) *end_mark = mark;
  QStringList out;
  out.reserve(static_cast<qsizetype>(views.size()));
  for (QStringView v : views) out.append(v.toString());
  return out;
}

int WordSetPasses(DialogueState& state, const QString& entry_box, const PhraseBase& base, Random& random,
                  qint32& token_count, qsizetype* accepted) {
  state.entry_words = tokenise(entry_box, &state.end_mark);
  const int wn = static_cast<int>(state.entry_words.size());
  token_count = wn;
  const qsizetype n = base.size();
  if (n == 0) return 0;
  const qint32 threshold = state.match_threshold;
  const qint64 draws_each = wn >= 12 ? 5 : 2;
  Compared compared;
  int pass = 0;
  qsizetype next = 0;  // the first record whose draws are not taken yet
  qsizetype last = n - 1;
  // No gate opens below 0: every record only draws.
  if (threshold >= 0) {
    const TokenIndex& index = base.token_index();
    const EntryProfile entry = profile_of(index, state.entry_words);
    Candidates candidates(base, index, entry, threshold, state.human_mood);
    for (qsizetype r = candidates.next(); r >= 0; r = candidates.next()) {
      random.skip((r - next) * draws_each);
      next = r + 1;
      pass = compare_record(state.entry_words, base.phrase(r), base.free_order(r), base.mood(r) == state.human_mood,
                            threshold, random, compared);
      if (pass != 0) {
        last = r;
        break;
      }
    }
  }
  // The last record is compared whatever it is: the working storage keeps
  // its tokens as its counting left them, which a drawn window may touch.
  if (pass == 0 && next < n) {
    random.skip((n - 1 - next) * draws_each);
    compare_record(state.entry_words, base.phrase(n - 1), base.free_order(n - 1), base.mood(n - 1) == state.human_mood,
                   threshold, random, compared);
  }
  if (pass != 0) {
    state.search_state = 2;
    state.reply_parts = gather_replies(
        base.replies(last), pass == kPassW1 || pass == kPassW1 + 2 ? kStoredMoods : kRandomMoods0to8, random);
    if (accepted) *accepted = last;
  }
  state.phrase_words.clear();
  for (QStringView t : compared.tokens) state.phrase_words.append(t.toString());
  state.end_mark = *compared.mark;
  return pass;
}

}  // namespace talven
