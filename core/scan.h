// The scan engine behind every finder pair.
//
// A finder pair is two operations with one test over one text: `find_...`
// returns the ascending offsets of all matches, `count_...` their number. The
// test is tried at every offset j from 0 while j is below the text's length,
// so overlapping matches all count; a match records j plus the pair's fixed
// shift, which names the byte the caller needs (the letter after a "/", a
// family letter inside a tag, the first "$" of a gap marker).
//
// A test is a set of alternatives; it holds at j when one alternative matches
// completely. An alternative is written as a small pattern text:
//
//   abc       literal bytes, compared one after another from j
//   [a-z$]    one byte from a set of bytes and ranges ("\xA1-\xAA" too)
//   \[        the next byte literally ("\\[", "\\<", "\\\\")
//   <11-20>   a window: for K = 11, 12, ..., 20 in this order the rest of
//             the alternative is compared from j + K; the first K that fits
//             ends the test. The bytes between the head and j + K are not
//             examined.
//
// Every comparison stops at the first byte that differs and at the end of the
// text, so no test reads past the text, whatever the window.
//
// Patterns are compiled when the program is compiled (`compile`), which also
// rejects what cannot be right: a NUL inside a literal, an empty alternative
// or set, a shift outside an alternative, a letter finder whose shift misses
// its letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "core/text.h"

namespace annotate::scan {

// A set of byte values, one bit each.
struct ByteClass {
  std::uint64_t bits[4] = {0, 0, 0, 0};

  constexpr void add(Byte b) { bits[b >> 6] |= std::uint64_t{1} << (b & 63); }
  constexpr bool has(Byte b) const { return ((bits[b >> 6] >> (b & 63)) & 1u) != 0; }
  constexpr void add_all(const ByteClass& other) {
    for (int i = 0; i < 4; ++i) bits[i] |= other.bits[i];
  }
  constexpr int size() const {
    int n = 0;
    for (int b = 0; b < 256; ++b) n += has(static_cast<Byte>(b)) ? 1 : 0;
    return n;
  }
  constexpr bool is_only(Byte b) const { return size() == 1 && has(b); }
};

// One alternative of a test: `head` elements compared from j; when a window is
// present (`window_hi` > 0), `tail` elements compared from j + K.
struct Alternative {
  std::uint16_t begin = 0;  // first element in the pattern's element pool
  std::uint8_t head = 0;
  std::uint8_t tail = 0;
  std::uint8_t window_lo = 0;
  std::uint8_t window_hi = 0;
};

// What the engine reads of a compiled pattern.
struct PatternView {
  const ByteClass* elements;
  const Alternative* alternatives;
  int alternative_count;
  int shift;
  const ByteClass* first;  // every byte an alternative can begin with
  int first_byte;          // that byte when it is the only one, else -1
};

template <std::size_t Alts, std::size_t Elems>
struct Pattern {
  std::array<ByteClass, Elems> elements{};
  std::array<Alternative, Alts> alternatives{};
  ByteClass first{};
  int first_byte = -1;  // the byte every alternative begins with, if only one
  int shift = 0;

  constexpr PatternView view() const {
    return {elements.data(), alternatives.data(), static_cast<int>(Alts), shift, &first, first_byte};
  }
};

namespace detail {

// A malformed pattern makes its compilation throw, which is not a constant
// expression: the compiler stops at the row that holds it and shows `why`.
constexpr void require(bool ok, const char* why) {
  if (!ok) throw why;
}

constexpr int parse_number(const char* s, std::size_t n, std::size_t& i) {
  require(i < n && s[i] >= '0' && s[i] <= '9', "a window bound must be a number");
  int v = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return v;
}

// Reads one byte of a literal or a set, honouring the escape "\".
constexpr Byte parse_byte(const char* s, std::size_t n, std::size_t& i) {
  if (s[i] == '\\') {
    ++i;
    require(i < n, "an escape must be followed by a byte");
  }
  const Byte b = static_cast<Byte>(s[i++]);
  require(b != 0, "a literal must not hold a NUL byte");
  return b;
}

template <std::size_t Alts, std::size_t Elems>
constexpr void add_alternative(Pattern<Alts, Elems>& p, std::size_t index, std::size_t& pool,
                               const char* s, std::size_t n) {
  Alternative alt;
  alt.begin = static_cast<std::uint16_t>(pool);
  bool in_tail = false;
  std::size_t i = 0;
  while (i < n) {
    if (s[i] == '<') {
      require(!in_tail, "an alternative holds one window at most");
      require(alt.head > 0, "a window must follow at least one byte");
      ++i;
      const int lo = parse_number(s, n, i);
      require(i < n && s[i] == '-', "a window is written <lo-hi>");
      ++i;
      const int hi = parse_number(s, n, i);
      require(i < n && s[i] == '>', "a window is written <lo-hi>");
      ++i;
      require(lo >= alt.head && lo <= hi && hi <= 255, "a window must start after the head");
      alt.window_lo = static_cast<std::uint8_t>(lo);
      alt.window_hi = static_cast<std::uint8_t>(hi);
      in_tail = true;
      continue;
    }
    ByteClass element;
    if (s[i] == '[') {
      ++i;
      while (i < n && s[i] != ']') {
        const Byte lo = parse_byte(s, n, i);
        Byte hi = lo;
        if (i + 1 < n && s[i] == '-' && s[i + 1] != ']') {
          ++i;
          hi = parse_byte(s, n, i);
        }
        require(lo <= hi, "a range must not run backwards");
        for (int b = lo; b <= hi; ++b) element.add(static_cast<Byte>(b));
      }
      require(i < n, "a set must be closed by ]");
      ++i;
      require(element.size() > 0, "a set must not be empty");
    } else {
      element.add(parse_byte(s, n, i));
    }
    p.elements[pool++] = element;
    if (in_tail) {
      ++alt.tail;
    } else {
      ++alt.head;
    }
  }
  require(alt.head > 0, "an alternative must not be empty");
  require(!in_tail || alt.tail > 0, "a window must be followed by bytes to compare");
  p.first.add_all(p.elements[alt.begin]);
  p.alternatives[index] = alt;
}

}  // namespace detail

namespace detail {

template <std::size_t... N>
constexpr auto build(int shift, const char (&... alternatives)[N]) {
  static_assert(sizeof...(N) > 0, "a finder needs at least one alternative");
  Pattern<sizeof...(N), ((N - 1) + ...)> p{};
  p.shift = shift;
  std::size_t pool = 0;
  std::size_t index = 0;
  (add_alternative(p, index++, pool, alternatives, N - 1), ...);
  for (const Alternative& alt : p.alternatives) {
    require(shift >= 0 && shift < alt.head, "the shift must fall inside every alternative");
  }
  if (p.first.size() == 1) {
    for (int b = 0; b < 256; ++b) {
      if (p.first.has(static_cast<Byte>(b))) p.first_byte = b;
    }
  }
  return p;
}

}  // namespace detail

// Compiles the alternatives of one test; `shift` must fall inside the head of
// every alternative.
template <std::size_t... N>
consteval auto compile(int shift, const char (&... alternatives)[N]) {
  return detail::build(shift, alternatives...);
}

// As `compile`, for a finder that locates one letter inside longer tags: the
// shift must land on that letter in every alternative.
template <std::size_t... N>
consteval auto compile_letter(char letter, int shift, const char (&... alternatives)[N]) {
  auto p = detail::build(shift, alternatives...);
  for (const Alternative& alt : p.alternatives) {
    detail::require(p.elements[alt.begin + static_cast<std::size_t>(shift)].is_only(static_cast<Byte>(letter)),
                    "the shift must land on the letter in every alternative");
  }
  return p;
}

// Whether the test holds at offset j of text (0 <= j < text's length).
bool matches_at(const PatternView& pattern, TextView text, int j);

// The engine: every offset, in increasing order; on_match receives j + shift.
template <class OnMatch>
void scan(const PatternView& pattern, TextView text, OnMatch&& on_match) {
  const int len = length_of(text);
  if (pattern.first_byte >= 0) {
    // Most tests begin with one byte ("w", "/", "$", a letter): the offsets
    // where it stands are found by memchr, the others cannot match.
    const Byte* const begin = text.data();
    const Byte* at = begin;
    const Byte* const end = begin + len;
    while (at < end) {
      at = static_cast<const Byte*>(std::memchr(at, pattern.first_byte, static_cast<std::size_t>(end - at)));
      if (at == nullptr) return;
      const int j = static_cast<int>(at - begin);
      if (matches_at(pattern, text, j)) on_match(j + pattern.shift);
      ++at;
    }
    return;
  }
  for (int j = 0; j < len; ++j) {
    if (pattern.first->has(text[static_cast<std::size_t>(j)]) && matches_at(pattern, text, j)) {
      on_match(j + pattern.shift);
    }
  }
}

Positions find_all(const PatternView& pattern, TextView text);
int count_all(const PatternView& pattern, TextView text);

// A row's test as its table writes it: the shift and the pattern text of
// every alternative, for checks that hold the engine against a matcher of
// their own.
struct RowPattern {
  int shift = 0;
  std::span<const std::string_view> alternatives = {};  // empty: no pattern of its own
};

// A finder pair as data, for checks that run over every table.
struct FinderEntry {
  const char* find_name;
  const char* count_name;  // nullptr for a find without a count twin
  Positions (*find)(TextView);
  int (*count)(TextView);
  // The row's pattern; none for an alias row and a finder written by hand.
  RowPattern pattern = {};
  // An alias row: the find name of the pair whose test it has.
  const char* alias_of = nullptr;
};

}  // namespace annotate::scan
