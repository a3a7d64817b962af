/*
 * Builds a timer's name from its id.
 */
#include "engine/timers.h"

namespace talven {

// The enum counts from 1, so the number needs no offset.
QString timer_name(TimerId id) { return QStringLiteral("Timer%1").arg(static_cast<int>(id)); }

}  // namespace talven
