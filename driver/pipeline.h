#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "driver/load.h"
#include "driver/run.h"
#include "platform/console.h"

namespace annotate {

// The steps from the loaded text `str1` to the output files' bytes, in the
// pipeline's order, each traced on `console` after it ran; writes no file.
Run run_steps(Text str1, platform::Console& console);

// One whole run in memory: the input as read from `input_path` (its bytes,
// or why it could not be read), traced on `console`. Gives every product
// (the output files' bytes in `run.files`), what standard error says, in
// order, and whether the input could not be read.
struct InMemoryRun {
  Run run;
  std::vector<std::string> problems;
  bool input_failed = false;
};
InMemoryRun run_in_memory(const InputFile& input, const std::string& input_path, platform::Console& console);

// The whole run: reads the input file, runs every step, writes the output
// files; returns the exit status (0, or 1 when the input could not be read or
// an output file could not be written).
int run_pipeline(platform::Console& console);

}  // namespace annotate
