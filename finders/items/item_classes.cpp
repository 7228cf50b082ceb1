/*
 * Builds the fixed table of eighteen enumeration item classes and looks a class up by its number.
 * Constant byte arrays hold the tested bytes; build() joins each with its tags, its runs of "$"
 * and a finder table from items.cpp, and make_class splits that table into the aggregate and the
 * one-item pairs. item_classes() builds the array on its first call and keeps it, and item_class()
 * searches it. The entries hold views into the byte arrays and the finder tables, so both must
 * live as long as the program.
 */
#include "finders/items/item_classes.h"

#include <array>
#include <cstdlib>

#include "finders/items/items.h"

namespace annotate {
namespace {

// N consecutive bytes from `first`: item n gets first + n - 1, so byte_range<10>(0xD9) ends at
// 0xE2. The last value must not pass 0xFF, or the cast wraps it.
template <int N>
constexpr std::array<Byte, N> byte_range(int first) {
  std::array<Byte, N> bytes{};
  for (int i = 0; i < N; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<Byte>(first + i);
  return bytes;
}

// The six symbol ranges share no byte: 0xA1-0xAA, 0xB1-0xC4, 0xC5-0xD8, 0xD9-0xE2, 0xE5-0xEE and
// 0xF1-0xFC. The trail byte therefore settles which of the classes tagged m an item belongs to
// within one form.
constexpr auto kCircled = byte_range<10>(0xD9);     // ① .. ⑩
constexpr auto kNumdot = byte_range<20>(0xB1);      // ⒈ .. ⒛
constexpr auto kParen = byte_range<20>(0xC5);       // ⑴ .. ⒇
constexpr auto kParencn = byte_range<10>(0xE5);     // ㈠ .. ㈩
constexpr auto kRoman = byte_range<12>(0xF1);       // Ⅰ .. Ⅻ
constexpr auto kSmallroman = byte_range<10>(0xA1);  // ⅰ .. ⅹ
constexpr auto kLower = byte_range<26>('a');
constexpr auto kUpper = byte_range<26>('A');
// The stem list as it stands: entry 2 is 0xD1 and entry 10 repeats entry 3.
constexpr std::array<Byte, 14> kStem = {0xD7, 0xD1, 0xFB, 0xA1, 0xEC, 0xBA, 0xFD,
                                        0xC1, 0xC9, 0xFB, 0xEA, 0xCF, 0xE7, 0xA5};

// A table's rows: the aggregate, then the one-item pairs.
ItemClass make_class(int number, ItemForm form, std::string_view word, bool two_byte,
                     std::span<const Byte> bytes, std::string_view aggregate_tag, int aggregate_run,
                     std::string_view item_tag, int item_run, std::span<const scan::FinderEntry> rows) {
  // Fields are filled by position, so this order must follow the declaration of ItemClass. `rows`
  // must not be empty, since front() and subspan(1) both need the aggregate row.
  return ItemClass{number, form, word, two_byte, bytes, aggregate_tag, aggregate_run, item_tag, item_run,
                   rows.front(), rows.subspan(1)};
}

std::array<ItemClass, 18> build() {
  using enum ItemForm;
  return {{
      make_class(11, direct, "circled", true, kCircled, "m", 0, "m", 0, circled_direct_finders()),
      make_class(12, direct, "numdot", true, kNumdot, "m", 0, "m", 0, numdot_direct_finders()),
      make_class(13, direct, "paren", true, kParen, "m", 0, "m", 0, paren_direct_finders()),
      make_class(14, direct, "parencn", true, kParencn, "m", 0, "m", 0, parencn_direct_finders()),
      make_class(15, direct, "roman", true, kRoman, "m", 0, "m", 0, roman_direct_finders()),
      make_class(16, direct, "smallroman", true, kSmallroman, "m", 0, "m", 0, smallroman_direct_finders()),
      make_class(30, direct, "stem", true, kStem, "r", 0, "rz", 0, stem_direct_finders()),
      make_class(51, direct, "lower", false, kLower, "x", 0, "x", 0, lower_direct_finders()),
      make_class(52, direct, "upper", false, kUpper, "x", 0, "x", 0, upper_direct_finders()),
      make_class(21, three_space, "circled", true, kCircled, "m", 3, "m", 3, circled_three_space_finders()),
      make_class(22, three_space, "numdot", true, kNumdot, "m", 3, "m", 3, numdot_three_space_finders()),
      make_class(23, three_space, "paren", true, kParen, "m", 3, "m", 3, paren_three_space_finders()),
      make_class(24, three_space, "parencn", true, kParencn, "m", 3, "m", 3, parencn_three_space_finders()),
      make_class(25, three_space, "roman", true, kRoman, "m", 3, "m", 3, roman_three_space_finders()),
      make_class(26, three_space, "smallroman", true, kSmallroman, "m", 3, "m", 3,
                 smallroman_three_space_finders()),
      make_class(40, three_space, "stem", true, kStem, "r", 3, "r", kStemSingleSeparatorRun,
                 stem_three_space_finders()),
      make_class(61, three_space, "lower", false, kLower, "x", 3, "x", 3, lower_three_space_finders()),
      make_class(62, three_space, "upper", false, kUpper, "x", 3, "x", 3, upper_three_space_finders()),
  }};
}

}  // namespace

std::span<const ItemClass> item_classes() {
  static const std::array<ItemClass, 18> classes = build();
  return classes;
}

const ItemClass& item_class(int number) {
  for (const ItemClass& c : item_classes()) {
    // The reference points into the static array and stays valid; item_class(30) stops at the
    // seventh entry.
    if (c.number == number) return c;
  }
  std::abort();  // not a class number: a fault of the caller's table
}

}  // namespace annotate
