#pragma once
// The check of a persona directory before it is shipped or after it was
// edited by hand: every file in the format its reader expects (Windows-1251,
// CR LF, the items and mood digits in place), enough lines of each kind, the
// keyword moods, the free-order form, the phrases that could never be matched
// and, given lines a person would type, whether each finds a phrase of its
// own mood. The phrase rules are asked of the engine and training code.
#include <QString>

#include "tools/phrase_check.h"

namespace talven::check {

Report CheckPersona(const QString& persona_dir, const QString& small_talk_file, bool verbose);

// Puts the free-order phrases of Person/base0.tv3 in their sorted form, as
// the training window stores them; returns the number of lines changed, or
// -1 with the reason in `error`.
int NormaliseTrainingBase(const QString& persona_dir, QString* error);

// Lists in `changes` the records of Person/base0.tv3 whose phrase mood is not
// the one the keyword table gives the phrase as typed after Enter (keywords
// of two moods give mood 1 and are listed as uncertain); a smiley's twin
// (the same phrase taught in the keywords' mood too) and a self-use question
// keep their mood. With `fix` the
// base is written with those moods. Returns the number of records that
// differ, or -1 with the reason in `error`.
int PhraseMoods(const QString& persona_dir, bool fix, QStringList* changes, QString* error);

}  // namespace talven::check
