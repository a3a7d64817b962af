#pragma once
// Every Rnd of the program goes through one Random, passed in, so a test can
// script the draws in the order the procedures make them.
#include <QtGlobal>

#include "common/arithmetic.h"

namespace talven {

class Random {
 public:
  virtual ~Random() = default;
  // One fresh draw, uniform in [0, 1).
  virtual double Rnd() = 0;
  // Takes n draws whose values nobody looks at: the phrase search passes over
  // records that cannot fit without drawing for each. A generator that can
  // jump ahead does so at once.
  virtual void skip(qint64 n) {
    for (qint64 i = 0; i < n; ++i) Rnd();
  }
  // The mood timer reseeds from the clock at every run.
  virtual void reseed_from_clock() {}
};

// Int(Rnd × n): 0..n-1 for n > 0.
inline qint32 draw(Random& random, double n) { return Int(random.Rnd() * n); }

// SplitMix64: each draw is a mix of a counter, so skipping n draws only adds
// to the counter.
class SystemRandom final : public Random {
 public:
  SystemRandom();
  double Rnd() override;
  void skip(qint64 n) override;
  void reseed_from_clock() override;

 private:
  quint64 state_ = 0;
};

}  // namespace talven
