#include "driver/load.h"

#include <algorithm>
#include <array>

#include "platform/file.h"

namespace annotate {

Reading read_input(const std::string& path, OpenMode mode) {
  Reading reading;
  platform::File file;
  reading.opened = mode == OpenMode::plain ? file.open_read(path) : file.open_read_deny_write(path);
  if (!reading.opened) return reading;
  std::array<Byte, kReadLimit + 1> buffer{};
  const auto got = file.read(buffer.data(), buffer.size());
  reading.read_ok = got.has_value();
  if (got) reading.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*got));
  file.close();
  return reading;
}

std::optional<Text> read_input_file(const std::string& path) {
  Reading used = read_input(path, OpenMode::plain);
  Reading second = read_input(path, OpenMode::deny_write);
  if (second.opened) used = std::move(second);
  if (!used.opened || !used.read_ok) return std::nullopt;
  return std::move(used.bytes);
}

LoadedText load_text(const std::optional<Text>& input) {
  LoadedText loaded;
  if (!input) {
    loaded.problem = LoadProblem::unreadable;
    return loaded;
  }
  const auto end = input->begin() + static_cast<std::ptrdiff_t>(std::min(input->size(), kReadLimit));
  loaded.str1.assign(input->begin(), std::find(input->begin(), end, Byte{0}));
  if (input->size() > kReadLimit) loaded.problem = LoadProblem::cut;
  return loaded;
}

std::string load_problem_message(LoadProblem problem, const std::string& path) {
  switch (problem) {
    case LoadProblem::none:
      return {};
    case LoadProblem::unreadable:
      return "cannot read the input file " + path + "; the run goes on with an empty text";
    case LoadProblem::cut:
      return "the input file " + path + " is longer than 1000 bytes; only its first 1000 bytes were read";
  }
  return {};
}

}  // namespace annotate
