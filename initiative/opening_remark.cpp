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

int count_of_mood(const QStringList& lines, int mood) {
  int n = 0;
  for (const QString& line : lines) n += line_mood(line) == mood ? 1 : 0;
  return n;
}

}  // namespace

void OpeningRemark(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  // A child window is open: the timer fires again later. A key press, a turn or
  // an idle remark has disabled the timer: the dialogue is already under way.
  if (!screen.window_enabled || !ctx.timers.enabled(TimerId::Timer3)) return;
  trace_begin(ctx, TraceKind::OpeningRemark);
  trace_found(ctx, FoundBy::Remark);
  const Settings settings = read_settings(ctx.root, ctx.problems);
  st.text_only = settings.text_only;
  st.user_name = settings.user_name;
  st.answer_text.clear();

  MixSlotWeights(st, load_history(st, ctx.root, ctx.problems));
  CurrentTalkChance(st);
  trace_mood(ctx);
  trace_slot_drawn(ctx, SlotDraw(st, ctx.random));
  int m = mood_of_slot(st.work_number);
  if (m == 0) m = 1;  // the opening remark never ends the conversation

  const QStringList lines = read_base_lines(ctx, 2);
  int count = count_of_mood(lines, m);
  if (count == 0) {
    m = 1;
    count = count_of_mood(lines, m);
  }
  QString remark;
  if (count == 0) {
    // The first line in its own mood. An empty base, or a first line without a
    // mood 1..8, gives mood 1 (there is no face 0) and an empty remark.
    const QString first = lines.isEmpty() ? QString() : lines.first();
    m = is_mood(line_mood(first)) ? line_mood(first) : 1;
    draw(ctx.random, 1);
    remark = first.isEmpty() ? QString() : first.chopped(1);
    if (!lines.isEmpty()) trace_source(ctx, paths::base(2), 1, first);
  } else {
    const int k = draw(ctx.random, count) + 1;
    for (int i = 0, seen = 0; i < lines.size(); ++i) {
      if (line_mood(lines[i]) == m && ++seen == k) {
        remark = lines[i].chopped(1);
        trace_source(ctx, paths::base(2), i + 1, lines[i]);
        break;
      }
    }
  }
  const int s = slot_of_mood(m);
  st.work_number = s;
  trace_slot_used(ctx, s);
  st.answer_text = remark;

  const int r = draw(ctx.random, 100);
  if (r < st.current_talk_chance) {
    st.answer_text = NameSubstitution(st.answer_text, st.user_name);
    screen.text10_visible = true;
    screen.image2_visible = false;
    if (!st.answer_text.isEmpty()) screen.text10 = kPersonaPrefix + st.answer_text;
    screen.image10_picture = paths::persona_face(m);
    if (st.answer_text.isEmpty()) trace_face_alone(ctx);
    if (!st.answer_text.isEmpty()) {
      trace_words(ctx, st.answer_text);
      append_dialogue_log(ctx.root, screen.text10, ctx.problems);
      TranscriptAppend(st, screen, screen.text10, QStringLiteral("10"));
    }
    RecordPersonaMood(st, ctx.root, ctx.problems, s);
  }
  if (st.text_only == 0 && r >= st.current_talk_chance) {
    screen.text10_visible = false;
    screen.image2_visible = true;
    screen.image10_picture = paths::persona_face(m);
    screen.image2_picture = screen.image10_picture;
    trace_face_alone(ctx);
  } else if (r >= st.current_talk_chance) {
    ShowFaceInWords(screen, m);
  }
  trace_finish(ctx);
  ctx.timers.disable(TimerId::Timer3);
  RearmSilenceTimer(ctx);
}

}  // namespace talven
