#pragma once
// The main window's timers as the procedures drive them: the window backs
// this with QTimers, tests with RecordingTimers.
#include <QString>
#include <QStringList>
#include <array>

namespace talven {

enum class TimerId { Timer1 = 1, Timer2, Timer3, Timer4, Timer5, Timer6 };

// How the main window's timers stand before any handler ran.
struct TimerDesign {
  int interval_ms;
  bool enabled;
};
inline constexpr std::array<TimerDesign, 6> kTimerDesign = {{
    {1, true},      // Timer1: the mood probabilities, at once and then every minute
    {3000, false},  // Timer2: the exit after the persona ended the talk
    {5000, true},   // Timer3: the opening remark
    {1, true},      // Timer4: the start-up step
    {6000, false},  // Timer5: the idle remark, re-armed with its own intervals
    {1000, true},   // Timer6: the pulse
}};

class Timers {
 public:
  virtual ~Timers() = default;
  virtual void enable(TimerId id) = 0;
  virtual void disable(TimerId id) = 0;
  virtual void set_interval(TimerId id, int ms) = 0;
  virtual bool enabled(TimerId id) const = 0;
  virtual int interval(TimerId id) const = 0;

  // Disable, give the new interval, enable: how every handler re-arms a timer.
  void rearm(TimerId id, int ms) {
    disable(id);
    set_interval(id, ms);
    enable(id);
  }
};

// Keeps the state of the six timers and a log of the calls ("Timer5 off",
// "Timer5 8000", "Timer5 on").
class RecordingTimers final : public Timers {
 public:
  RecordingTimers();
  void enable(TimerId id) override;
  void disable(TimerId id) override;
  void set_interval(TimerId id, int ms) override;
  bool enabled(TimerId id) const override { return enabled_[index(id)]; }
  int interval(TimerId id) const override { return interval_[index(id)]; }

  QStringList log;

 private:
  static std::size_t index(TimerId id) { return static_cast<std::size_t>(id) - 1; }
  std::array<bool, 6> enabled_{};
  std::array<int, 6> interval_{};
};

QString timer_name(TimerId id);

}  // namespace talven
