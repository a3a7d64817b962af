/*
 * Works out how strongly the persona leans to each mood now. The age in days and the hour give six
 * phases, these become signed terms around 0, and each term shifts every character weight by a
 * share set in the coefficient table. The phase and raw value steps serve the chart window too;
 * the timer run rounds the raw values, turns them into per mille and stores them in the dialogue
 * state. Phases, coefficient columns and terms must keep one common order.
 */
#include "emotion/mood_probabilities.h"

#include <cmath>

#include "common/arithmetic.h"
#include "emotion/calendar.h"

namespace talven {
namespace {

constexpr double kTwoPi = 6.28318531;

// Coefficients per MoodSlot for s23, s28, s33, hour, moon and month, in the
// order the terms are summed.
constexpr double kCoefficients[9][6] = {
    {-0.1, -0.05, 0, -0.5, 0, 0},           // end of the conversation
    {-0.1, 0, -0.05, -0.5, 0, -0.1},        // Нормально
    {0.1, -0.05, 0.05, 0, 0, 0.1},          // Радость
    {0.1, 0, 0.05, 0, 0, 0.1},              // Бурное веселье
    {-0.1, -0.05, 0.05, -0.5, -0.2, -0.1},  // Злоба и обида
    {0, 0.05, 0.05, 0, 0, 0},               // Ухмылка
    {0.1, 0, 0.05, 0, 0.2, 0},              // Неожиданность
    {0.1, 0.05, 0.05, 0, 0, 0},             // Поддразнивание
    {-0.1, -0.05, 0.05, -0.5, -0.2, -0.1},  // Грусть и печаль
};

// The remainder stays within 0 up to the period, also for a negative age: day 100 with period 23
// gives 100 - 92 = 8, and day -1 gives 22.
double position(double days_lived, double period) { return days_lived - period * std::floor(days_lived / period); }

}  // namespace

int hour_level(int hour) {
  // Hours 0..23.
  static constexpr int kLevels[24] = {4, 1, 0, 0, 0, 1, 3, 4, 6, 7, 8, 8, 7, 5, 6, 6, 5, 4, 5, 6, 7, 7, 7, 6};
  return hour >= 0 && hour < 24 ? kLevels[hour] : 4;  // not an hour: the centre, which moves nothing
}

int moon_level(double days_lived) {
  // Days 0..27 of the moon cycle; days 28 and 29 count as day 0.
  static constexpr int kLevels[28] = {4, 4, 3, 1, 1, 3, 4, 5, 5, 5, 6, 6, 6, 6,
                                      6, 5, 5, 4, 3, 3, 4, 4, 5, 5, 5, 5, 5, 4};
  // The cycle is longer than the table, so the whole day can be 28 or 29: day 59 leaves 29.47, so
  // 29, and takes the level of day 0.
  const int q = Int(days_lived - std::floor(days_lived / 29.53) * 29.53);
  return q >= 0 && q < 28 ? kLevels[q] : kLevels[0];
}

int month_level(double days_lived) {
  // Months 0..11 of life; later years repeat them, and month 8 lies between
  // two level-3 months.
  static constexpr int kLevels[12] = {2, 4, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4};
  // A twelfth of 365.25 days. Day 400 is in month 13, which repeats month 1; taking the floor
  // keeps the index within 0..11 for negative ages too.
  const double months = std::floor(days_lived / 30.4375);
  return kLevels[static_cast<int>(months - 12 * std::floor(months / 12))];
}

void compute_rhythm_phases(double days_lived, int hour, OneBased<double, 6>& rhythm_phase) {
  rhythm_phase[1] = position(days_lived, 23);
  rhythm_phase[2] = position(days_lived, 28);
  rhythm_phase[3] = position(days_lived, 33);
  rhythm_phase[4] = hour_level(hour);
  rhythm_phase[5] = moon_level(days_lived);
  rhythm_phase[6] = month_level(days_lived);
}

// Each term is taken of the original weight, so the shifts add up and don't compound. They lower a
// weight by at most 0.6 of itself, so a weight that isn't negative never gives a negative value.
OneBased<double, 9> raw_mood_values(const OneBased<qint32, 9>& character, const OneBased<double, 6>& rhythm_phase) {
  // The levels are centred on 4, 3 and 2, where they have no effect. At hour 2 the level 0 gives
  // -0.5, and with the coefficient -0.5 a weight of 300 in slot 2 gains 75.
  const double terms[6] = {
      std::sin(rhythm_phase[1] / 23 * kTwoPi),
      std::sin(rhythm_phase[2] / 28 * kTwoPi),
      std::sin(rhythm_phase[3] / 33 * kTwoPi),
      (rhythm_phase[4] - 4) / 8,
      (rhythm_phase[5] - 3) / 6,
      (rhythm_phase[6] - 2) / 4,
  };
  OneBased<double, 9> values;
  for (int k = 1; k <= 9; ++k) {
    const double c = character[k];
    double value = c;
    for (int t = 0; t < 6; ++t) value += kCoefficients[k - 1][t] * (c * terms[t]);
    values[k] = value;
  }
  return values;
}

MoodComputation ComputeMoodChances(const OneBased<qint32, 9>& character, const QString& birth_date,
                                   const QString& today, int hour) {
  MoodComputation m;
  m.birth_number = day_number(birth_date, true);
  m.days_lived = count_days_lived(today, birth_date, true);
  compute_rhythm_phases(m.days_lived, hour, m.rhythm_phase);
  const OneBased<double, 9> raw = raw_mood_values(character, m.rhythm_phase);
  double sum = 0;
  for (int k = 1; k <= 9; ++k) {
    // Rounded before summing, so the shares are of the whole values; the chart window skips this
    // step and can differ slightly.
    m.whole_values[k] = Near(raw[k]);
    sum += m.whole_values[k];
  }
  for (int k = 1; k <= 9; ++k) m.mood_chances[k] = share(m.whole_values[k], sum, 1000);
  return m;
}

// Reads the character file afresh on each run, so a changed file takes effect at the next one, and
// an absent file puts the defaults into the state.
void RunMoodTimer(DialogueState& state, const QString& root, const Clock& clock, Random& random, Problems* problems) {
  const CharacterFile file = load_character_file(root, problems);
  apply_character(state, file);
  const MoodComputation m = ComputeMoodChances(file.character, file.birth_date, today_text(clock), hour_of_day(clock));
  state.work_number = clamp_to_int32(m.birth_number);
  state.days_lived = m.days_lived;
  state.rhythm_phase = m.rhythm_phase;
  state.mood_chances = m.mood_chances;
  random.reseed_from_clock();
}

}  // namespace talven
