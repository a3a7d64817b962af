#pragma once
// The main window's six timers as QTimers. Stopped, they keep their state
// without ever firing: tests then run the handlers themselves.
#include <QObject>
#include <QTimer>
#include <array>

#include "engine/timers.h"

namespace talven {

class QtTimers final : public QObject, public Timers {
  Q_OBJECT
 public:
  explicit QtTimers(QObject* parent = nullptr);

  void enable(TimerId id) override;
  void disable(TimerId id) override;
  void set_interval(TimerId id, int ms) override;
  bool enabled(TimerId id) const override { return enabled_[index(id)]; }
  int interval(TimerId id) const override { return timers_[index(id)]->interval(); }

  // Live timers fire; the design-time state is kept either way.
  void set_live(bool live);
  bool live() const { return live_; }
  // How often the timer was enabled, disabled or given an interval: a tick
  // held back while a turn waited is due afterwards only if its timer was
  // left alone, as a QTimer fires once after a handler that ran long.
  int changes(TimerId id) const { return changes_[index(id)]; }

 signals:
  void fired(talven::TimerId id);

 private:
  static std::size_t index(TimerId id) { return static_cast<std::size_t>(id) - 1; }
  void sync(TimerId id);

  std::array<QTimer*, 6> timers_{};
  std::array<bool, 6> enabled_{};
  std::array<int, 6> changes_{};
  bool live_ = false;
};

}  // namespace talven
