// Byte texts and position lists: the currency of every step.
//
// A text is a GBK byte string held with its length; it carries no terminator
// and is never read past its length. A byte below 0x80 is one ASCII
// character, a byte from 0x81 up begins a two-byte character; all matching is
// byte by byte, without decoding.
#pragma once

#include <cstddef>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace annotate {

using Byte = unsigned char;
using Text = std::vector<Byte>;
using TextView = std::span<const Byte>;

// An ascending list of byte offsets into the text that was scanned; its count
// is its size. An empty list stands for "no list".
using Positions = std::vector<int>;

// The bytes of a char string (a literal in the source, a key, a template).
inline Text to_text(std::string_view s) {
  return Text(reinterpret_cast<const Byte*>(s.data()),
              reinterpret_cast<const Byte*>(s.data()) + s.size());
}

inline TextView as_bytes(std::string_view s) {
  return TextView(reinterpret_cast<const Byte*>(s.data()), s.size());
}

inline std::string_view as_chars(TextView t) {
  return std::string_view(reinterpret_cast<const char*>(t.data()), t.size());
}

inline std::string to_string(TextView t) { return std::string(as_chars(t)); }

// Entry i of a per-token or per-sentence array, or 0 where the array has none.
template <class Values>
std::ranges::range_value_t<Values> value_or_zero(const Values& values, std::size_t i) {
  return i < std::ranges::size(values) ? values[i] : std::ranges::range_value_t<Values>{};
}

// The length of a text as the int that positions are kept in. Texts of the run
// are a few thousand bytes; this is the one place that narrows.
inline int length_of(TextView t) { return static_cast<int>(t.size()); }

}  // namespace annotate
