/*
 * Runs each timer as a QTimer that is active only while both its enabled_ flag and the common
 * live_ switch are true. Changes to either go through sync(), so a timer enabled while live_ is
 * false starts at set_live(true).
 */
#include "shell/qt_timers.h"

namespace talven {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    // Ids count from 1, the arrays from 0.
    const auto id = static_cast<TimerId>(i + 1);
    enabled_[i] = kTimerDesign[i].enabled;
    auto* timer = new QTimer(this);
    timer->setObjectName(timer_name(id));
    timer->setInterval(kTimerDesign[i].interval_ms);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id] { emit fired(id); });
    timers_[i] = timer;
  }
}

void QtTimers::sync(TimerId id) {
  QTimer* timer = timers_[index(id)];
  const bool run = live_ && enabled_[index(id)];
  // An active timer is not started again, since start() would begin its count afresh.
  if (run && !timer->isActive()) timer->start();
  if (!run && timer->isActive()) timer->stop();
}

void QtTimers::enable(TimerId id) {
  ++changes_[index(id)];
  enabled_[index(id)] = true;
  sync(id);
}

void QtTimers::disable(TimerId id) {
  ++changes_[index(id)];
  enabled_[index(id)] = false;
  sync(id);
}

void QtTimers::set_interval(TimerId id, int ms) {
  ++changes_[index(id)];
  // A running QTimer starts its count afresh with the new interval.
  timers_[index(id)]->setInterval(ms);
}

void QtTimers::set_live(bool live) {
  live_ = live;
  for (int i = 1; i <= 6; ++i) sync(static_cast<TimerId>(i));
}

}  // namespace talven
