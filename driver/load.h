// Step 1: the input file becomes the working string.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "driver/run.h"

namespace annotate {

inline constexpr std::string_view kInputName = "分词文件d.txt";
inline constexpr std::size_t kReadLimit = 1000;

// The input file's bytes, read once: at most kReadLimit + 1 of them (a byte
// past the limit only shows that the file holds more).
struct InputFile {
  bool opened = false;
  bool read_ok = false;
  int error = 0;  // the system's error number when the file could not be read
  Text bytes;
};

// Opens `path` once and reads it; a file that can be read only once (a FIFO,
// a pipe) gives the same as a regular file.
InputFile read_input_file(const std::string& path);

// What one reading of the load step gives.
struct Reading {
  bool opened = false;
  bool read_ok = false;
  int error = 0;
  bool cut = false;                     // the file holds more than kReadLimit bytes
  std::optional<std::size_t> zero_at;   // the offset of the first zero byte read
  Text text;                            // the bytes read, up to the first zero byte
};

// One reading of the input, taken from the bytes the file gave.
Reading reading_of(const InputFile& input);

// Reads the input (the plain reading and the one that keeps others from
// writing, the second winning when it opens, both taken from the one reading
// of the file's bytes), echoes the text and keeps it as the working string.
// An input that cannot be read gives an empty text, said on standard error
// with the system's reason; the run goes on. A cut at 1000 bytes or at a zero
// byte is said there too.
void load_input(Run& run);

}  // namespace annotate
