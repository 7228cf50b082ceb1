// Text primitives: replace-all, substring search, copy into a buffer, the
// digits of a query key, the span splicer of the annotation merge and the
// UTF-8 check of a text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate {

// The position of the first occurrence of `pattern` in `text`; an empty
// pattern is found at 0.
std::optional<int> search_substring(TextView text, std::string_view pattern);

// Replaces occurrences of `old_text` by `new_text` until none is left. Every
// search starts again where an occurrence could first begin after the last
// replacement (an earlier one would have been found before), so replacements
// cascade exactly as if each search began at the start of the text: a run of
// k "/" replaced "//" -> "~/" gives k - 1 "~" and one "/"; a run of 25 "$"
// replaced 11 -> 10 gives 10. The text grows or shrinks as needed. When
// `new_text` holds `old_text` the cascade would never end: each occurrence of
// the original text is then replaced once, left to right.
Text& replace_all_in_place(Text& s, std::string_view old_text, std::string_view new_text);

// The same replacements on a copy; `data` is not changed.
Text replace_all_in_copy(TextView data, std::string_view old_text, std::string_view new_text);

// The bytes of a growable string as a text of their own, however long.
Text copy_string_to_buffer(std::string_view s);

// The 30 digits of a query key: A[i], B[i] and C[i], ten digits each (a number
// below 1,000,000,000 is written with leading zeros so that the next one
// keeps its place).
using QueryDigits = std::array<char, 30>;
QueryDigits three_number_digits(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                                std::span<const std::uint32_t> c, std::size_t i);

// The same digits as a string.
std::string format_three_numbers(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                                 std::span<const std::uint32_t> c, std::size_t i);

// Merges the words of `str` with everything else of `src`: byte t is str[t]
// before the first "/" (t < P[0]) and inside a word (P[j] - Q[j] <= t < P[j]
// for j >= 1), src[t] elsewhere. P are the "/" positions of str, Q the lengths
// of the words that end at them. The result is as long as the shorter of the
// two texts, and only bytes inside both are read: a span that reaches outside
// them gives only its bytes inside, a span of no or negative length gives
// nothing.
Text splice_by_spans(TextView str, TextView src, std::span<const int> p, std::span<const int> q);

// Whether `text` is well-formed UTF-8: every character in its shortest form,
// no surrogate (U+D800 to U+DFFF), nothing above U+10FFFF. With
// `may_end_cut`, the text may end inside a character whose bytes so far are
// well-formed, as a text cut at a byte count may.
bool is_utf8(TextView text, bool may_end_cut);

}  // namespace annotate
