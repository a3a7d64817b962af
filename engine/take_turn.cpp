/*
 * Carries one turn from the person's line or smiley to the persona's answer. Key and smiley events
 * set the person's mood and call TakeTurn, which logs the line, records the mood and, except in
 * the opening exchange, passes the entry to Answer. Answer searches the bases, updates the
 * persona's weights, picks a reply or a stock answer, then decorates and speaks it. Within Answer,
 * search_state first tells the outcome of the search and later whether a text was chosen.
 */
#include "engine/take_turn.h"

#include "common/clock.h"
#include "common/dialogue_log.h"
#include "common/mood.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "common/text.h"
#include "emotion/history_file.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"
#include "engine/keyword_mood.h"
#include "engine/missed_lines.h"
#include "engine/persona_bases.h"
#include "engine/phrase_search.h"
#include "engine/stock_bases.h"
#include "engine/tolerant_search.h"
#include "engine/topic_step.h"
#include "engine/transcript.h"

namespace talven {
namespace {

const QString kBlankEntry = QStringLiteral(" ");
const QString kNamePlaceholder = QStringLiteral("_name_");

// The person's first line right after the persona's opening remark gets no answer.
bool opening_exchange(const DialogueState& st) {
  // Holds only while the transcript has these two lines and no third, so TakeTurn must append the
  // person's line before asking. Six characters of each speaker's prefix are compared.
  return st.transcript_lines[1].left(6) == QStringLiteral("TALVEN") &&
         st.transcript_lines[2].left(6) == QStringLiteral("Челове") && st.transcript_lines[3].isEmpty();
}

void Answer(Context& ctx, const QString& entry) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  st.search_state = 1;
  st.entered_text = entry;
  st.work_number = static_cast<qint32>(char_count(entry));
  const PhraseBase base =
      ctx.bases ? ctx.bases->phrases(ctx.root, ctx.problems) : PhraseBase::read(ctx.root, ctx.problems);
  qsizetype accepted = -1;
  if (const int pass = SearchPhrases(st, screen.text1, base, ctx.random, &accepted)) {
    trace_found(ctx, FoundBy::Pass, pass);
    trace_record(ctx, base.line(accepted), st.reply_parts);
  } else if (st.search_state == 1) {
    // Both later steps follow talven3.opt, read once for the turn.
    const Options options = read_options(ctx.root, ctx.problems);
    // The topic step runs only when the tolerant step returns false.
    if (!TolerantStep(ctx, entry, base, options)) TopicStep(ctx, entry, base, options);
  }
  // SearchPhrases reads the entry box for its tokens, so the box must not be emptied before the
  // search.
  screen.text1.clear();
  if (st.search_state == 2) screen.text10_visible = true;

  const qint64 sum = load_history(st, ctx.root, ctx.problems);
  // The sum returned by load_history feeds both this step and the mixing of the weights, so the
  // history has to be loaded first.
  ApplyHistoryLimits(st, ctx.root, ctx.problems, sum);
  MixSlotWeights(st, sum);
  CurrentTalkChance(st);
  trace_mood(ctx);
  // Clears the 2 left by a successful search; otherwise the test below would skip the stock answer
  // when the reply choice picks nothing.
  st.search_state = 0;

  // One of the two always runs: the reply choice leaves search_state 0 when it chooses nothing.
  int slot = 0;
  if (!st.reply_part(1).isEmpty()) slot = ReplyChoice(ctx);
  if (st.search_state == 0) slot = StockAnswer(ctx);
  // Only an answer that is a chosen text is decorated, and one ending in "?" keeps its question at
  // the end.
  if (slot >= 2 && st.search_state > 0 && !st.answer_text.isEmpty() && !st.answer_text.endsWith(u'?'))
    PrefixAndSuffix(ctx);
  // Comes after the decoration, so a placeholder in a prefix is replaced too, and being the first
  // it wins over one in the answer itself.
  st.answer_text = NameSubstitution(st.answer_text, st.user_name);

  if (!st.answer_text.isEmpty() && slot >= 2)
    say_line(ctx, mood_of_slot(slot), QStringLiteral("10") + st.transcript_codes[9]);
  if (slot >= 2) RecordPersonaMood(st, ctx.root, ctx.problems, slot);
}

}  // namespace

QString NameSubstitution(const QString& text, const QString& user_name) {
  const qsizetype at = text.indexOf(kNamePlaceholder);
  if (at < 0) return text;
  QString before = text.left(at);
  QString after = text.mid(at + kNamePlaceholder.size());
  if (user_name.isEmpty()) {
    // Nobody has given a name yet: "Привет, _name_!" reads "Привет!", not "Привет, !".
    const QString comma = QStringLiteral(", ");
    // Only one separator goes, the comma before being preferred: "Да, _name_, иди" gives "Да,
    // иди", and "_name_, привет" gives "привет". With no comma, one of two spaces is dropped, so
    // "Ну _name_ да" gives "Ну да".
    if (before.endsWith(comma))
      before.chop(comma.size());
    else if (after.startsWith(comma))
      after.remove(0, comma.size());
    else if (before.endsWith(u' ') && (after.isEmpty() || after.startsWith(u' ')))
      before.chop(1);
  }
  return before + user_name + after;
}

// The draw is 0 to 7999, so the wait is 8000 to 15999 ms.
void RearmSilenceTimer(Context& ctx) { ctx.timers.rearm(TimerId::Timer5, draw(ctx.random, 8000) + 8000); }

void OnEntryKey(Context& ctx, int key_code) {
  if (key_code == kEnterKey) {
    ctx.state.human_mood = 1;
    ctx.screen.image1_picture = paths::person_face(1);
    TakeTurn(ctx);
  }
  // Also reached after Enter, once TakeTurn has armed Timer5 itself; the wait of 10000 to 11999 ms
  // is set after that one. Codes of 0 or below leave the timers alone.
  if (key_code > 0) {
    ctx.timers.disable(TimerId::Timer3);
    ctx.timers.rearm(TimerId::Timer5, 10000 + draw(ctx.random, 2000));
  }
}

void OnSmiley(Context& ctx, int mood) {
  // Tested before anything is written, so a number that is no mood changes neither face nor state
  // and takes no turn.
  if (!is_mood(mood)) return;
  ctx.screen.image1_picture = paths::person_face(mood);
  ctx.state.human_mood = mood;
  TakeTurn(ctx);
}

void TakeTurn(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  refresh_settings(ctx);
  ctx.timers.disable(TimerId::Timer3);
  trace_begin(ctx, TraceKind::Answer);

  // A pasted line break would split the entry's log line in two, a control character damage the log.
  QString entry = trim_blanks(typed_line(screen.text1));
  // An empty entry still takes a turn, which lets a smiley be answered without words; such a turn
  // is not logged or put in the transcript, but its mood is recorded.
  if (entry.isEmpty()) entry = kBlankEntry;
  screen.text1 = entry;
  const bool blank = entry == kBlankEntry;
  if (ctx.trace && !blank) ctx.trace->person_line = entry;
  if (!blank) {
    screen.show_speech(kPersonPrefix + entry);
    // Has to precede the transcript line and the mood record, as both read human_mood.
    GuessHumanMood(ctx);
    append_dialogue_log(ctx.root, kPersonPrefix + entry, ctx.problems);
    TranscriptAppend(st, screen, kPersonPrefix + entry, turn_code(st.human_mood));
  } else if (st.text_only == 0) {
    screen.show_picture_alone(screen.image1_picture);  // the person's face
  }
  RecordPersonMood(st, ctx.root, ctx.problems, st.human_mood);
  if (ctx.trace) ctx.trace->person_mood = st.human_mood;

  if (!opening_exchange(st))
    Answer(ctx, entry);
  else if (ctx.trace)
    ctx.trace->kind = TraceKind::OpeningExchange;
  trace_finish(ctx);
  if (ctx.trace && ctx.clock) note_turn(ctx.root, *ctx.trace, ctx.clock->now(), ctx.problems);

  // Needed here as well as in Answer, which the opening exchange does not call.
  screen.text1.clear();
  st.reply_parts.clear();
  st.answer_text.clear();
  RearmSilenceTimer(ctx);
}

}  // namespace talven
