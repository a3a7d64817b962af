/*
 * Shifts the person's mood by the keywords found in the entry. GuessHumanMood reads the keyword
 * file, passes the lines through guess_mood_from_keywords and writes the result back to the state
 * and the screen.
 */
#include "engine/keyword_mood.h"

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"

namespace talven {

KeywordGuess guess_mood_from_keywords(const QString& entry, const QStringList& keyword_lines, int mood,
                                      Random& random) {
  KeywordGuess guess;
  guess.mood = mood;
  for (const QString& line : keyword_lines) {
    const int k = line_mood(line);
    if (!is_mood(k)) continue;
    // Set before the keyword is looked for, so a line that does not match counts too.
    guess.last_line_mood = k;
    const QStringView keyword = QStringView(line).chopped(1);
    // Found at the very start, and the empty keyword, do not count.
    if (keyword.isEmpty() || entry.indexOf(keyword) < 1) continue;
    guess.matched = true;
    // Each line meets the mood left by the one before: from 1, a keyword of mood 5 gives 5, and a
    // later one of mood 3 then causes a draw.
    if (k != guess.mood && guess.mood == 1) guess.mood = k;
    if (k != guess.mood && guess.mood > 1) guess.mood = draw(random, 8) + 1;
  }
  return guess;
}

void GuessHumanMood(Context& ctx) {
  const QStringList lines = read_text_lines(ctx.root, paths::base(8), ctx.problems);
  const KeywordGuess guess = guess_mood_from_keywords(ctx.screen.text1, lines, ctx.state.human_mood, ctx.random);
  ctx.state.human_mood = guess.mood;
  ctx.state.work_number = guess.last_line_mood;
  if (guess.matched) ctx.screen.image1_picture = paths::person_face(guess.mood);
}

}  // namespace talven
