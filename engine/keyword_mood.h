#pragma once
// The person's mood from keywords of Person/base8.tv3: each line is a keyword
// followed directly by its mood digit 1..8.
#include <QString>
#include <QStringList>

#include "common/random.h"
#include "engine/context.h"

namespace talven {

struct KeywordGuess {
  int mood = 1;
  bool matched = false;  // some keyword counted, so the face is shown again
  int last_line_mood = 0;
};

// Lines in file order; a keyword counts only where it occurs after the first
// character of the entry. It turns mood 1 into its own mood; disagreeing with
// any other mood makes the mood random (one draw). Lines that are empty or do
// not end in 1..8 are skipped.
KeywordGuess guess_mood_from_keywords(const QString& entry, const QStringList& keyword_lines, int mood, Random& random);

// The turn's step: the keywords of Person/base8.tv3 on the entry box move
// human_mood and show the person's face again; work_number keeps the mood of
// the last keyword line read.
void GuessHumanMood(Context& ctx);

}  // namespace talven
