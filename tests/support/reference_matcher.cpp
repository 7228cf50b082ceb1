/*
 * Turns pattern texts into lists of byte sets, then compares those sets with a text, one byte per
 * set. The parser is a single walk from left to right: its helpers share the index i by reference,
 * and each leaves it just past what it consumed. Matching uses only the parsed form, so a pattern
 * is read once and then tried at many offsets.
 */
#include "tests/support/reference_matcher.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace annotate::test_support {
namespace {

[[noreturn]] void refuse(std::string_view text, const char* why) {
  throw std::invalid_argument(std::string(why) + " in \"" + std::string(text) + "\"");
}

// One byte of a literal or of a set; "\" takes the byte after it as it is.
Byte take_byte(std::string_view text, std::size_t& i) {
  // Needs i inside the text on entry, which the callers check; only the step over the backslash
  // can reach the end here.
  if (text[i] == '\\') {
    ++i;
    if (i == text.size()) refuse(text, "an escape with no byte after it");
  }
  return static_cast<Byte>(text[i++]);
}

// A set from the byte after its "[" up to its "]": single bytes and ranges
// "a-z"; a "-" right before the "]" is a byte of its own.
ByteSet take_set(std::string_view text, std::size_t& i) {
  ByteSet set;
  for (;;) {
    if (i == text.size()) refuse(text, "a set with no ]");
    // Tested before take_byte, so a bare "]" closes the set while "\]" is taken as a member.
    if (text[i] == ']') break;
    const Byte lo = take_byte(text, i);
    Byte hi = lo;
    if (i + 1 < text.size() && text[i] == '-' && text[i + 1] != ']') {
      ++i;
      hi = take_byte(text, i);
    }
    if (hi < lo) refuse(text, "a range that runs backwards");
    // The counter is an int so that a range ending at byte 255 stops; an eight-bit one would wrap
    // to 0 and never pass hi.
    for (int b = lo; b <= hi; ++b) set.set(static_cast<std::size_t>(b));
  }
  ++i;
  if (set.none()) refuse(text, "an empty set");
  return set;
}

int take_number(std::string_view text, std::size_t& i) {
  if (i == text.size() || text[i] < '0' || text[i] > '9') refuse(text, "a window bound that is no number");
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
  return value;
}

void expect_char(std::string_view text, std::size_t& i, char c) {
  if (i == text.size() || text[i] != c) refuse(text, "a window not written <lo-hi>");
  ++i;
}

// Running past the end is a mismatch. An empty list would match at any offset, which is why the
// parser refuses an empty head or tail.
bool run_matches(const std::vector<ByteSet>& elements, TextView text, int from) {
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const std::size_t at = static_cast<std::size_t>(from) + e;
    if (at >= text.size()) return false;
    if (!elements[e].test(text[at])) return false;
  }
  return true;
}

}  // namespace

ReferenceAlternative read_reference_alternative(std::string_view text) {
  ReferenceAlternative alternative;
  // Points to the list being filled: head until a window is read, tail afterwards. "ab<2-4>c"
  // gives two head sets, the bounds 2 and 4, and one tail set.
  std::vector<ByteSet>* elements = &alternative.head;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (alternative.has_window) refuse(text, "a second window");
      ++i;
      alternative.window_lo = take_number(text, i);
      expect_char(text, i, '-');
      alternative.window_hi = take_number(text, i);
      expect_char(text, i, '>');
      alternative.has_window = true;
      elements = &alternative.tail;
    } else if (text[i] == '[') {
      ++i;
      elements->push_back(take_set(text, i));
    } else {
      ByteSet one;
      one.set(take_byte(text, i));
      elements->push_back(one);
    }
  }
  if (alternative.head.empty()) refuse(text, "nothing before the window or an empty alternative");
  if (alternative.has_window && alternative.tail.empty()) refuse(text, "nothing after the window");
  return alternative;
}

ReferencePattern read_reference_pattern(int shift, std::span<const std::string_view> texts) {
  ReferencePattern pattern;
  pattern.shift = shift;
  for (std::string_view text : texts) pattern.alternatives.push_back(read_reference_alternative(text));
  return pattern;
}

bool reference_matches_at(const ReferenceAlternative& alternative, TextView text, int j) {
  if (!run_matches(alternative.head, text, j)) return false;
  if (!alternative.has_window) return true;
  // The distance counts from j, not from the end of the head, so "a<1-1>b" accepts the same bytes
  // as "ab".
  for (int k = alternative.window_lo; k <= alternative.window_hi; ++k) {
    if (run_matches(alternative.tail, text, j + k)) return true;
  }
  return false;
}

Positions reference_find(const ReferencePattern& pattern, TextView text) {
  Positions found;
  for (int j = 0; j < static_cast<int>(text.size()); ++j) {
    bool matched = false;
    // The flag makes an offset count once however many alternatives match there. With a shift of
    // 2, a match at 5 is recorded as 7.
    for (const ReferenceAlternative& alternative : pattern.alternatives) {
      if (reference_matches_at(alternative, text, j)) matched = true;
    }
    if (matched) found.push_back(j + pattern.shift);
  }
  return found;
}

}  // namespace annotate::test_support
