#include "engine/timers.h"

namespace talven {

RecordingTimers::RecordingTimers() {
  // The design-time state of the main window's timers.
  interval_ = {1, 3000, 5000, 1, 6000, 1000};
  enabled_ = {true, false, true, true, false, true};
}

void RecordingTimers::enable(TimerId id) {
  enabled_[index(id)] = true;
  log.append(timer_name(id) + QStringLiteral(" on"));
}

void RecordingTimers::disable(TimerId id) {
  enabled_[index(id)] = false;
  log.append(timer_name(id) + QStringLiteral(" off"));
}

void RecordingTimers::set_interval(TimerId id, int ms) {
  interval_[index(id)] = ms;
  log.append(timer_name(id) + QLatin1Char(' ') + QString::number(ms));
}

QString timer_name(TimerId id) { return QStringLiteral("Timer%1").arg(static_cast<int>(id)); }

}  // namespace talven
