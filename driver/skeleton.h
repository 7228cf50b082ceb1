// Step 6: the expanded text, the word spans and the tag skeleton.
#pragma once

#include <span>

#include <string_view>
#include <vector>

#include "core/text.h"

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

// The expanded text (kept for the annotation merge) and its "/" list, the
// word span of every token, and the tag skeleton with its "/" list.
struct TagSkeleton {
  Text expanded;
  Positions expanded_slash_pos;
  std::vector<int> word_start;
  std::vector<int> word_len;
  Text skeleton;
  Positions slash_pos;
};

// Builds the expanded text and the word spans of the marked working string
// from its "/" list `p1` and "$" list, then the blanked and cleaned text and
// the tag skeleton with its "/" list (every "/" of the text must reach it:
// the slash check of the trace).
TagSkeleton build_tag_skeleton(TextView marked, std::span<const int> p1, std::span<const int> dollar_pos);

}  // namespace annotate
