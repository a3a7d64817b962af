// Person/char.tv3 of any bytes: the weights stay at least 0, and the mood
// timer and the chart window compute shares within their bounds from it.
#include "emotion/character_file.h"
#include "emotion/chart_values.h"
#include "emotion/mood_probabilities.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

// The first input byte picks the hour and the rest becomes the file, so an empty input still tests
// hour 0 with an empty file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const int hour = in.byte() % 24;
  const QString& root = scratch_root();
  put_file(QStringLiteral("Person/char.tv3"), in.rest());
  Problems problems;
  const CharacterFile file = load_character_file(root, &problems);
  for (int k = 1; k <= 9; ++k) FUZZ_CHECK(file.character[k] >= 0);

  for (const QString& today : {QStringLiteral("22.12.26"), QStringLiteral("01.03.00")}) {
    const MoodComputation m = ComputeMoodChances(file.character, file.birth_date, today, hour);
    for (int k = 1; k <= 9; ++k) FUZZ_CHECK(m.mood_chances[k] >= 0 && m.mood_chances[k] <= 1000);
    // Counts are 1..8 and the tail runs 0..7, since (8 + 1) % 9 = 0 and (8 + 8) % 9 = 7; this
    // keeps to moods 0..8 and includes the 0.
    History history;
    for (int i = 1; i <= 8; ++i) {
      history.counts[i] = i;
      history.tail[i] = (8 + i) % 9;
    }
    // Declared inside the loop, so the second date starts from fresh phases and not from those the
    // first one was given.
    ChartPhases phases;
    const ChartValues charts = ComputeCharts(file, history, today, hour, phases);
    for (int k = 1; k <= 9; ++k) {
      FUZZ_CHECK(charts.chart1[k] >= 0 && charts.chart1[k] <= 100);
      FUZZ_CHECK(charts.chart2[k] >= 0 && charts.chart2[k] <= 100);
    }
  }
  return 0;
}
