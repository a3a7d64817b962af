/*
 * Looks for a taught phrase that fits the entry, trying looser and looser comparisons until one
 * accepts a record. The eight text passes share one routine steered by a table row, and the
 * word-set passes follow when none of them hits. Progress lives in the dialogue state:
 * search_state must be 1 at the start, and a hit in a text pass turns it to 2 and fills
 * reply_parts. The entry is lowered and cut in place between passes, so their order cannot be
 * changed freely.
 */
#include "engine/phrase_search.h"

#include "common/cp1251.h"
#include "common/mood.h"
#include "engine/phrase_bytes.h"
#include "engine/text_index.h"
#include "engine/word_set_passes.h"

namespace talven {
namespace {

// The lowered flag only tells the index which form to compare; run_passes must have lowered the
// entry before such a row is used.
struct TextPass {
  bool lowered;
  bool cut;
  bool phrase_in_entry;
  bool mood_rule;
  bool question_rule;
  int moods;
};

// Indexed by pass number less one. The last two rows turn the order of the earlier pairs round:
// the entry is sought inside phrases first, then phrases inside the entry.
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

void accept(DialogueState& state, const PhraseBase& base, qsizetype record, int moods, Random& random) {
  state.search_state = 2;
  state.reply_parts = gather_replies(base.replies(record), moods, random);
}

bool run_text_pass(const TextPass& pass, DialogueState& state, const PhraseBase& base, Random& random,
                   qsizetype* accepted) {
  // The draw is 0 to 99 and equality passes, so a threshold of 60 opens the gate for 61 draws in
  // 100, and a threshold of 0 still opens it on a draw of 0.
  if (draw(random, 100) > state.match_threshold) return false;
  TextPassQuery q;
  const QString& entry = state.entered_text;
  q.entry.resize(static_cast<std::size_t>(entry.size()));
  for (qsizetype i = 0; i < entry.size(); ++i) q.entry[i] = cp1251_code(entry.at(i));
  q.as_stored = !pass.lowered;
  q.cut = pass.cut;
  q.mood_rule = pass.mood_rule;
  q.mood = state.human_mood;
  q.question_rule = pass.question_rule;
  q.entry_asks = entry.endsWith(u'?');
  // Counted in characters, while q.entry holds one code per UTF-16 unit; with an emoji in the
  // entry the length is smaller than the array.
  q.length = char_count(entry);
  q.threshold = state.match_threshold;
  const TextIndex& index = base.text_index();
  const qsizetype r = pass.phrase_in_entry ? index.first_inside_entry(base, q) : index.first_holding_entry(base, q);
  if (r < 0) return false;
  accept(state, base, r, pass.moods, random);
  if (accepted) *accepted = r;
  return true;
}

// Returns the entry's length after the cut.
qint32 cut_entry_end(DialogueState& state) {
  QString& e = state.entered_text;
  // One mark goes at most, and the three dots must be tested first or they would lose a single
  // dot. "да..." becomes "да", but "да!!" becomes "да!".
  if (e.endsWith(QStringLiteral("...")))
    e.chop(3);
  else if (e.endsWith(u'.'))
    e.chop(1);
  else if (e.endsWith(u'!'))
    e.chop(1);
  return static_cast<qint32>(char_count(e));
}

// The passes in order; `scratch` is what the search leaves in work_number:
// the entry's length after the end cut, then its token count.
int run_passes(DialogueState& state, const QString& entry_box, const PhraseBase& base, Random& random,
               std::optional<qint32>& scratch, qsizetype* accepted) {
  auto text_pass = [&](int pass) { return run_text_pass(kTextPasses[pass - 1], state, base, random, accepted); };
  if (text_pass(1)) return 1;
  if (state.search_state == 1 && text_pass(2)) return 2;
  // Lowered in the state itself, so passes 1 and 2 must be done by now.
  state.entered_text = lower_text(state.entered_text);
  if (state.search_state == 1 && text_pass(3)) return 3;
  if (state.search_state == 1 && text_pass(4)) return 4;
  // A question skips passes 5 and 6 with their draws, and reaches 7 and 8 with its mark uncut.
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
  const int pass = WordSetPasses(state, entry_box, base, random, token_count, accepted);
  // Replaces the length left by the end cut, whether or not a word-set pass accepted.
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
    // Stepping over the low half keeps a pair from being looked at twice; a lone surrogate counts
    // as an ordinary character. "a" and an emoji are three units with one pair, so two characters.
    if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
      ++pairs;
      ++i;
    }
  }
  return pairs;
}

qsizetype char_count(QStringView text) { return text.size() - wide_chars(text); }

QString lower_text(QStringView text) {
  QString out(text.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) d[i] = lower_char(text[i]);
  return out;
}

QStringList gather_replies(QStringView replies, int moods, Random& random) {
  QStringList items;
  for (QStringView item : replies.split(u'|')) items.append(item.toString());
  if (moods == kStoredMoods) return items;
  // The last item keeps its own ending and costs no draw, so a single item draws nothing.
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    // The first form gives 1 to 8, the second 0 to 8. The draw comes before the test for an empty
    // item, so empty items use one up as well.
    const int mood = moods == kRandomMoods1to8 ? draw(random, 8) + 1 : draw(random, 9);
    QString& item = items[i];
    if (!item.isEmpty()) item.back() = mood_code(mood);
  }
  return items;
}

int SearchPhrases(DialogueState& state, const QString& entry_box, const PhraseBase& base, Random& random,
                  qsizetype* accepted) {
  std::optional<qint32> scratch;
  const int pass = run_passes(state, entry_box, base, random, scratch, accepted);
  // A hit in passes 1 to 4 sets no scratch, and work_number then keeps the caller's value.
  if (scratch) state.work_number = *scratch;
  return pass;
}

}  // namespace talven
