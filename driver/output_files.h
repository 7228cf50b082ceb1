// The edge of step 13: the three output files are written.
#pragma once

#include <string_view>

#include "driver/annotation.h"
#include "platform/console.h"

namespace annotate {

// The names of the output files in the working directory, in the order they
// are written.
inline constexpr std::string_view kAnnotatedName = "标注d.txt";
inline constexpr std::string_view kParametersName = "标注参数d.txt";
inline constexpr std::string_view kResponseName = "应答信号d.txt";

// Writes the annotated text, the token count fields and the response signal,
// in this order, each whole or not at all (platform::write_whole_file); a
// file that cannot be written is said on the console and on standard error,
// and the next one is still written. True when every file was written.
bool write_output_files(const OutputFiles& files, platform::Console& console);

}  // namespace annotate
