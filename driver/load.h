// Step 1: the input file's bytes become the loaded text `str1`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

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

// The edge of the load step: opens `path` once and reads it. A file that can
// be read only once (a FIFO, a pipe) gives the same as a regular file; the
// plain reading and the one that keeps others from writing are both taken
// from these bytes.
InputFile read_input_file(const std::string& path);

// Input that was read already (in memory, as a test or the fuzzer hands it).
InputFile input_of_bytes(Text bytes);

struct LoadedText {
  Text str1;
  bool unreadable = false;
  int error = 0;                       // why, when unreadable
  std::optional<std::size_t> zero_at;  // the offset of a zero byte that cut the text
  bool cut = false;                    // the input holds more than kReadLimit bytes
};

// The loaded text of the input's bytes: at most the first kReadLimit, up to
// the first zero byte. An unreadable input gives an empty text; the run goes
// on.
LoadedText load_text(const InputFile& input);

// What standard error says of the loaded text taken from the input at `path`,
// in order: that it could not be read (with the system's reason), that a zero
// byte cut it, that it was cut at 1000 bytes. None when all went well.
std::vector<std::string> load_problem_messages(const LoadedText& loaded, const std::string& path);

}  // namespace annotate
