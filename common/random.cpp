#include "common/random.h"

#include <QDateTime>

namespace talven {

SystemRandom::SystemRandom() { reseed_from_clock(); }

double SystemRandom::Rnd() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

void SystemRandom::reseed_from_clock() {
  engine_.seed(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) ^ std::random_device{}());
}

}  // namespace talven
