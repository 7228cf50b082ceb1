#include "finders/punctuation/word_blanking.h"

#include <algorithm>

namespace annotate {
namespace {

// Blanks the bytes from `from` up to, not including, `to`, as far as they lie
// in the text. The bounds are wide so that no sum of two offsets overflows.
void blank_range(Text& out, long long from, long long to) {
  const long long len = static_cast<long long>(out.size());
  from = std::clamp(from, 0LL, len);
  to = std::clamp(to, 0LL, len);
  for (long long p = from; p < to; ++p) out[static_cast<std::size_t>(p)] = ' ';
}

bool begins_with_separator(std::span<const int> dollars, std::span<const int> slashes) {
  return !dollars.empty() && dollars.front() < slashes.front();
}

// Word k is the bytes after the "$" at word_starts[k].
void blank_words_after_dollars(Text& out, std::span<const int> word_starts, std::span<const int> word_lengths,
                               std::size_t words) {
  for (std::size_t k = 0; k < words; ++k) {
    const long long from = static_cast<long long>(word_starts[k]) + 1;
    blank_range(out, from, from + word_lengths[k]);
  }
}

// The first word from offset 0, word k the bytes right before slashes[k].
void blank_words_before_slashes(Text& out, std::span<const int> word_lengths, std::span<const int> slashes,
                                std::size_t words) {
  if (words == 0) return;
  blank_range(out, 0, word_lengths[0]);
  for (std::size_t k = 1; k < words; ++k) {
    const long long slash = slashes[k];
    blank_range(out, slash - word_lengths[k], slash);
  }
}

}  // namespace

Text blank_word_ranges(TextView text, std::span<const int> word_starts, std::span<const int> word_lengths,
                       std::span<const int> dollars, std::span<const int> slashes) {
  Text out(text.begin(), text.end());
  if (slashes.empty()) return out;
  if (begins_with_separator(dollars, slashes)) {
    const std::size_t words = std::min({slashes.size(), word_starts.size(), word_lengths.size()});
    blank_words_after_dollars(out, word_starts, word_lengths, words);
  } else {
    const std::size_t words = std::min(slashes.size(), word_lengths.size());
    blank_words_before_slashes(out, word_lengths, slashes, words);
  }
  return out;
}

}  // namespace annotate
