#include "engine/take_turn.h"

#include "common/dialogue_log.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "common/text.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"
#include "engine/history_file.h"
#include "engine/phrase_search.h"
#include "engine/stock_bases.h"
#include "engine/tolerant_search.h"
#include "engine/transcript.h"

namespace talven {
namespace {

const QString kBlankEntry = QStringLiteral(" ");
const QString kNamePlaceholder = QStringLiteral("_name_");

// The person's first line right after the persona's opening remark gets no answer.
bool opening_exchange(const DialogueState& st) {
  return st.transcript_lines[1].left(6) == QStringLiteral("TALVEN") &&
         st.transcript_lines[2].left(6) == QStringLiteral("Челове") && st.transcript_lines[3].isEmpty();
}

void Answer(Context& ctx, const QString& entry) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  st.search_state = 1;
  st.entered_text = entry;
  st.work_number = static_cast<qint32>(char_count(entry));
  PhraseBase base(ctx.root, ctx.problems);
  const PhraseLine* accepted = nullptr;
  if (const int pass = SearchPhrases(st, screen.text1, base, ctx.random, &accepted)) {
    trace_found(ctx, FoundBy::Pass, pass);
    trace_record(ctx, accepted->line, st.reply_parts);
  } else if (st.search_state == 1) {
    TolerantStep(ctx, entry, base);
  }
  screen.text1.clear();
  if (st.search_state == 2) screen.text10_visible = true;

  const qint64 sum = load_history(st, ctx.root, ctx.problems);
  ApplyHistoryLimits(st, ctx.root, ctx.problems, sum);
  MixSlotWeights(st, sum);
  CurrentTalkChance(st);
  trace_mood(ctx);
  st.search_state = 0;

  if (!st.reply_part(1).isEmpty()) ReplyChoice(ctx);
  if (st.search_state == 0) StockAnswer(ctx);
  if (st.work_number >= 2 && st.search_state > 0 && !st.answer_text.isEmpty() && !st.answer_text.endsWith(u'?'))
    PrefixAndSuffix(ctx);
  st.answer_text = NameSubstitution(st.answer_text, st.user_name);

  const int slot = st.work_number;
  if (!st.answer_text.isEmpty() && slot >= 2) {
    screen.text10_visible = true;
    screen.text10 = kPersonaPrefix + st.answer_text;
    screen.image2_visible = false;
    screen.image10_picture = paths::persona_face(mood_of_slot(slot));
    append_dialogue_log(ctx.root, screen.text10, ctx.problems);
    trace_words(ctx, st.answer_text);
  }
  if (!st.answer_text.isEmpty() && slot >= 2 && screen.text10_visible)
    TranscriptAppend(st, screen, screen.text10, QStringLiteral("10") + st.transcript_codes[9]);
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
    if (before.endsWith(comma))
      before.chop(comma.size());
    else if (after.startsWith(comma))
      after.remove(0, comma.size());
    else if (before.endsWith(u' ') && (after.isEmpty() || after.startsWith(u' ')))
      before.chop(1);
  }
  return before + user_name + after;
}

void RearmSilenceTimer(Context& ctx) { ctx.timers.rearm(TimerId::Timer5, draw(ctx.random, 8000) + 8000); }

void OnEntryKey(Context& ctx, int key_code) {
  if (key_code == kEnterKey) {
    ctx.state.human_mood = 1;
    ctx.screen.image1_picture = paths::person_face(1);
    TakeTurn(ctx);
  }
  if (key_code > 0) {
    ctx.timers.disable(TimerId::Timer3);
    ctx.timers.rearm(TimerId::Timer5, 10000 + draw(ctx.random, 2000));
  }
}

void OnSmiley(Context& ctx, int mood) {
  if (!is_mood(mood)) return;
  ctx.screen.image1_picture = paths::person_face(mood);
  ctx.state.human_mood = mood;
  TakeTurn(ctx);
}

void TakeTurn(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  const Settings settings = read_settings(ctx.root, ctx.problems);
  st.text_only = settings.text_only;
  st.user_name = settings.user_name;
  ctx.timers.disable(TimerId::Timer3);
  trace_begin(ctx, TraceKind::Answer);

  // A pasted line break would split the entry's log line in two.
  QString entry = screen.text1;
  entry.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  entry = trim_blanks(entry);
  if (entry.isEmpty()) entry = kBlankEntry;
  screen.text1 = entry;
  const bool blank = entry == kBlankEntry;
  if (ctx.trace && !blank) ctx.trace->person_line = entry;
  if (!blank) {
    screen.text10_visible = true;
    screen.text10 = kPersonPrefix + entry;
    screen.image2_visible = false;
    GuessHumanMood(ctx);
    append_dialogue_log(ctx.root, kPersonPrefix + entry, ctx.problems);
    TranscriptAppend(st, screen, kPersonPrefix + entry, turn_code(st.human_mood));
  } else if (st.text_only == 0) {
    // The person's face stands where the speech would be.
    screen.text10_visible = false;
    screen.image2_visible = true;
    screen.image2_picture = screen.image1_picture;
  }
  RecordPersonMood(st, ctx.root, ctx.problems, st.human_mood);

  if (!opening_exchange(st))
    Answer(ctx, entry);
  else if (ctx.trace)
    ctx.trace->kind = TraceKind::OpeningExchange;
  trace_finish(ctx);

  screen.text1.clear();
  st.reply_parts.clear();
  st.answer_text.clear();
  RearmSilenceTimer(ctx);
}

}  // namespace talven
