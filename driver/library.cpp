#include "driver/library.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <numeric>

namespace annotate {
namespace {

constexpr LibraryRow kRows[] = {
#define LIBRARY_ROW(number, key, syntax) {number, key, syntax},
#include "driver/library.def"
};

constexpr std::size_t kRowCount = std::size(kRows);

// The row indices ordered by key, rows of one key in their order.
constexpr std::array<std::size_t, kRowCount> rows_by_key() {
  std::array<std::size_t, kRowCount> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    return kRows[a].key < kRows[b].key || (kRows[a].key == kRows[b].key && a < b);
  });
  return order;
}

constexpr std::array<std::size_t, kRowCount> kRowsByKey = rows_by_key();

// Whether the i-th row in key order is the last row of its key.
constexpr bool last_of_its_key(std::size_t i) {
  return i + 1 == kRowCount || kRows[kRowsByKey[i + 1]].key != kRows[kRowsByKey[i]].key;
}

constexpr std::size_t distinct_keys() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kRowCount; ++i) n += last_of_its_key(i) ? 1 : 0;
  return n;
}

constexpr std::size_t kKeyCount = distinct_keys();

// One key of the built-in library and the row whose template it keeps.
struct Entry {
  std::string_view key;
  std::size_t row;
};

// Every distinct key, ascending, with its last row.
constexpr std::array<Entry, kKeyCount> entries() {
  std::array<Entry, kKeyCount> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kRowCount; ++i) {
    if (last_of_its_key(i)) out[n++] = {kRows[kRowsByKey[i]].key, kRowsByKey[i]};
  }
  return out;
}

constexpr std::array<Entry, kKeyCount> kEntries = entries();

// The index of `key` in kEntries, or kKeyCount when it is not there.
std::size_t entry_index(std::string_view key) {
  const auto at = std::lower_bound(kEntries.begin(), kEntries.end(), key,
                                   [](const Entry& e, std::string_view k) { return e.key < k; });
  if (at == kEntries.end() || at->key != key) return kKeyCount;
  return static_cast<std::size_t>(at - kEntries.begin());
}

// The template of entry i as a string, made the first time it is asked for
// and kept for the rest of the process; the lookup hands out its address.
const std::string& held_template(std::size_t i) {
  static std::array<std::string, kKeyCount> held;
  static std::array<std::once_flag, kKeyCount> made;
  std::call_once(made[i], [i] { held[i] = kRows[kEntries[i].row].syntax; });
  return held[i];
}

}  // namespace

std::span<const LibraryRow> library_rows() { return kRows; }

GrammarLibrary GrammarLibrary::built_in() {
  GrammarLibrary library;
  library.holds_built_in_ = true;
  return library;
}

std::string& GrammarLibrary::operator[](std::string_view key) {
  if (const auto found = added_.find(key); found != added_.end()) return found->second;
  const std::string* held = holds_built_in_ ? find(key) : nullptr;
  return added_.emplace(std::string(key), held != nullptr ? *held : std::string()).first->second;
}

const std::string* GrammarLibrary::find(std::string_view key) const {
  if (const auto found = added_.find(key); found != added_.end()) return &found->second;
  if (!holds_built_in_) return nullptr;
  const std::size_t i = entry_index(key);
  return i == kKeyCount ? nullptr : &held_template(i);
}

std::size_t GrammarLibrary::size() const {
  if (!holds_built_in_) return added_.size();
  const auto beyond_table = std::count_if(added_.begin(), added_.end(),
                                          [](const auto& entry) { return entry_index(entry.first) == kKeyCount; });
  return kKeyCount + static_cast<std::size_t>(beyond_table);
}

bool operator==(const GrammarLibrary& a, const GrammarLibrary& b) {
  if (a.size() != b.size()) return false;
  const auto same_in_b = [&](std::string_view key) {
    const std::string* theirs = b.find(key);
    return theirs != nullptr && *theirs == *a.find(key);
  };
  if (a.holds_built_in_ &&
      !std::all_of(kEntries.begin(), kEntries.end(), [&](const Entry& e) { return same_in_b(e.key); })) {
    return false;
  }
  return std::all_of(a.added_.begin(), a.added_.end(), [&](const auto& entry) { return same_in_b(entry.first); });
}

GrammarLibrary build_grammar_library() { return GrammarLibrary::built_in(); }

const std::string* look_up(const GrammarLibrary& library, std::string_view key) { return library.find(key); }

}  // namespace annotate
