#pragma once

#include "driver/run.h"
#include "platform/console.h"

namespace annotate {

// The steps from the loaded text (run.text) to the annotated text, in the
// pipeline's order, tracing on run.console; writes no file.
void run_steps(Run& run);

// The whole run: loads the input file, runs every step, writes the output
// files; returns the exit status (0, or 1 when the input could not be read or
// an output file could not be written).
int run_pipeline(platform::Console& console);

}  // namespace annotate
