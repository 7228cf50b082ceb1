// A second matcher of the finders' pattern language (core/scan.h), written
// plainly to hold the scan engine against: it reads a row's pattern texts
// with a parser of its own and tries every offset, every alternative and, in
// a window, every distance, byte by byte, with no shortcut.
#pragma once

#include <bitset>
#include <span>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace annotate::test_support {

// The bytes one element of a pattern accepts.
using ByteSet = std::bitset<256>;

struct ReferenceAlternative {
  std::vector<ByteSet> head;  // compared from the offset j
  bool has_window = false;
  int window_lo = 0;
  int window_hi = 0;
  std::vector<ByteSet> tail;  // compared from j + K, for some K in [window_lo, window_hi]
};

struct ReferencePattern {
  int shift = 0;
  std::vector<ReferenceAlternative> alternatives;
};

// Reads one alternative: literal bytes, sets "[..]" of bytes and ranges,
// "\" before a byte taken literally, at most one window "<lo-hi>" with bytes
// on both sides. Throws std::invalid_argument on anything else.
ReferenceAlternative read_reference_alternative(std::string_view text);

ReferencePattern read_reference_pattern(int shift, std::span<const std::string_view> texts);

// Whether `alternative` matches `text` at offset j; no byte at or past the
// text's end is ever taken.
bool reference_matches_at(const ReferenceAlternative& alternative, TextView text, int j);

// j + shift for every offset j of the text, in order, at which some
// alternative matches.
Positions reference_find(const ReferencePattern& pattern, TextView text);

}  // namespace annotate::test_support
