#include "common/mood.h"
#include "emotion/history_file.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"
#include "engine/stock_bases.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"

namespace talven {

void OpeningRemark(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  // A child window is open: the timer fires again later. A key press, a turn or
  // an idle remark has disabled the timer: the dialogue is already under way.
  if (!screen.window_enabled || !ctx.timers.enabled(TimerId::Timer3)) return;
  trace_begin(ctx, TraceKind::OpeningRemark);
  trace_found(ctx, FoundBy::Remark);
  refresh_settings(ctx);
  st.answer_text.clear();

  MixSlotWeights(st, load_history(st, ctx.root, ctx.problems));
  CurrentTalkChance(st);
  trace_mood(ctx);
  const int drawn = draw_slot(st, ctx.random);
  trace_slot_drawn(ctx, drawn);
  int m = mood_of_slot(drawn);
  if (m == 0) m = 1;  // the opening remark never ends the conversation

  const MoodBase base(ctx, 2);
  if (base.count(m) == 0) m = 1;
  QString remark;
  if (base.count(m) == 0) {
    // The first line in its own mood. An empty base, or a first line without a
    // mood 1..8, gives mood 1 (there is no face 0) and an empty remark.
    const QString first = base.lines().isEmpty() ? QString() : base.lines().first();
    m = is_mood(line_mood(first)) ? line_mood(first) : 1;
    draw(ctx.random, 1);
    remark = first.isEmpty() ? QString() : first.chopped(1);
    if (!base.lines().isEmpty()) trace_source(ctx, base.file(), 1, first);
  } else {
    const qsizetype i = base.draw_line(m, ctx.random);
    remark = base.lines()[i].chopped(1);
    trace_source(ctx, base.file(), static_cast<int>(i + 1), base.lines()[i]);
  }
  const int s = slot_of_mood(m);
  st.work_number = s;
  trace_slot_used(ctx, s);
  st.answer_text = remark;

  const int r = draw(ctx.random, 100);
  if (r < st.current_talk_chance) {
    st.answer_text = NameSubstitution(st.answer_text, st.user_name);
    if (!st.answer_text.isEmpty()) {
      say_line(ctx, m, QStringLiteral("10"));
    } else {
      screen.show_speech_box();
      screen.show_persona_face(m);
      trace_face_alone(ctx);
    }
    RecordPersonaMood(st, ctx.root, ctx.problems, s);
  }
  if (st.text_only == 0 && r >= st.current_talk_chance) {
    screen.show_persona_face_alone(m);
    trace_face_alone(ctx);
  } else if (r >= st.current_talk_chance) {
    ShowFaceInWords(screen, m);
  }
  trace_finish(ctx);
  ctx.timers.disable(TimerId::Timer3);
  RearmSilenceTimer(ctx);
}

}  // namespace talven
