// The console trace of step 3, the enumeration step.
#pragma once

#include "platform/console.h"

namespace annotate {

// The step's banner, without a line end. The step prints nothing else: its
// selections and the coded copy are not shown.
void trace_enumeration(platform::Console& console);

}  // namespace annotate
