#pragma once
// The main window's timers as plain state for tests without a window: each
// starts as designed, and every call is logged ("Timer5 off", "Timer5 8000",
// "Timer5 on").
#include <QString>
#include <QStringList>
#include <array>

#include "engine/timers.h"

namespace talven::testing {

class RecordingTimers final : public Timers {
 public:
  RecordingTimers() {
    for (std::size_t i = 0; i < kTimerDesign.size(); ++i) {
      interval_[i] = kTimerDesign[i].interval_ms;
      enabled_[i] = kTimerDesign[i].enabled;
    }
  }
  void enable(TimerId id) override {
    enabled_[index(id)] = true;
    log.append(timer_name(id) + QStringLiteral(" on"));
  }
  void disable(TimerId id) override {
    enabled_[index(id)] = false;
    log.append(timer_name(id) + QStringLiteral(" off"));
  }
  void set_interval(TimerId id, int ms) override {
    interval_[index(id)] = ms;
    log.append(timer_name(id) + QLatin1Char(' ') + QString::number(ms));
  }
  bool enabled(TimerId id) const override { return enabled_[index(id)]; }
  int interval(TimerId id) const override { return interval_[index(id)]; }

  QStringList log;

 private:
  static std::size_t index(TimerId id) { return static_cast<std::size_t>(id) - 1; }
  std::array<bool, 6> enabled_{};
  std::array<int, 6> interval_{};
};

}  // namespace talven::testing
