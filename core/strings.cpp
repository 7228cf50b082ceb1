#include "core/strings.h"

#include <algorithm>
#include <cstdio>

namespace annotate {
namespace {

// First occurrence of `pattern` in `text` at or after `from`.
std::optional<int> search_from(TextView text, std::string_view pattern, std::size_t from) {
  if (pattern.empty()) return from <= text.size() ? std::optional<int>(static_cast<int>(from)) : std::nullopt;
  const std::string_view hay = as_chars(text);
  const std::size_t at = hay.find(pattern, from);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

}  // namespace

std::optional<int> search_substring(TextView text, std::string_view pattern) {
  return search_from(text, pattern, 0);
}

Text& replace_all_in_place(Text& s, std::string_view old_text, std::string_view new_text) {
  if (old_text.empty()) return s;
  const bool cascades = new_text.find(old_text) == std::string_view::npos;
  std::size_t from = 0;
  while (auto found = search_from(s, old_text, from)) {
    const auto at = static_cast<std::size_t>(*found);
    const auto where = s.begin() + static_cast<std::ptrdiff_t>(at);
    s.erase(where, where + static_cast<std::ptrdiff_t>(old_text.size()));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), new_text.begin(), new_text.end());
    // An occurrence that the replacement made must overlap the new bytes, so
    // it cannot begin before at - (old length - 1).
    from = cascades ? (at + 1 >= old_text.size() ? at + 1 - old_text.size() : 0) : at + new_text.size();
  }
  return s;
}

Text replace_all_in_copy(TextView data, std::string_view old_text, std::string_view new_text) {
  Text copy(data.begin(), data.end());
  replace_all_in_place(copy, old_text, new_text);
  return copy;
}

Text copy_string_to_buffer(std::string_view s) { return to_text(s); }

std::string format_three_numbers(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                                 std::span<const std::uint32_t> c, std::size_t i) {
  std::string digits;
  for (auto list : {a, b, c}) {
    char ten[16];
    const unsigned long value = value_or_zero(list, i);
    std::snprintf(ten, sizeof ten, "%010lu", value);
    digits += ten;
  }
  return digits;
}

Text splice_by_spans(TextView str, TextView src, std::span<const int> p, std::span<const int> q) {
  const std::size_t len = std::min(str.size(), src.size());
  Text out(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(len));
  // Bounds are worked out in 64 bits: a start P[j] - Q[j] made of extreme
  // values must not overflow, and only the bytes inside both texts are read.
  const auto take = [&](std::int64_t from, std::int64_t to) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, static_cast<std::int64_t>(len));
    for (std::int64_t t = from; t < to; ++t) out[static_cast<std::size_t>(t)] = str[static_cast<std::size_t>(t)];
  };
  const std::size_t m = std::min(p.size(), q.size());
  if (m == 0) return out;
  take(0, p[0]);
  for (std::size_t j = 1; j < m; ++j) {
    if (q[j] > 0) take(std::int64_t{p[j]} - q[j], p[j]);
  }
  return out;
}

}  // namespace annotate
