#pragma once
// The chance to speak that nine mood weights give, by MoodSlot: the
// persona's talk_chance tilted by calm, joy and teasing against anger
// (counted twice) and sadness; one rule for the turn's slot weights and the
// chart window's percentages.
#include <QtGlobal>

#include "common/arithmetic.h"
#include "common/one_based.h"

namespace talven {

// floor(T − T × (2·x5 + x9 − x3 − x2 − x8) / (x2 + x3 + 2·x5 + x8 + x9)), between
// 0 and 2 × T; T itself when none of the five weighs (a zero divisor), as
// when both sides weigh the same.
inline qint32 speaking_chance(qint32 talk_chance, const OneBased<double, 9>& x) {
  const double divisor = x[2] + x[3] + 2 * x[5] + x[8] + x[9];
  if (divisor == 0) return talk_chance;
  const double t = talk_chance;
  return Int(t - t * (2 * x[5] + x[9] - x[3] - x[2] - x[8]) / divisor);
}

}  // namespace talven
