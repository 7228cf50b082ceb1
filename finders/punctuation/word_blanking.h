// Word blanking: the working string with the bytes of every word replaced by
// blanks (0x20), for the tag skeleton.
#pragma once

#include <span>

#include "core/text.h"

namespace annotate {

// Returns a copy of `text` of its length in which every word is blanks; every
// "/", tag (nesting marks included), separator and gap marker, whatever stands
// before the first word and whatever follows the last, is copied unchanged.
//
// The words are given by token, one entry per "/": `word_starts` holds the
// "$" right before each word (0 for a first word that no "$" precedes) and
// `word_lengths` each word's byte count. `dollars` and `slashes` are the "$"
// and "/" positions of the text; their first entries tell how the text
// begins:
//   - with a separator (its first "$" stands before its first "/"): word k is
//     the word_lengths[k] bytes after word_starts[k];
//   - with a word (also when it holds no "$"): the first word is the
//     word_lengths[0] bytes from offset 0, word k the word_lengths[k] bytes
//     before slashes[k]; the word starts are not read.
// A text without "/" has no words and comes back unchanged. Each word's range
// is clamped to the text, so spans that overlap or run out of order (a "/"
// inside a word, as in "1/2/m") blank no byte outside the text, and a negative
// length blanks nothing.
Text blank_word_ranges(TextView text, std::span<const int> word_starts, std::span<const int> word_lengths,
                       std::span<const int> dollars, std::span<const int> slashes);

}  // namespace annotate
