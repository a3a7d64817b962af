#pragma once
// Every Rnd of the program goes through one Random, passed in, so a test can
// script the draws in the order the procedures make them.
#include <QtGlobal>
#include <random>

#include "common/arithmetic.h"

namespace talven {

class Random {
 public:
  virtual ~Random() = default;
  // One fresh draw, uniform in [0, 1).
  virtual double Rnd() = 0;
  // The mood timer reseeds from the clock at every run.
  virtual void reseed_from_clock() {}
};

// Int(Rnd × n): 0..n-1 for n > 0.
inline qint32 draw(Random& random, double n) { return Int(random.Rnd() * n); }

class SystemRandom final : public Random {
 public:
  SystemRandom();
  double Rnd() override;
  void reseed_from_clock() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace talven
