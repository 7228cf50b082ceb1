// Indexes of a constant table by a small key, made when the program is
// compiled, so that a lookup is one read instead of a search of the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace annotate {

// The largest key of any row (0 when every key is negative).
template <class Table, class Key>
constexpr std::size_t largest_key(const Table& rows, Key key) {
  long largest = 0;
  for (const auto& row : rows) {
    const long k = key(row);
    largest = k > largest ? k : largest;
  }
  return static_cast<std::size_t>(largest);
}

// Per key from 0 to Keys - 1, the index of the first row whose key it is, or
// -1 when no row has it. Rows with a key outside that range are in no place.
template <std::size_t Keys, class Table, class Key>
constexpr std::array<std::int16_t, Keys> first_rows_by_key(const Table& rows, Key key) {
  static_assert(Keys > 0);
  std::array<std::int16_t, Keys> by_key{};
  by_key.fill(-1);
  std::int16_t r = 0;
  for (const auto& row : rows) {
    const long k = key(row);
    if (k >= 0 && static_cast<std::size_t>(k) < Keys && by_key[static_cast<std::size_t>(k)] < 0) {
      by_key[static_cast<std::size_t>(k)] = r;
    }
    ++r;
  }
  return by_key;
}

}  // namespace annotate
