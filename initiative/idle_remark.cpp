#include "common/dialogue_log.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"
#include "engine/history_file.h"
#include "engine/stock_bases.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"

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

// The self-use base: phrase_mood is character 3.
int phrase_mood_of(const QString& line) { return line.size() >= 3 ? mood_value(line.at(2)) : 0; }

int count_unmarked(const DialogueState& st, const QStringList& lines, int mood) {
  int c = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) c += !st.used_mark(i + 1) && phrase_mood_of(lines[i]) == mood ? 1 : 0;
  return c;
}

// Takes a phrase of the slot's mood (or of mood 1) not yet said in this
// dialogue and marks it; the mood is counted even when the line holds no phrase.
// Returns the code of the line taken, empty when there was none.
QString take_learned_phrase(Context& ctx, int& slot) {
  DialogueState& st = ctx.state;
  const QStringList lines = read_base_lines(ctx, 3);
  int c = count_unmarked(st, lines, mood_of_slot(slot));
  if (c == 0) {
    slot = 2;
    st.work_number = slot;
    trace_slot_used(ctx, slot);
    c = count_unmarked(st, lines, 1);
  }
  if (c == 0) return {};
  RecordPersonaMood(st, ctx.root, ctx.problems, slot);
  const int k = draw(ctx.random, c) + 1;
  const int mood = mood_of_slot(slot);
  for (qsizetype i = 0, seen = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (st.used_mark(i + 1) || phrase_mood_of(line) != mood || ++seen != k) continue;
    const qsizetype bar = line.indexOf(u'|');
    if (bar < 0) return {};
    ctx.screen.text10_visible = true;
    st.answer_text = bar > 3 ? line.mid(3, bar - 3) : QString();
    st.set_used_mark(i + 1);
    trace_source(ctx, paths::base(3), static_cast<int>(i + 1), line);
    return line.left(3);
  }
  return {};
}

// The persona ends the conversation with a farewell in a second drawn mood.
void say_farewell(Context& ctx) {
  DialogueState& st = ctx.state;
  int s2 = draw_slot(st, ctx.random);
  if (s2 == 1) s2 = 2;
  trace_slot_used(ctx, s2);
  const int f = mood_of_slot(s2);
  const QStringList lines = read_base_lines(ctx, 7);
  int count = 0;
  for (const QString& line : lines) count += line_mood(line) == f ? 1 : 0;
  if (count == 0) {
    if (ctx.trace) ctx.trace->kind = TraceKind::EndWithoutWords;
    EndConversationInWords(ctx, kPersonaPrefix + QStringLiteral("end"));
    ctx.screen.image10_picture = paths::persona_face(1);
    return;
  }
  const int j = draw(ctx.random, count) + 1;
  for (int i = 0, seen = 0; i < lines.size(); ++i) {
    if (line_mood(lines[i]) != f || ++seen != j) continue;
    st.answer_text = NameSubstitution(lines[i].chopped(1), st.user_name);
    trace_source(ctx, paths::base(7), i + 1, lines[i]);
    trace_words(ctx, st.answer_text);
    EndConversationInWords(ctx, kPersonaPrefix + st.answer_text + QStringLiteral("end"));
    ctx.screen.image10_picture = paths::persona_face(f);
    TranscriptAppend(st, ctx.screen, ctx.screen.text10, lines[i].left(5));
    return;
  }
}

}  // namespace

void IdleRemark(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  if (screen.window_enabled) {
    st.answer_text.clear();
    const Settings settings = read_settings(ctx.root, ctx.problems);
    st.text_only = settings.text_only;
    st.user_name = settings.user_name;
    ctx.timers.disable(TimerId::Timer3);
    st.reply_parts.clear();
    trace_begin(ctx, TraceKind::IdleRemark);
    trace_found(ctx, FoundBy::Remark);

    MixSlotWeights(st, load_history(st, ctx.root, ctx.problems));
    trace_mood(ctx);
    const bool streak = on_streak(st);
    int s = SlotDraw(st, ctx.random);
    trace_slot_drawn(ctx, s);
    const int d = draw(ctx.random, 5);
    if (streak) s = end_of_interest(s, d);
    st.work_number = s;
    trace_slot_used(ctx, s);
    if (s == 1 && ctx.trace) ctx.trace->kind = TraceKind::Farewell;

    const int r = draw(ctx.random, 100);
    const int talk = st.current_talk_chance;
    if (r < talk) {
      QString code;
      if (s >= 2)
        code = take_learned_phrase(ctx, s);
      else
        say_farewell(ctx);
      if (!st.answer_text.isEmpty() && !st.answer_text.endsWith(u'?') && s >= 2) PrefixAndSuffix(ctx);
      st.answer_text = NameSubstitution(st.answer_text, st.user_name);
      // Only a question is said; any other phrase counts as said all the same.
      if (!st.answer_text.isEmpty() && st.answer_text.endsWith(u'?') && s >= 2) {
        screen.text10_visible = true;
        screen.image2_visible = false;
        screen.text10 = kPersonaPrefix + st.answer_text;
        screen.image10_picture = paths::persona_face(mood_of_slot(s));
        append_dialogue_log(ctx.root, screen.text10, ctx.problems);
        TranscriptAppend(st, screen, screen.text10, code);
        trace_words(ctx, st.answer_text);
      }
    }
    if (st.answer_text.isEmpty() && s != 1 && r > talk && st.text_only == 0) {
      screen.text10_visible = false;
      screen.image2_visible = true;
      screen.image10_picture = paths::persona_face(mood_of_slot(s));
      screen.image2_picture = screen.image10_picture;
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
