#pragma once
// The persona's own remarks: it opens each dialogue and speaks up in silence.
#include "engine/context.h"

namespace talven {

// Tick of Timer3.
void OpeningRemark(Context& ctx);

// Tick of Timer5.
void IdleRemark(Context& ctx);

}  // namespace talven
