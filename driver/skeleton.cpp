/*
 * Builds two widened copies of the marked string: one straight from it, the other after its words
 * are blanked. Word spans are offsets into the marked string, so they serve the blanking but fit
 * neither copy. Each copy gets its own "/" list, taken after its last edit, because inserting or
 * removing bytes moves the positions behind them.
 */
#include "driver/skeleton.h"

#include <algorithm>

#include "core/strings.h"
#include "finders/punctuation/word_blanking.h"
#include "finders/tokens/gaps.h"

namespace annotate {
namespace {

// Only ASCII letters and digits count, so a "$", a line end or a byte of a multibyte character
// ends the tag.
bool is_tag_byte(Byte b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'); }

// The first byte after the tag that follows the "/" at `slash`.
int tag_end(TextView text, int slash) {
  int i = slash + 1;
  while (i < length_of(text) && is_tag_byte(text[static_cast<std::size_t>(i)])) ++i;
  return i;
}

}  // namespace

// The text is copied a stretch at a time into room made once for the most it
// can grow to, and then cut to what was written.
Text insert_slot_fill(TextView text, std::span<const int> slashes) {
  Text out(text.size() + kSlotFill.size() * slashes.size());
  auto write = out.begin();
  std::size_t from = 0;
  for (int slash : slashes) {
    // Skipping a position outside the text or before `from` keeps the copy moving forward: a
    // repeated 1 meets `from` at 2 and adds no second fill.
    if (slash < 0 || static_cast<std::size_t>(slash) >= text.size() || static_cast<std::size_t>(slash) < from) {
      continue;
    }
    const auto upto = static_cast<std::size_t>(slash) + 1;
    write = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(upto),
                      write);
    write = std::copy(kSlotFill.begin(), kSlotFill.end(), write);
    from = upto;
  }
  write = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), write);
  out.erase(write, out.end());
  return out;
}

WordSpans word_spans(TextView text, std::span<const int> dollars, std::span<const int> slashes) {
  WordSpans spans;
  spans.start.reserve(slashes.size());
  spans.length.reserve(slashes.size());
  std::size_t next_dollar = 0;  // first "$" not before the current "/"
  for (std::size_t k = 0; k < slashes.size(); ++k) {
    const int slash = slashes[k];
    while (next_dollar < dollars.size() && dollars[next_dollar] < slash) ++next_dollar;
    const bool has_dollar = next_dollar > 0;
    const int dollar = has_dollar ? dollars[next_dollar - 1] : -1;
    int start;
    if (k == 0) {
      start = has_dollar ? dollar : -1;
    } else {
      const int previous_tag_end = tag_end(text, slashes[k - 1]);
      // In "$ab/n", a line end, then "c/v", the second "/" is at 7 and the first tag ends at 5.
      // The "$" at 0 is older than that, so start is 4 and the length 2, line end included. The
      // min keeps the length from going below 0 when a position repeats.
      start = has_dollar && dollar >= previous_tag_end ? dollar : std::min(previous_tag_end, slash) - 1;
    }
    if (start < 0) {
      // A first word with no "$" before it: every byte before the "/".
      spans.start.push_back(0);
      spans.length.push_back(slash);
    } else {
      spans.start.push_back(start);
      spans.length.push_back(slash - start - 1);
    }
  }
  return spans;
}

TagSkeleton build_tag_skeleton(TextView marked, std::span<const int> p1, std::span<const int> dollar_pos) {
  TagSkeleton s;
  s.expanded = insert_slot_fill(marked, p1);
  s.expanded_slash_pos = find_slash_for_expansion(s.expanded);

  WordSpans spans = word_spans(marked, dollar_pos, p1);
  s.word_start = std::move(spans.start);
  s.word_len = std::move(spans.length);

  // Blanking comes before the edits below, since the spans and both lists hold offsets into
  // `marked`.
  Text cleaned = blank_word_ranges(marked, s.word_start, s.word_len, dollar_pos, p1);
  replace_all_in_place(cleaned, "?$", "");
  // Each "?$" removed moves what follows two bytes left, so the "/" list is found afresh instead
  // of reusing `p1`.
  s.skeleton = insert_slot_fill(cleaned, find_slash_for_expansion(cleaned));
  replace_all_in_place(s.skeleton, " ", "");
  s.slash_pos = find_slash_for_tokens(s.skeleton);
  return s;
}

}  // namespace annotate
