#pragma once

#include "platform/console.h"

namespace annotate {

// Runs every step once, in order, tracing on `console`; returns the exit
// status (0, or 1 when the input could not be read or an output file could
// not be written).
int run_pipeline(platform::Console& console);

}  // namespace annotate
