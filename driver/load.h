// Step 1: the input file's bytes become the loaded text `str1`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate {

inline constexpr std::string_view kInputName = "分词文件d.txt";
inline constexpr std::size_t kReadLimit = 1000;

// What one reading of the input gave.
struct Reading {
  bool opened = false;
  bool read_ok = false;
  Text bytes;  // the bytes read: at most kReadLimit + 1, so that a longer file shows
};

enum class OpenMode { plain, deny_write };

// Opens `path` in `mode` and reads at most kReadLimit + 1 bytes of it.
Reading read_input(const std::string& path, OpenMode mode);

// The edge of the load step: reads the input twice (a plain opening, then one
// that keeps others from writing; the second reading wins when it opens) and
// gives its first bytes (at most kReadLimit + 1), or none when it cannot be
// read.
std::optional<Text> read_input_file(const std::string& path);

enum class LoadProblem { none, unreadable, cut };

struct LoadedText {
  Text str1;
  LoadProblem problem = LoadProblem::none;
};

// The loaded text of the input's bytes: at most the first kReadLimit, up to
// the first zero byte. No input gives an empty text; the run goes on.
LoadedText load_text(const std::optional<Text>& input);

// What standard error says of a load problem with the input at `path`; empty
// when there is none.
std::string load_problem_message(LoadProblem problem, const std::string& path);

}  // namespace annotate
