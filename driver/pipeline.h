#pragma once

#include "core/text.h"
#include "driver/run.h"
#include "platform/console.h"

namespace annotate {

// The steps from the loaded text `str1` to the output files' bytes, in the
// pipeline's order, each traced on `console` after it ran; writes no file.
Run run_steps(Text str1, platform::Console& console);

// The whole run: reads the input file, runs every step, writes the output
// files; returns the exit status (0, or 1 when the input could not be read or
// an output file could not be written).
int run_pipeline(platform::Console& console);

}  // namespace annotate
