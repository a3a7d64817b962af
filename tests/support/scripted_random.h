#pragma once
// Returns the given draws in order; asking for one more fails the test.
#include <QString>
#include <QTest>
#include <algorithm>
#include <deque>
#include <initializer_list>

#include "common/random.h"

namespace talven::testing {

class ScriptedRandom final : public Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<double> values) : values_(values) {}

  // A draw that makes Int(Rnd × n) give k.
  static double pick(int k, double n) { return (k + 0.5) / n; }

  void push(double value) { values_.push_back(value); }
  // Queues the draw that makes Int(Rnd × n) give k.
  void push_pick(int k, double n) { values_.push_back(pick(k, n)); }

  double Rnd() override {
    ++drawn_;
    if (values_.empty()) {
      overdrawn_ = true;
      QTest::qFail(qPrintable(QStringLiteral("draw %1 was not scripted").arg(drawn_)), __FILE__, __LINE__);
      return 0.0;
    }
    const double v = values_.front();
    values_.pop_front();
    return v;
  }
  // Skipped draws are taken from the script all the same; one too many fails.
  void skip(qint64 n) override {
    const qint64 have = std::min<qint64>(n, static_cast<qint64>(values_.size()));
    values_.erase(values_.begin(), values_.begin() + have);
    drawn_ += static_cast<int>(have);
    skipped_ += have;
    if (have < n) Rnd();
  }
  void reseed_from_clock() override { ++reseeds_; }

  int remaining() const { return static_cast<int>(values_.size()); }
  int drawn() const { return drawn_; }
  qint64 skipped() const { return skipped_; }
  int reseeds() const { return reseeds_; }
  bool overdrawn() const { return overdrawn_; }

 private:
  std::deque<double> values_;
  int drawn_ = 0;
  qint64 skipped_ = 0;
  int reseeds_ = 0;
  bool overdrawn_ = false;
};

}  // namespace talven::testing
