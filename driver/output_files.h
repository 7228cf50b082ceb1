// The edge of step 13: the three output files are written.
#pragma once

#include "driver/annotation.h"
#include "platform/console.h"

namespace annotate {

// Writes the annotated text, the token count fields and the response signal,
// in this order; a file that cannot be written is said on the console and on
// standard error, and the next one is still written. True when every file was
// written.
bool write_output_files(const OutputFiles& files, platform::Console& console);

}  // namespace annotate
