#include "engine/timers.h"

namespace talven {

RecordingTimers::RecordingTimers() {
  for (std::size_t i = 0; i < kTimerDesign.size(); ++i) {
    interval_[i] = kTimerDesign[i].interval_ms;
    enabled_[i] = kTimerDesign[i].enabled;
  }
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
