#pragma once
// The main window's timers as the procedures drive them: the window backs
// this with QTimers, tests with a recorder (tests/support).
#include <QString>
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

// "Timer1" .. "Timer6".
QString timer_name(TimerId id);

}  // namespace talven
