// A whole run in memory on any input bytes, as main makes it: the load step
// (the 1000-byte cut, a zero byte), every step, and the output files' bytes.
// Nothing may crash, read or write outside its data, and for every input
//   - the response file is "1";
//   - the parameter file is token count fields, digits each followed by ",";
//   - the trace is valid UTF-8;
//   - standard error says only what the input calls for: a zero byte at its
//     offset, the cut when the input is longer than 1000 bytes, and at most
//     once, last, that a sentence is too long for its query numbers.
// Run it with -max_len=1100 so that the cut is reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/load.h"
#include "driver/pipeline.h"
#include "driver/sentence_features.h"
#include "platform/console.h"

namespace {

const std::string kPath = "./" + std::string(annotate::kInputName);

void check(bool holds) {
  if (!holds) std::abort();
}

// Digits and "," only, every field nonempty and followed by ",".
bool are_count_fields(std::string_view fields) {
  bool in_field = false;
  for (const char c : fields) {
    if (c >= '0' && c <= '9') {
      in_field = true;
    } else if (c == ',' && in_field) {
      in_field = false;
    } else {
      return false;
    }
  }
  return !in_field;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut at the end.
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned lowest_second = 0x80;
    unsigned highest_second = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lowest_second = 0xA0;
      if (lead == 0xED) highest_second = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lowest_second = 0x90;
      if (lead == 0xF4) highest_second = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      const unsigned low = k == 1 ? lowest_second : 0x80;
      const unsigned high = k == 1 ? highest_second : 0xBF;
      if (next < low || next > high) return false;
    }
    i += length;
  }
  return true;
}

// The messages standard error must give for `input`, in order, without the
// one of a too long sentence (which only the run can tell).
void check_problems(const std::vector<std::string>& problems, const annotate::Text& input) {
  std::size_t next = 0;
  const std::size_t read = std::min(input.size(), annotate::kReadLimit);
  const auto zero = std::find(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(read), annotate::Byte{0});
  if (zero != input.begin() + static_cast<std::ptrdiff_t>(read)) {
    const std::string said = "the input file " + kPath + " holds a zero byte at byte " +
                             std::to_string(zero - input.begin() + 1) + ";";
    check(next < problems.size() && problems[next].starts_with(said));
    ++next;
  }
  if (input.size() > annotate::kReadLimit) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath + " is longer than 1000 bytes; only its first 1000 bytes were read");
    ++next;
  }
  if (next < problems.size() && problems[next] == annotate::kBeyondLimitMessage) ++next;
  check(next == problems.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const annotate::Text input(data, data + size);
  auto console = annotate::platform::Console::in_memory();
  const annotate::InMemoryRun result = annotate::run_in_memory(annotate::input_of_bytes(input), kPath, console);
  console.flush();

  check(!result.input_failed);
  check(result.run.str1.size() <= annotate::kReadLimit);
  check(result.run.files.response == "1");
  check(are_count_fields(result.run.files.str_003));
  check(is_utf8(console.captured()));
  check_problems(result.problems, input);
  return 0;
}
