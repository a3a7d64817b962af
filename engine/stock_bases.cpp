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

void StockAnswer(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  int g = draw(ctx.random, 100);
  trace_found(ctx, FoundBy::Stock);
  trace_slot_drawn(ctx, SlotDraw(st, ctx.random));
  if (st.work_number == 1) st.work_number = 2;  // a stock answer never ends the conversation
  trace_slot_used(ctx, st.work_number);
  const int slot = st.work_number;
  const int m = mood_of_slot(slot);
  // In text-only mode the face alone is half as likely.
  const double q = st.face_only_chance / (st.text_only + 1 == 0 ? 1.0 : st.text_only + 1.0);
  if (g > q) {
    QString answer;
    bool found = false;
    const QStringList lines = read_base_lines(ctx, 6);
    int n = 0;
    for (const QString& line : lines) n += line_mood(line) == m ? 1 : 0;
    const int r = 1 + draw(ctx.random, n);
    for (int i = 0, seen = 0; n > 0 && i < lines.size(); ++i) {
      if (line_mood(lines[i]) == m && ++seen == r) {
        answer = lines[i];
        found = true;
        trace_source(ctx, paths::base(6), i + 1, answer);
        break;
      }
    }
    if (draw(ctx.random, 100) > st.current_talk_chance) g = 0;  // the persona stays silent after all
    if (g > q && found) {
      st.search_state = 1;
      screen.text10_visible = true;
      screen.image2_visible = false;
      st.answer_text = answer.chopped(1);
      st.transcript_codes[9] = answer.right(1);
      screen.image10_picture = paths::persona_face(m);
      return;
    }
  }
  // The face alone: no line of the slot's mood counts the same.
  trace_face_alone(ctx);
  st.answer_text.clear();
  if (st.text_only == 0) {
    screen.text10_visible = false;
    screen.image2_visible = true;
    screen.image10_picture = paths::persona_face(m);
    screen.image2_picture = screen.image10_picture;
  } else {
    ShowFaceInWords(screen, m);
  }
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
    x = 1 + draw(ctx.random, static_cast<double>(prefixes.size()));
    if (x <= prefixes.size())
      st.answer_text = (prefix = prefixes.at(x - 1)) + QLatin1Char(' ') + st.answer_text;
    else
      x = 0;  // an empty base adds nothing, and then no suffix either
  }
  if (draw(ctx.random, 100) < file.suffix_chance && x > 0) {
    const int y = 1 + draw(ctx.random, static_cast<double>(suffixes.size()));
    if (y <= suffixes.size()) st.answer_text = st.answer_text + QLatin1Char(' ') + (suffix = suffixes.at(y - 1));
  }
  trace_decoration(ctx, prefix, suffix);
}

}  // namespace talven
