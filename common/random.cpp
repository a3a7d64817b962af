/*
 * Draws random numbers by stepping a 64-bit counter and scrambling a copy of it; the scrambled
 * value goes back into the counter only when reseeding.
 */
#include "common/random.h"

#include <QDateTime>
#include <random>

namespace talven {
namespace {

constexpr quint64 kGolden = 0x9E3779B97F4A7C15ULL;

quint64 mix(quint64 z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

SystemRandom::SystemRandom() { reseed_from_clock(); }

double SystemRandom::Rnd() {
  state_ += kGolden;
  // The top 53 bits: a double in [0, 1) with every value equally likely.
  return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
}

void SystemRandom::skip(qint64 n) {
  // Unsigned arithmetic wraps, so one product moves the counter exactly as far as n draws would.
  if (n > 0) state_ += kGolden * static_cast<quint64>(n);
}

void SystemRandom::reseed_from_clock() {
  state_ = mix(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) ^ std::random_device{}());
}

}  // namespace talven
