/*
 * Passes the persona's answer to the speech box, the log and a transcript that scrolls when full.
 * Transcript places run from 1 to 8, an empty string marks a free one, and codes move with their
 * lines.
 */
#include "engine/transcript.h"

#include "common/dialogue_log.h"
#include "common/mood.h"
#include "engine/answer_trace.h"

namespace talven {

QString turn_code(int mood) { return QStringLiteral("10") + mood_code(mood); }

void TranscriptAppend(DialogueState& state, ScreenModel& screen, const QString& line, const QString& code) {
  auto& lines = state.transcript_lines;
  auto& codes = state.transcript_codes;
  if (!lines[8].isEmpty()) {
    for (int i = 2; i <= 8; ++i) {
      lines[i - 1] = lines[i];
      codes[i - 1] = codes[i];
    }
    // Frees the place the next loop fills; otherwise the new line would find no room.
    lines[8].clear();
  }
  for (int i = 1; i <= 8; ++i) {
    if (lines[i].isEmpty()) {
      lines[i] = line;
      codes[i] = code;
      break;
    }
  }
  screen.transcript_boxes = lines;
}

void say_line(Context& ctx, int mood, const QString& code) {
  trace_words(ctx, ctx.state.answer_text);
  ctx.screen.show_speech(kPersonaPrefix + ctx.state.answer_text);
  ctx.screen.show_persona_face(mood);
  append_dialogue_log(ctx.root, ctx.screen.text10, ctx.problems);
  TranscriptAppend(ctx.state, ctx.screen, ctx.screen.text10, code);
}

// Fewer than three lines give 0: with only places 1 and 2 filled, no test from i = 4 holds. Five
// lines give 5, at i = 6.
int transcript_lines_in_use(const DialogueState& state) {
  const auto& lines = state.transcript_lines;
  for (int i = 4; i <= 8; ++i)
    if (!lines[i - 1].isEmpty() && lines[i].isEmpty()) return i - 1;
  return lines[8].isEmpty() ? 0 : 8;
}

}  // namespace talven
