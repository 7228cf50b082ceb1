// Step 1: the input file becomes the working string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text.h"
#include "driver/run.h"

namespace annotate {

inline constexpr std::string_view kInputName = "分词文件d.txt";
inline constexpr std::size_t kReadLimit = 1000;

// What one reading of the input gave.
struct Reading {
  bool opened = false;
  bool read_ok = false;
  bool cut = false;  // the file holds more than kReadLimit bytes
  Text text;         // the bytes read, up to the first zero byte
};

enum class OpenMode { plain, deny_write };

// Opens `path` in `mode` and reads at most kReadLimit bytes of it.
Reading read_input(const std::string& path, OpenMode mode);

// Reads the input twice (a plain opening, then one that keeps others from
// writing; the second reading wins when it opens), echoes the text and keeps
// it as the working string. An input that cannot be read gives an empty text,
// said on standard error; the run goes on.
void load_input(Run& run);

}  // namespace annotate
