// Step 6: the expanded text, the word spans and the tag skeleton.
#pragma once

#include <span>

#include "core/text.h"
#include "driver/run.h"

namespace annotate {

// The eight "@" that the expanded text and the tag skeleton carry after
// every "/": a tag of the skeleton begins 9 bytes after its "/".
inline constexpr std::string_view kSlotFill = "@@@@@@@@";

// `text` with the slot fill inserted after each "/" at `slashes`.
Text insert_slot_fill(TextView text, std::span<const int> slashes);

// Per token (per "/" of `slashes`) the position before its word and the
// word's length: the word runs from after the last "$" before the "/", but
// never starts before the end of the previous token's tag (tokens parted by a
// line end or a tab alone); a first word with no "$" before it takes every
// byte before its "/".
struct WordSpans {
  std::vector<int> start;
  std::vector<int> length;
};
WordSpans word_spans(TextView text, std::span<const int> dollars, std::span<const int> slashes);

// Builds the expanded text, the word spans, the blanked and cleaned text and
// the tag skeleton with its "/" list; prints `p1` and the slash check (every
// "/" of the text must reach the skeleton).
void build_tag_skeleton(Run& run);

// The slash check: "oK" when every "/" of the working string reached the tag
// skeleton, else how many did not, then "处错误！".
void print_slash_check(platform::Console& console, int text_slashes, int skeleton_slashes);

}  // namespace annotate
