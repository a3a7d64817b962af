#include "common/mood.h"
#include "emotion/history_file.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"
#include "engine/persona_bases.h"
#include "engine/stock_bases.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"
#include "training/phrase_record.h"

namespace talven {
namespace {

// The persona said the last three lines of the transcript.
bool on_streak(const DialogueState& st) {
  const int n = transcript_lines_in_use(st);
  if (n <= 2) return false;
  const QString last = st.transcript_lines[n].left(6);
  return last == QStringLiteral("TALVEN") && st.transcript_lines[n - 1].left(6) == last &&
         st.transcript_lines[n - 2].left(6) == last;
}

// After three remarks without an answer some moods lose interest.
int end_of_interest(int slot, int d) {
  if ((slot == 4 && d > 1) || (slot == 8 && d > 2) || (slot == 7 && d == 4) || (slot == 6 && d > 2) ||
      (slot == 2 && d > 2))
    return 1;
  return slot;
}

// The lines of the self-use base in `mood` not yet said in this dialogue.
int count_unmarked(const DialogueState& st, const SelfUseBase& base, int mood) {
  int c = 0;
  for (const quint32 i : base.lines_of_mood(mood)) c += st.used_mark(i + 1) ? 0 : 1;
  return c;
}

// The k-th of them (k from 1), -1 when there are fewer.
qsizetype kth_unmarked(const DialogueState& st, const SelfUseBase& base, int mood, int k) {
  int seen = 0;
  for (const quint32 i : base.lines_of_mood(mood))
    if (!st.used_mark(i + 1) && ++seen == k) return i;
  return -1;
}

// Takes a phrase of the slot's mood (or of mood 1) not yet said in this
// dialogue and marks it; the mood is counted even when the line holds no phrase.
// `slot` becomes 2 when its mood has none left. Returns the code of the line
// taken, empty when there was none.
QString take_learned_phrase(Context& ctx, int& slot) {
  DialogueState& st = ctx.state;
  const SelfUseBase base =
      ctx.bases ? ctx.bases->self_use(ctx.root, ctx.problems) : SelfUseBase::read(ctx.root, ctx.problems);
  int c = count_unmarked(st, base, mood_of_slot(slot));
  if (c == 0) {
    slot = 2;
    trace_slot_used(ctx, slot);
    c = count_unmarked(st, base, 1);
  }
  if (c == 0) return {};
  RecordPersonaMood(st, ctx.root, ctx.problems, slot);
  const qsizetype i = kth_unmarked(st, base, mood_of_slot(slot), draw_rank(ctx.random, c));
  if (i < 0) return {};
  const QString line = base.line(i);
  if (!line.contains(u'|')) return {};
  ctx.screen.text10_visible = true;
  // A key too short to hold a phrase still marks its line as said.
  const std::optional<PhraseRecordView> record = view_record(line);
  st.answer_text = record ? record->phrase().toString() : QString();
  st.set_used_mark(i + 1);
  trace_source(ctx, paths::base(3), static_cast<int>(i + 1), line);
  return line.left(3);
}

// The persona ends the conversation with a farewell in a second drawn mood.
void say_farewell(Context& ctx) {
  DialogueState& st = ctx.state;
  int s2 = draw_slot(st, ctx.random);
  if (s2 == 1) s2 = 2;
  trace_slot_used(ctx, s2);
  const int f = mood_of_slot(s2);
  const MoodBase base(ctx, 7);
  if (base.count(f) == 0) {
    if (ctx.trace) ctx.trace->kind = TraceKind::EndWithoutWords;
    EndConversationInWords(ctx, kPersonaPrefix + QStringLiteral("end"));
    ctx.screen.show_persona_face(1);
    return;
  }
  const qsizetype i = base.draw_line(f, ctx.random);
  const QString& line = base.lines()[i];
  st.answer_text = NameSubstitution(line.chopped(1), st.user_name);
  trace_source(ctx, base.file(), static_cast<int>(i + 1), line);
  trace_words(ctx, st.answer_text);
  EndConversationInWords(ctx, kPersonaPrefix + st.answer_text + QStringLiteral("end"));
  ctx.screen.show_persona_face(f);
  TranscriptAppend(st, ctx.screen, ctx.screen.text10, line.left(5));
}

}  // namespace

void IdleRemark(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  if (screen.window_enabled) {
    st.answer_text.clear();
    refresh_settings(ctx);
    ctx.timers.disable(TimerId::Timer3);
    st.reply_parts.clear();
    trace_begin(ctx, TraceKind::IdleRemark);
    trace_found(ctx, FoundBy::Remark);

    MixSlotWeights(st, load_history(st, ctx.root, ctx.problems));
    trace_mood(ctx);
    const bool streak = on_streak(st);
    int s = draw_slot(st, ctx.random);
    trace_slot_drawn(ctx, s);
    const int d = draw(ctx.random, 5);
    if (streak) s = end_of_interest(s, d);
    trace_slot_used(ctx, s);
    if (s == 1 && ctx.trace) ctx.trace->kind = TraceKind::Farewell;

    const int r = draw(ctx.random, 100);
    const int talk = st.current_talk_chance;
    QString code;
    if (r < talk && s >= 2) code = take_learned_phrase(ctx, s);  // may fall back to slot 2
    st.work_number = s;
    if (r < talk) {
      if (s < 2) say_farewell(ctx);
      if (!st.answer_text.isEmpty() && !st.answer_text.endsWith(u'?') && s >= 2) PrefixAndSuffix(ctx);
      st.answer_text = NameSubstitution(st.answer_text, st.user_name);
      // Only a question is said; any other phrase counts as said all the same.
      if (!st.answer_text.isEmpty() && st.answer_text.endsWith(u'?') && s >= 2) say_line(ctx, mood_of_slot(s), code);
    }
    if (st.answer_text.isEmpty() && s != 1 && r > talk && st.text_only == 0) {
      screen.show_persona_face_alone(mood_of_slot(s));
      trace_face_alone(ctx);
    } else if (st.answer_text.isEmpty() && s != 1 && r > talk) {
      ShowFaceInWords(screen, mood_of_slot(s));
    }
    if (s == 1 && r >= talk) {
      if (ctx.trace) ctx.trace->kind = TraceKind::EndWithoutWords;
      EndConversationInWords(ctx, kPersonaPrefix + QStringLiteral("end"));
    }
    trace_finish(ctx);
    RearmSilenceTimer(ctx);
    st.answer_text.clear();
    st.reply_parts.clear();
  }
  screen.text1.clear();
}

}  // namespace talven
