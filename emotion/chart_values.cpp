#include "emotion/chart_values.h"

#include <cmath>
#include <initializer_list>

#include "common/arithmetic.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "emotion/calendar.h"
#include "emotion/mood_probabilities.h"

namespace talven {
namespace {

// Percentages of the nine values, floor(x / sum × 100).
OneBased<double, 9> percentages(const OneBased<double, 9>& x) {
  double sum = 0;
  for (double v : x) sum += v;
  OneBased<double, 9> out;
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
// at w[m + 1]); slot 1 stays.
void carry_over(int latest, OneBased<double, 9>& w) {
  auto doubled = [&w](std::initializer_list<int> moods) {
    for (int m : moods) w[m + 1] *= 2;
  };
  auto divided = [&w](std::initializer_list<int> moods, double d) {
    for (int m : moods) w[m + 1] /= d;
  };
  switch (latest) {
    case 2:
      doubled({3, 7});
      divided({5}, 2);
      divided({4, 8}, 4);
      break;
    case 3:
      doubled({2, 7});
      divided({5}, 4);
      divided({4, 8}, 10);
      break;
    case 4:
      divided({6}, 2);
      divided({2, 8}, 4);
      divided({3, 7}, 10);
      break;
    case 5:
      divided({2, 3}, 2);
      divided({4, 8}, 4);
      break;
    case 6: divided({1}, 4); break;
    case 7:
      doubled({2, 3});
      divided({5}, 2);
      divided({4, 8}, 4);
      break;
    case 8:
      divided({5, 6}, 2);
      divided({2, 4}, 4);
      divided({3}, 10);
      break;
    default: break;
  }
}

}  // namespace

HistoryItems read_history_items(const QString& root, Problems* problems) {
  HistoryItems items;
  LineReader reader = LineReader::open(paths::in(root, paths::kHistory));
  if (!reader.exists()) {
    report(problems, missing_file_message(paths::kHistory));
    return items;
  }
  int bad = 0;
  for (int i = 1; i <= 16; ++i) {
    bool ok = false;
    items[i] = reader.read_number_item(&ok);
    if (!ok) ++bad;
  }
  // Counts are not negative and the tail holds moods 0..8.
  for (int i = 1; i <= 16; ++i) {
    if (items[i] < 0 || (i > 8 && items[i] > 8)) {
      items[i] = 0;
      ++bad;
    }
  }
  if (bad > 0)
    report(problems,
           damaged_file_message(paths::kHistory, QStringLiteral("%1 из 16 значений нет или они не годятся").arg(bad)));
  return items;
}

ChartValues ComputeCharts(const CharacterFile& file, const HistoryItems& history, const QString& today, int hour,
                          ChartPhases& phases) {
  ChartValues out;
  const qint32 talk = file.talk_chance;

  OneBased<double, 9> c;
  for (int k = 1; k <= 9; ++k) c[k] = file.character[k];
  out.chart1 = columns(percentages(c), talk);

  const double days_lived = count_days_lived(today, file.birth_date, false);
  compute_rhythm_phases(days_lived, hour, phases.rhythm_phase);
  const OneBased<double, 9> v = percentages(raw_mood_values(file.character, phases.rhythm_phase));
  out.chart2 = columns(v, speaking_chance(talk, v));

  OneBased<double, 8> r;
  double sum = 0;
  for (int i = 1; i <= 8; ++i) {
    r[i] = history[i];
    sum += r[i];
  }
  if (sum > 0)
    for (int i = 1; i <= 8; ++i) r[i] = Int(r[i] / sum * 1000);
  static constexpr double kPlaceFactor[8] = {2, 4, 8, 16, 2, 4, 8, 16};
  const double p = file.human_mood_weight;
  for (int j = 1; j <= 8; ++j) {
    const int t = history[8 + j];
    if (t < 1 || t > 8) continue;
    r[t] = r[t] * kPlaceFactor[j - 1] * (j <= 4 ? p : 100 - p) / 100;
  }
  sum = 0;
  for (double x : r) sum += x;
  if (sum > 0)
    for (int i = 1; i <= 8; ++i) r[i] = Int(r[i] / sum * 100);

  OneBased<double, 9> w;
  w[1] = v[1];
  for (int i = 1; i <= 8; ++i) w[i + 1] = v[i + 1] + r[i];
  carry_over(history[16], w);
  const OneBased<double, 9> w_percent = percentages(w);
  out.chart3 = columns(w_percent, speaking_chance(talk, w_percent));
  return out;
}

ChartValues ComputeCharts(const QString& root, const Clock& clock, ChartPhases& phases, Problems* problems) {
  const CharacterFile file = load_character_file(root, problems);
  const HistoryItems history = read_history_items(root, problems);
  return ComputeCharts(file, history, today_text(clock), hour_of_day(clock), phases);
}

}  // namespace talven
