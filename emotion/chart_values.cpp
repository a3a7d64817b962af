/*
 * Computes the chart window's three sets of columns, each building on the one before. The
 * character weights give the first, the rhythm phases move them for the second, and the
 * relationship history is added to the second's percentages for the third. The fractional birth
 * number is used, and the weights are not rounded before the shares are taken.
 */
#include "emotion/chart_values.h"

#include <cmath>

#include "common/arithmetic.h"
#include "emotion/calendar.h"
#include "emotion/mood_mix_tables.h"
#include "emotion/mood_probabilities.h"

namespace talven {
namespace {

// Percentages of the nine values, floor(x / sum × 100).
OneBased<double, 9> percentages(const OneBased<double, 9>& x) {
  double sum = 0;
  for (double v : x) sum += v;
  OneBased<double, 9> out;
  // Each share is cut down on its own, so the nine may total less than 100: nine equal weights
  // give 11 each, 99 together.
  for (int k = 1; k <= 9; ++k) out[k] = share(x[k], sum, 100);
  return out;
}

ChartColumns columns(const OneBased<double, 9>& percent, qint32 tenth) {
  ChartColumns c;
  for (int k = 1; k <= 9; ++k) c[k] = clamp_to_int32(percent[k]);
  c[10] = tenth;
  return c;
}

// The persona's latest mood carries over into the weights w (weight of mood m
// at w[m + 1]), unrounded; slot 1 stays.
void carry_over(int latest, OneBased<double, 9>& w) {
  for (const CarryOver& c : kCarryOver) {
    if (c.latest != latest) continue;
    double& x = w[c.mood + 1];
    x = c.op > 0 ? x * 2 : x / -c.op;
  }
}

}  // namespace

ChartValues ComputeCharts(const CharacterFile& file, const History& history, const QString& today, int hour,
                          ChartPhases& phases) {
  ChartValues out;
  const qint32 talk = file.talk_chance;

  OneBased<double, 9> c;
  for (int k = 1; k <= 9; ++k) c[k] = file.character[k];
  out.chart1 = columns(percentages(c), talk);

  const double days_lived = count_days_lived(today, file.birth_date, false);
  // Sets all six phases before they are read below, so nothing from the previous tick enters the
  // result.
  compute_rhythm_phases(days_lived, hour, phases.rhythm_phase);
  const OneBased<double, 9> v = percentages(raw_mood_values(file.character, phases.rhythm_phase));
  out.chart2 = columns(v, speaking_chance(talk, v));

  OneBased<double, 8> r;
  double sum = 0;
  for (int i = 1; i <= 8; ++i) {
    r[i] = history.counts[i];
    sum += r[i];
  }
  if (sum > 0)
    for (int i = 1; i <= 8; ++i) r[i] = Int(r[i] / sum * 1000);
  const double p = file.human_mood_weight;
  for (int j = 1; j <= 8; ++j) {
    const int t = history.tail[j];
    if (t < 1 || t > 8) continue;
    // With p = 50 the person's newest mood is taken times 16 × 50 / 100 = 8. A mood found at
    // several places is multiplied for each, so places 3 and 4 together give 4 × 8 = 32. A mood
    // with a count of 0 stays 0.
    r[t] = r[t] * kTailPlaceFactor[j - 1] * (j <= 4 ? p : 100 - p) / 100;
  }
  // The factors changed the total, so it is taken again to bring the history to the same percent
  // scale as v.
  sum = 0;
  for (double x : r) sum += x;
  if (sum > 0)
    for (int i = 1; i <= 8; ++i) r[i] = Int(r[i] / sum * 100);

  OneBased<double, 9> w;
  w[1] = v[1];
  for (int i = 1; i <= 8; ++i) w[i + 1] = v[i + 1] + r[i];
  // Place 8 is the persona's newest mood; 0, for none yet, matches no row and changes nothing.
  carry_over(history.tail[8], w);
  const OneBased<double, 9> w_percent = percentages(w);
  out.chart3 = columns(w_percent, speaking_chance(talk, w_percent));
  return out;
}

ChartValues ComputeCharts(const QString& root, const Clock& clock, ChartPhases& phases, Problems* problems) {
  const CharacterFile file = load_character_file(root, problems);
  const History history = read_history(root, problems);
  return ComputeCharts(file, history, today_text(clock), hour_of_day(clock), phases);
}

}  // namespace talven
