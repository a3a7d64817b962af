/*
 * Supplies an answer when no taught reply was chosen, and decorates answers with a random prefix
 * and suffix. Both jobs edit the dialogue state and draw from the conversation's one generator, so
 * moving or skipping a draw changes the choices that come after it.
 */
#include "engine/stock_bases.h"

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "emotion/character_file.h"
#include "engine/answer_mood.h"
#include "engine/answer_trace.h"

namespace talven {

QStringList read_base_lines(const Context& ctx, int n) {
  return read_text_lines(ctx.root, paths::base(n), ctx.problems);
}

int StockAnswer(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  int g = draw(ctx.random, 100);
  trace_found(ctx, FoundBy::Stock);
  const int drawn = draw_slot(st, ctx.random);
  trace_slot_drawn(ctx, drawn);
  const int slot = drawn == 1 ? 2 : drawn;  // a stock answer never ends the conversation
  st.work_number = slot;
  trace_slot_used(ctx, slot);
  const int m = mood_of_slot(slot);
  // In text-only mode the face alone is half as likely.
  const double q = st.face_only_chance / (st.text_only + 1 == 0 ? 1.0 : st.text_only + 1.0);
  // With a face_only_chance of 30, q is 30 when text_only is 0 and 15 when it is 1, so a stock
  // line needs a draw of at least 31 or 16.
  if (g > q) {
    const MoodBase base(ctx, 6);
    const qsizetype i = base.draw_line(m, ctx.random);
    const QString* answer = i < 0 ? nullptr : &base.lines()[i];
    if (answer) trace_source(ctx, base.file(), static_cast<int>(i + 1), *answer);
    // Drawn even when the mood had no line. A g of 0 fails the next test for any q of 0 or more,
    // which leads to the face alone.
    if (draw(ctx.random, 100) > st.current_talk_chance) g = 0;  // the persona stays silent after all
    if (g > q && answer) {
      // Tells Answer that there is a text, which may then be decorated; the face alone leaves the
      // 0 set there.
      st.search_state = 1;
      screen.show_speech_box();
      // The mood digit is split off: "Привет3" gives the text "Привет" and the code "3".
      st.answer_text = answer->chopped(1);
      st.transcript_codes[9] = answer->right(1);
      screen.show_persona_face(m);
      return slot;
    }
  }
  // The face alone: no line of the slot's mood counts the same.
  trace_face_alone(ctx);
  st.answer_text.clear();
  if (st.text_only == 0)
    screen.show_persona_face_alone(m);
  else
    ShowFaceInWords(screen, m);
  return slot;
}

void PrefixAndSuffix(Context& ctx) {
  DialogueState& st = ctx.state;
  const QStringList prefixes = read_base_lines(ctx, 4);
  const QStringList suffixes = read_base_lines(ctx, 5);
  const CharacterFile file = load_character_file(ctx.root, ctx.problems);
  apply_character(st, file);
  int x = 0;
  QString prefix, suffix;
  if (draw(ctx.random, 100) < file.prefix_chance) {
    // Ranks run from 1 to the number of lines; an empty base gives 1, which the next test turns
    // away.
    x = 1 + draw(ctx.random, static_cast<double>(prefixes.size()));
    if (x <= prefixes.size())
      st.answer_text = (prefix = prefixes.at(x - 1)) + QLatin1Char(' ') + st.answer_text;
    else
      x = 0;  // an empty base adds nothing, and then no suffix either
  }
  // The draw stands before the test of x, so it is taken even when there is no prefix.
  if (draw(ctx.random, 100) < file.suffix_chance && x > 0) {
    const int y = 1 + draw(ctx.random, static_cast<double>(suffixes.size()));
    if (y <= suffixes.size()) st.answer_text = st.answer_text + QLatin1Char(' ') + (suffix = suffixes.at(y - 1));
  }
  trace_decoration(ctx, prefix, suffix);
}

}  // namespace talven
