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

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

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
  const ByteClass* elements = nullptr;
  const Alternative* alternatives = nullptr;
  int alternative_count = 0;
  int shift = 0;
  const ByteClass* first = nullptr;  // every byte an alternative can begin with
  int anchor_byte = -1;              // a byte every alternative holds at anchor_offset, else -1
  int anchor_offset = 0;
  // Whether the anchor byte stands every few bytes in the texts the finders
  // scan ("/", "$", "@"): it is looked for eight bytes at a time, a rarer one
  // is jumped to by memchr.
  bool anchor_dense = false;
  // The bytes every alternative holds at the first eight offsets, as a word of
  // the text from j reads them (see word_at): a test holds at j only if
  // (word & fixed_mask) == fixed_key.
  std::uint64_t fixed_key = 0;
  std::uint64_t fixed_mask = 0;
  // Whether that comparison is the whole test: one alternative of at most
  // eight single bytes and no window.
  bool fixed_decides = false;
};

template <std::size_t Alts, std::size_t Elems>
struct Pattern {
  std::array<ByteClass, Elems> elements{};
  std::array<Alternative, Alts> alternatives{};
  ByteClass first{};
  // A byte that every alternative holds at one offset of its head, if any:
  // the scan tries only the offsets where it stands, read eight bytes at a
  // time for a dense byte and jumped to by memchr for a rarer one.
  int anchor_byte = -1;
  int anchor_offset = 0;
  bool anchor_dense = false;
  int shift = 0;
  // The bytes fixed in every alternative among the first eight (PatternView).
  std::uint64_t fixed_key = 0;
  std::uint64_t fixed_mask = 0;
  bool fixed_decides = false;

  constexpr PatternView view() const {
    return {elements.data(), alternatives.data(), static_cast<int>(Alts), shift,         &first, anchor_byte,
            anchor_offset,   anchor_dense,        fixed_key,                     fixed_mask, fixed_decides};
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

// How often a byte stands in the texts the finders scan, roughly: the "@" of
// the skeleton, the "$" separators and the "/" of every token are everywhere,
// the letters of the commonest tags often; anything else is rare.
constexpr int commonness(Byte b) {
  switch (b) {
    case '@': return 4;
    case '$': return 3;
    case '/': return 2;
    case 'n': case 'v': case 'w': return 1;
    default: return 0;
  }
}

// From this commonness on a byte stands every few bytes.
constexpr int kDense = 2;

// The byte that one offset of the head holds in every alternative, or -1.
template <std::size_t Alts, std::size_t Elems>
constexpr int fixed_byte_at(const Pattern<Alts, Elems>& p, int offset) {
  ByteClass all;
  for (const Alternative& alt : p.alternatives) all.add_all(p.elements[alt.begin + static_cast<std::size_t>(offset)]);
  if (all.size() != 1) return -1;
  for (int b = 0; b < 256; ++b) {
    if (all.has(static_cast<Byte>(b))) return b;
  }
  return -1;
}

// Of the offsets that hold one byte in every alternative, the one whose byte
// is least common (the first of equals).
template <std::size_t Alts, std::size_t Elems>
constexpr void choose_anchor(Pattern<Alts, Elems>& p) {
  int shortest = 255;
  for (const Alternative& alt : p.alternatives) shortest = alt.head < shortest ? alt.head : shortest;
  for (int offset = 0; offset < shortest; ++offset) {
    const int b = fixed_byte_at(p, offset);
    if (b < 0) continue;
    if (p.anchor_byte < 0 || commonness(static_cast<Byte>(b)) < commonness(static_cast<Byte>(p.anchor_byte))) {
      p.anchor_byte = b;
      p.anchor_offset = offset;
    }
  }
  p.anchor_dense = p.anchor_byte >= 0 && commonness(static_cast<Byte>(p.anchor_byte)) >= kDense;
}

// The bytes fixed in every alternative at the offsets a word of the text
// covers (the byte at offset i in bits 8i to 8i + 7), and whether they are the
// whole test.
template <std::size_t Alts, std::size_t Elems>
constexpr void choose_fixed_bytes(Pattern<Alts, Elems>& p) {
  int shortest = 255;
  for (const Alternative& alt : p.alternatives) shortest = alt.head < shortest ? alt.head : shortest;
  const int covered = shortest < 8 ? shortest : 8;
  for (int offset = 0; offset < covered; ++offset) {
    const int b = fixed_byte_at(p, offset);
    if (b < 0) continue;
    p.fixed_key |= std::uint64_t(b) << (8 * offset);
    p.fixed_mask |= std::uint64_t{0xFF} << (8 * offset);
  }
  const Alternative& only = p.alternatives[0];
  const std::uint64_t whole_head = only.head >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * only.head)) - 1;
  p.fixed_decides = Alts == 1 && only.window_hi == 0 && only.head <= 8 && p.fixed_mask == whole_head;
}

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
  choose_anchor(p);
  choose_fixed_bytes(p);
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

namespace detail {

// Compares `count` elements from `elements` with the text from offset `at`
// (0 or more); false as soon as one differs or the text ends.
inline bool run_matches(const ByteClass* elements, int count, const Byte* text, int len, int at) {
  if (count > len - at) return false;
  for (int i = 0; i < count; ++i) {
    if (!elements[i].has(text[at + i])) return false;
  }
  return true;
}

inline bool alternative_matches(const PatternView& pattern, const Alternative& alt, const Byte* text, int len,
                                int j) {
  const ByteClass* head = pattern.elements + alt.begin;
  if (!run_matches(head, alt.head, text, len, j)) return false;
  if (alt.window_hi == 0) return true;
  const ByteClass* tail = head + alt.head;
  for (int k = alt.window_lo; k <= alt.window_hi; ++k) {
    if (run_matches(tail, alt.tail, text, len, j + k)) return true;
  }
  return false;
}

// Whether the test holds at offset j of the `len` bytes at `text`.
inline bool holds_at(const PatternView& pattern, const Byte* text, int len, int j) {
  for (int a = 0; a < pattern.alternative_count; ++a) {
    if (alternative_matches(pattern, pattern.alternatives[a], text, len, j)) return true;
  }
  return false;
}

// Eight bytes from `at`, the first in the lowest bits, whatever the machine's
// byte order.
inline std::uint64_t load_word(const Byte* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t little = 0;
    for (int i = 0; i < 8; ++i) little |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
    word = little;
  }
  return word;
}

// The bytes of the text from offset j as load_word orders them; the places at
// or past the text's end hold 0, which no fixed byte is.
inline std::uint64_t word_at(const Byte* text, int len, int j) {
  if (len - j >= 8) return load_word(text + j);
  std::uint64_t word = 0;
  for (int i = 0; i < len - j; ++i) word |= std::uint64_t{text[j + i]} << (8 * i);
  return word;
}

// The high bit of every byte of `word` that equals b, and no other bit.
inline std::uint64_t bytes_equal(std::uint64_t word, Byte b) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t diff = word ^ (0x0101010101010101ull * b);
  // A byte's low seven bits plus 0x7F carry into its high bit unless they are
  // all 0, and never into the next byte.
  return ~(((diff & kLow7) + kLow7) | diff | kLow7);
}

// Calls visit(i) for every offset i from `from` up to len whose byte is b, in
// increasing order, looking at eight bytes together: for a byte that stands
// every few bytes.
template <class Visit>
void for_each_dense_byte(const Byte* text, int len, int from, Byte b, Visit&& visit) {
  int at = from;
  for (; len - at >= 8; at += 8) {
    for (std::uint64_t hits = bytes_equal(load_word(text + at), b); hits != 0; hits &= hits - 1) {
      visit(at + std::countr_zero(hits) / 8);
    }
  }
  for (; at < len; ++at) {
    if (text[at] == b) visit(at);
  }
}

// The same, jumping from one offset to the next by memchr: for a rarer byte.
template <class Visit>
void for_each_sparse_byte(const Byte* text, int len, int from, Byte b, Visit&& visit) {
  // An empty text may have no bytes at all (a null pointer): nothing is
  // computed from it before the offset is known to lie inside.
  if (from >= len) return;
  const Byte* at = text + from;
  const Byte* const end = text + len;
  while (at < end) {
    at = static_cast<const Byte*>(std::memchr(at, b, static_cast<std::size_t>(end - at)));
    if (at == nullptr) return;
    visit(static_cast<int>(at - text));
    ++at;
  }
}

// Calls visit(i) for every offset i at which the pattern's anchor byte stands,
// from the anchor's own offset on, in increasing order.
template <class Visit>
void for_each_anchor(const PatternView& pattern, const Byte* text, int len, Visit&& visit) {
  const Byte anchor = static_cast<Byte>(pattern.anchor_byte);
  if (pattern.anchor_dense) {
    for_each_dense_byte(text, len, pattern.anchor_offset, anchor, visit);
  } else {
    for_each_sparse_byte(text, len, pattern.anchor_offset, anchor, visit);
  }
}

// holds_at, first ruling out offsets whose word lacks the pattern's fixed
// bytes; `word` is word_at(text, len, j).
inline bool holds_with_word(const PatternView& pattern, const Byte* text, int len, int j, std::uint64_t word) {
  if ((word & pattern.fixed_mask) != pattern.fixed_key) return false;
  return pattern.fixed_decides || holds_at(pattern, text, len, j);
}

}  // namespace detail

// How many bytes from j the test at offset j reads at most: its head, or its
// window's far end and the tail after it.
constexpr int bytes_read(const PatternView& pattern) {
  int reads = 0;
  for (int a = 0; a < pattern.alternative_count; ++a) {
    const Alternative& alt = pattern.alternatives[a];
    const int alt_reads = alt.window_hi > 0 ? std::max<int>(alt.head, alt.window_hi + alt.tail) : alt.head;
    reads = std::max(reads, alt_reads);
  }
  return reads;
}

// Whether the test holds at offset j of text (0 <= j < text's length).
inline bool matches_at(const PatternView& pattern, TextView text, int j) {
  return detail::holds_at(pattern, text.data(), length_of(text), j);
}

// The engine: every offset, in increasing order; on_match receives j + shift.
template <class OnMatch>
void scan(const PatternView& pattern, TextView text, OnMatch&& on_match) {
  const int len = length_of(text);
  const Byte* const begin = text.data();
  if (pattern.anchor_byte >= 0) {
    // Most tests hold one byte at a fixed offset ("w", "/", "$", a letter):
    // only the offsets where it stands can match. They come in increasing
    // order, as the offsets j before them.
    if (pattern.fixed_decides && pattern.fixed_mask == 0xFF) {
      // A test of one byte ("/", "$"): it holds wherever its byte stands.
      detail::for_each_anchor(pattern, begin, len, [&](int j) { on_match(j + pattern.shift); });
      return;
    }
    detail::for_each_anchor(pattern, begin, len, [&](int at) {
      const int j = at - pattern.anchor_offset;
      if (detail::holds_with_word(pattern, begin, len, j, detail::word_at(begin, len, j))) {
        on_match(j + pattern.shift);
      }
    });
    return;
  }
  const ByteClass first = *pattern.first;
  for (int j = 0; j < len; ++j) {
    if (first.has(begin[j]) && detail::holds_at(pattern, begin, len, j)) on_match(j + pattern.shift);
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

// A row set made when the program is compiled: the rows (compiled patterns,
// `finder_patterns::find_x.view()`) and their index are constants, so a
// one-shot run builds nothing. Made by `index_rows`; its pass, find_all_rows,
// tests at each offset only the rows that can hold the byte there first and
// the byte after it second, and of those first the fixed bytes
// (PatternView::fixed_key): out[i] receives the list find_all gives for row i.
//
// The index is two tables of row masks, `words` 64-bit words per byte (row r
// is bit r % 64 of word r / 64): at_first[b] holds the rows that can begin
// with byte b, at_second[c] the rows that can hold byte c second, where every
// row with a one-byte alternative holds every byte, and the 257th mask stands
// for the place past the text's last byte, which only such rows accept.
struct RowIndexView {
  std::span<const PatternView> rows;
  std::size_t words = 0;
  const std::uint64_t* at_first = nullptr;   // 256 masks
  const std::uint64_t* at_second = nullptr;  // 257 masks
  ByteClass starters{};                      // the bytes some row begins with
};

void find_all_rows(const RowIndexView& set, TextView text, std::span<Positions> out);

// The number of 64-bit words of a row mask over `rows` rows.
constexpr std::size_t mask_words(std::size_t rows) { return (rows + 63) / 64; }

template <std::size_t Rows>
struct StaticRowSet {
  static constexpr std::size_t kWords = mask_words(Rows);

  std::array<PatternView, Rows> rows{};
  std::array<std::uint64_t, 256 * kWords> at_first{};
  std::array<std::uint64_t, 257 * kWords> at_second{};
  ByteClass starters{};

  static constexpr std::size_t size() { return Rows; }
  constexpr RowIndexView view() const { return {rows, kWords, at_first.data(), at_second.data(), starters}; }
  // Fills out[i] with the ascending positions of row i (out holds one list
  // per row); the lists are replaced.
  void find_all(TextView text, std::span<Positions, Rows> out) const { find_all_rows(view(), text, out); }
};

namespace detail {

// Every byte an alternative of the row can hold at its second place, and
// whether an alternative has one byte before its window or end (so that any
// byte, or none, may follow its first).
struct SecondBytes {
  ByteClass bytes;
  bool any = false;
};

constexpr SecondBytes second_bytes(const PatternView& row) {
  SecondBytes second;
  for (int a = 0; a < row.alternative_count; ++a) {
    const Alternative& alt = row.alternatives[a];
    if (alt.head < 2) {
      second.any = true;
    } else {
      second.bytes.add_all(row.elements[alt.begin + 1u]);
    }
  }
  return second;
}

// Fills the row masks of `rows` (index_rows, RowSet): at_first and at_second
// zeroed, `words` words per mask.
constexpr void fill_row_masks(std::span<const PatternView> rows, std::size_t words, std::uint64_t* at_first,
                              std::uint64_t* at_second, ByteClass& starters) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t word = r / 64;
    const std::uint64_t bit = std::uint64_t{1} << (r % 64);
    const ByteClass first = *rows[r].first;
    const SecondBytes second = second_bytes(rows[r]);
    for (int b = 0; b < 256; ++b) {
      if (first.has(static_cast<Byte>(b))) at_first[static_cast<std::size_t>(b) * words + word] |= bit;
      if (second.any || second.bytes.has(static_cast<Byte>(b))) at_second[static_cast<std::size_t>(b) * words + word] |= bit;
    }
    if (second.any) at_second[256 * words + word] |= bit;
    starters.add_all(first);
  }
}

}  // namespace detail

// The set of `rows` with its index.
template <std::size_t Rows>
consteval StaticRowSet<Rows> index_rows(const std::array<PatternView, Rows>& rows) {
  StaticRowSet<Rows> set{};
  set.rows = rows;
  detail::fill_row_masks(set.rows, StaticRowSet<Rows>::kWords, set.at_first.data(), set.at_second.data(),
                         set.starters);
  return set;
}

// A row set made at run time, for rows that are known only then (every row of
// a table, for the checks and the benchmarks): the same index and the same
// pass as a set made when the program is compiled.
class RowSet {
 public:
  explicit RowSet(std::span<const PatternView> rows);

  std::size_t size() const { return rows_.size(); }
  RowIndexView view() const { return {rows_, mask_words(rows_.size()), at_first_.data(), at_second_.data(), starters_}; }

  // Fills out[i] with the ascending positions of row i, for every row that
  // out has a list for; those lists are replaced and keep their storage.
  void find_all(TextView text, std::span<Positions> out) const { find_all_rows(view(), text, out); }
  // The same, as new lists.
  std::vector<Positions> find_all(TextView text) const;

 private:
  std::vector<PatternView> rows_;
  std::vector<std::uint64_t> at_first_;
  std::vector<std::uint64_t> at_second_;
  ByteClass starters_;
};

// Of a step's table of named rows (each with a `name` and a compiled
// `pattern`), the rows whose finder the step reads (`reads(name)`), in table
// order, chosen when the program is compiled; and their patterns, from which
// `index_rows` makes the step's one-pass set.
template <const auto& kRows, bool (*reads)(std::string_view)>
consteval auto rows_read() {
  constexpr std::size_t n = [] {
    std::size_t count = 0;
    for (const auto& row : kRows) count += reads(row.name) ? 1 : 0;
    return count;
  }();
  std::array<std::remove_cvref_t<decltype(kRows[0])>, n> rows{};
  std::size_t i = 0;
  for (const auto& row : kRows) {
    if (reads(row.name)) rows[i++] = row;
  }
  return rows;
}

template <class Row, std::size_t N>
consteval std::array<PatternView, N> patterns_of(const std::array<Row, N>& rows) {
  std::array<PatternView, N> patterns{};
  for (std::size_t r = 0; r < N; ++r) patterns[r] = rows[r].pattern;
  return patterns;
}

// A finder pair as data, for checks that run over every table.
struct FinderEntry {
  const char* find_name;
  const char* count_name;  // nullptr for a find without a count twin
  Positions (*find)(TextView);
  int (*count)(TextView);
  // The row's pattern as written, and its compiled test; none (no
  // alternatives, elements null) for an alias row and a finder written by hand.
  RowPattern pattern = {};
  PatternView compiled{};
  // An alias row: the find name of the pair whose test it has.
  const char* alias_of = nullptr;
};

}  // namespace annotate::scan
