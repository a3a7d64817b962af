#pragma once
// The persona's leaning to each mood at this moment: the character weights
// moved by three biorhythms (23, 28 and 33 days), the moon, the month of life
// and the hour of the day.
#include <QString>

#include "common/clock.h"
#include "common/dialogue_state.h"
#include "common/one_based.h"
#include "common/problems.h"
#include "common/random.h"
#include "emotion/character_file.h"

namespace talven {

int hour_level(int hour);            // 0..8
int moon_level(double days_lived);   // 1..6
int month_level(double days_lived);  // 1..4

// The six `rhythm_phase` values: the three biorhythm positions, then the
// hour, moon and month levels.
void compute_rhythm_phases(double days_lived, int hour, OneBased<double, 6>& rhythm_phase);

// The nine values before they are made whole, per MoodSlot.
OneBased<double, 9> raw_mood_values(const OneBased<qint32, 9>& character, const OneBased<double, 6>& rhythm_phase);

struct MoodComputation {
  double birth_number = 0;
  double days_lived = 0;
  OneBased<double, 6> rhythm_phase;
  OneBased<qint32, 9> whole_values;  // the raw values made whole
  OneBased<qint32, 9> mood_chances;  // per mille; all 0 when the whole values sum to 0
};

// One mood-timer computation without files or clock.
MoodComputation ComputeMoodChances(const OneBased<qint32, 9>& character, const QString& birth_date,
                                   const QString& today, int hour);

// One run of Timer1: reads Person/char.tv3 under `root`, writes `character`,
// the four parameters, `birth_date`, `work_number`, `days_lived`,
// `rhythm_phase` and `mood_chances`, and reseeds `random`. The caller sets the
// timer's next interval.
void RunMoodTimer(DialogueState& state, const QString& root, const Clock& clock, Random& random, Problems* problems);

}  // namespace talven
