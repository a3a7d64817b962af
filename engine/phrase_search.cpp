#include "engine/phrase_search.h"

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "training/normalize_phrase.h"

namespace talven {
namespace {

const QString kDot = QStringLiteral(".");
const QString kQuestion = QStringLiteral("?");
const QString kQuestionBang = QStringLiteral("?!");
const QString kBangQuestion = QStringLiteral("!?");

// Latin and Cyrillic without the table lookup: the search lowers every phrase.
QChar lower_char(QChar ch) {
  const char16_t c = ch.unicode();
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? QChar(char16_t(c + 32)) : ch;
  if (c >= 0x0430 && c <= 0x044F) return ch;
  if (c >= 0x0410 && c <= 0x042F) return QChar(char16_t(c + 32));
  return ch.toLower();
}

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

struct TextPass {
  bool lowered;
  bool cut;
  bool phrase_in_entry;
  bool mood_rule;
  bool question_rule;
  int moods;
};

constexpr TextPass kTextPasses[8] = {
    {false, false, true, true, true, kStoredMoods},       // 1
    {false, false, false, true, true, kStoredMoods},      // 2
    {true, false, true, true, true, kStoredMoods},        // 3
    {true, false, false, true, true, kStoredMoods},       // 4
    {true, true, true, true, false, kStoredMoods},        // 5
    {true, true, false, true, false, kStoredMoods},       // 6
    {true, true, false, false, false, kRandomMoods1to8},  // 7
    {true, true, true, false, false, kRandomMoods1to8},   // 8
};

// The phrase end cut: "...", then ".", then "!", one after the other.
qsizetype cut_length(QStringView p) {
  if (p.endsWith(u"...")) p.chop(3);
  if (p.endsWith(u'.')) p.chop(1);
  if (p.endsWith(u'!')) p.chop(1);
  return p.size();
}

void accept(DialogueState& state, const PhraseLine& record, int moods, Random& random) {
  state.search_state = 2;
  state.reply_parts = gather_replies(record.replies(), moods, random);
}

bool run_text_pass(const TextPass& pass, DialogueState& state, PhraseBase& base, Random& random, QString& scratch,
                   const PhraseLine** accepted) {
  if (draw(random, 100) > state.match_threshold) return false;
  const QStringView entry(state.entered_text);
  const bool entry_asks = entry.endsWith(u'?');
  const qsizetype le = char_count(entry);
  const double threshold = state.match_threshold;
  for (const PhraseLine& record : base.records()) {
    if (pass.mood_rule && record.mood != state.human_mood) continue;
    const QStringView stored = record.phrase();
    const qsizetype units = pass.cut ? cut_length(stored) : stored.size();
    // The cut takes only end marks, so the wide characters all stay.
    const qsizetype lp = units - record.wide;
    // A zero divisor never matches, and neither does an empty phrase or entry.
    if (lp == 0 || le == 0) continue;
    const double coverage = pass.phrase_in_entry ? 100.0 * (static_cast<double>(lp) / static_cast<double>(le))
                                                 : 100.0 * (static_cast<double>(le) / static_cast<double>(lp));
    if (coverage < threshold) continue;
    QStringView phrase = stored.first(units);
    if (pass.lowered) {
      lower_into(phrase, scratch);
      phrase = scratch;
    }
    const bool found = pass.phrase_in_entry ? entry.indexOf(phrase) >= 0 : phrase.indexOf(entry) >= 0;
    if (!found) continue;
    if (pass.question_rule && phrase.endsWith(u'?') != entry_asks) continue;
    accept(state, record, pass.moods, random);
    if (accepted) *accepted = &record;
    return true;
  }
  return false;
}

// Returns the entry's length after the cut.
qint32 cut_entry_end(DialogueState& state) {
  QString& e = state.entered_text;
  if (e.endsWith(QStringLiteral("...")))
    e.chop(3);
  else if (e.endsWith(u'.'))
    e.chop(1);
  else if (e.endsWith(u'!'))
    e.chop(1);
  return static_cast<qint32>(char_count(e));
}

double token_ratio(int c, qsizetype divisor) {
  if (divisor == 0) return -1.0;  // no match rather than a division by zero
  return 100.0 * (static_cast<double>(2 * (c - 1)) / static_cast<double>(divisor));
}

// Returns the pass that accepted, 0 for none; `token_count` is the entry's.
int run_word_set_passes(DialogueState& state, const QString& entry_box, PhraseBase& base, Random& random,
                        qint32& token_count, const PhraseLine** accepted) {
  state.entry_words = tokenise(entry_box, &state.end_mark);
  const int wn = static_cast<int>(state.entry_words.size());
  token_count = wn;
  int accepted_pass = 0;
  const qint32 threshold = state.match_threshold;
  QString lowered;
  std::vector<QStringView> tokens;
  const QString* last_mark = nullptr;
  for (const PhraseLine& record : base.records()) {
    last_mark = &tokenise_views(record.phrase(), lowered, tokens);
    const int kw = static_cast<int>(tokens.size());
    int c = common_count(state.entry_words, 1, wn, tokens);
    const bool own_mood = record.mood == state.human_mood;
    int pass = 0;
    const double ratio = token_ratio(c, (kw - 1) + (wn - 1));
    if (draw(random, 100) <= threshold && record.free_order && own_mood && ratio >= threshold) pass = kPassW1;
    if (pass == 0 && draw(random, 100) <= threshold && !own_mood && ratio >= threshold) pass = kPassW1 + 1;
    if (wn >= 12) {
      if (pass == 0) {
        const int s = draw(random, wn);
        c += common_count(state.entry_words, s + 1, s + 11, tokens);
      }
      const double window_ratio = token_ratio(c, 11 + (kw - 1));
      if (draw(random, 100) <= threshold && pass == 0 && record.free_order && own_mood && window_ratio >= threshold)
        pass = kPassW1 + 2;
      if (draw(random, 100) <= threshold && pass == 0 && !own_mood && window_ratio >= threshold) pass = kPassW1 + 3;
    }
    if (pass != 0) {
      accept(state, record, pass == kPassW1 || pass == kPassW1 + 2 ? kStoredMoods : kRandomMoods0to8, random);
      accepted_pass = pass;
      if (accepted) *accepted = &record;
      break;
    }
  }
  if (last_mark) {
    // The working storage as the last record left it.
    state.phrase_words.clear();
    for (QStringView t : tokens) state.phrase_words.append(t.toString());
    state.end_mark = *last_mark;
  }
  return accepted_pass;
}

// The passes in order; `scratch` is what the search leaves in work_number:
// the entry's length after the end cut, then its token count.
int run_passes(DialogueState& state, const QString& entry_box, PhraseBase& base, Random& random,
               std::optional<qint32>& scratch, const PhraseLine** accepted) {
  QString lowered;
  auto text_pass = [&](int pass) {
    return run_text_pass(kTextPasses[pass - 1], state, base, random, lowered, accepted);
  };
  if (text_pass(1)) return 1;
  if (state.search_state == 1 && text_pass(2)) return 2;
  state.entered_text = lower_text(state.entered_text);
  if (state.search_state == 1 && text_pass(3)) return 3;
  if (state.search_state == 1 && text_pass(4)) return 4;
  const bool asks = state.entered_text.endsWith(u'?');
  if (state.search_state == 1 && !asks) {
    scratch = cut_entry_end(state);
    if (text_pass(5)) return 5;
    if (text_pass(6)) return 6;
  }
  if (state.search_state == 1 && text_pass(7)) return 7;
  if (state.search_state == 1 && text_pass(8)) return 8;
  if (state.search_state != 1) return 0;
  qint32 token_count = 0;
  const int pass = run_word_set_passes(state, entry_box, base, random, token_count, accepted);
  scratch = token_count;
  return pass;
}

}  // namespace

std::optional<PhraseLine> parse_phrase_line(const QString& line) {
  const std::optional<PhraseRecordView> view = view_record(line);
  if (!view) return std::nullopt;
  PhraseLine record{line, view->bar, mood_value(line.at(2)), line.at(0) == u'0'};
  record.wide = wide_chars(record.phrase());
  return record;
}

qsizetype wide_chars(QStringView text) {
  qsizetype pairs = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
      ++pairs;
      ++i;
    }
  }
  return pairs;
}

qsizetype char_count(QStringView text) { return text.size() - wide_chars(text); }

PhraseBase PhraseBase::from_lines(const QStringList& lines) {
  PhraseBase base;
  base.in_memory_ = true;
  base.load(lines);
  return base;
}

void PhraseBase::load(const QStringList& lines) {
  records_.clear();
  records_.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines)
    if (auto record = parse_phrase_line(line)) records_.push_back(std::move(*record));
  loaded_ = true;
}

QString PhraseBase::path() const { return in_memory_ ? QString() : paths::in(root_, paths::base(1)); }

const std::vector<PhraseLine>& PhraseBase::records() {
  if (!loaded_) {
    // Taken before the read: a change during the read shows as a new version next time.
    version_ = FileVersion::of(path());
    const QStringList lines = read_text_lines(root_, paths::base(1), problems_);
    ++file_reads_;
    load(lines);
  }
  return records_;
}

QString lower_text(QStringView text) {
  QString out;
  lower_into(text, out);
  return out;
}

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

QStringList gather_replies(QStringView replies, int moods, Random& random) {
  QStringList items;
  for (QStringView item : replies.split(u'|')) items.append(item.toString());
  if (moods == kStoredMoods) return items;
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    const int mood = moods == kRandomMoods1to8 ? draw(random, 8) + 1 : draw(random, 9);
    QString& item = items[i];
    if (!item.isEmpty()) item.back() = mood_code(mood);
  }
  return items;
}

int SearchPhrases(DialogueState& state, const QString& entry_box, PhraseBase& base, Random& random,
                  const PhraseLine** accepted) {
  std::optional<qint32> scratch;
  const int pass = run_passes(state, entry_box, base, random, scratch, accepted);
  if (scratch) state.work_number = *scratch;
  return pass;
}

}  // namespace talven
