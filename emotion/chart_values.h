#pragma once
// The three charts of the mood chart window: the character alone, with the
// biorhythms, moon, month and hour, and with the relationship history. Each
// has ten columns: the nine MoodSlots as percentages, then the chance to
// speak.
#include <QString>

#include "common/clock.h"
#include "common/one_based.h"
#include "common/problems.h"
#include "emotion/character_file.h"
#include "emotion/history_file.h"
#include "emotion/talk_chance.h"

namespace talven {

using ChartColumns = OneBased<qint32, 10>;

struct ChartValues {
  ChartColumns chart1;
  ChartColumns chart2;
  ChartColumns chart3;
};

// The window's own copy of the six phases: 0 when it opens, kept from tick to
// tick.
struct ChartPhases {
  OneBased<double, 6> rhythm_phase;
};

// One tick's computation. A sum of 0 gives columns of 0.
ChartValues ComputeCharts(const CharacterFile& file, const History& history, const QString& today, int hour,
                          ChartPhases& phases);

// Reads both files under `root` and takes the date and the hour from `clock`.
ChartValues ComputeCharts(const QString& root, const Clock& clock, ChartPhases& phases, Problems* problems);

}  // namespace talven
