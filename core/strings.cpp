#include "core/strings.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <vector>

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

// The first occurrence of a non-empty `pattern` in `hay` at or after `from`,
// or npos. A pattern of two bytes is found by looking for its first byte with
// memchr, which passes over the bytes between occurrences many at a time
// where memmem's short-pattern loop takes one byte a step. For longer ones
// the C library's memmem skips ahead far better than a search for the first
// byte when that byte is everywhere (a run of "$" in a text of "$").
std::size_t find_from(std::string_view hay, std::string_view pattern, std::size_t from) {
  // Too short a rest holds no occurrence (and an empty text has no bytes to
  // hand the C library).
  if (from > hay.size() || hay.size() - from < pattern.size()) return std::string_view::npos;
  if (pattern.size() <= 2) {
    // Where an occurrence may begin: up to the last byte but pattern.size() - 1.
    const std::size_t starts_end = hay.size() - pattern.size() + 1;
    for (std::size_t at = from; at < starts_end; ++at) {
      const void* first = ::memchr(hay.data() + at, pattern.front(), starts_end - at);
      if (first == nullptr) return std::string_view::npos;
      at = static_cast<std::size_t>(static_cast<const char*>(first) - hay.data());
      if (hay[at + pattern.size() - 1] == pattern.back()) return at;
    }
    return std::string_view::npos;
  }
  const void* at = ::memmem(hay.data() + from, hay.size() - from, pattern.data(), pattern.size());
  return at == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

}  // namespace

std::optional<int> search_substring(TextView text, std::string_view pattern) {
  return search_from(text, pattern, 0);
}

namespace {

void append(Text& out, TextView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Each occurrence of the text as it was, left to right, replaced once; the
// bytes a replacement puts in are not searched again.
void replace_each_once(const Text& s, std::size_t first, std::string_view old_text, std::string_view new_text,
                       Text& out) {
  const std::string_view hay = as_chars(s);
  std::size_t from = first;
  for (std::size_t at = first; at != std::string_view::npos; at = find_from(hay, old_text, from)) {
    append(out, TextView(s).subspan(from, at - from));
    append(out, as_bytes(new_text));
    from = at + old_text.size();
  }
  append(out, TextView(s).subspan(from));
}

// The cascade in one pass. `out` is the text before the next byte to look at
// and holds no occurrence; the bytes still to look at are those a replacement
// put in (`pending`, last first) and then the rest of `s`. Of the
// occurrences in the whole, the one that begins first is the one that ends
// first, and it ends at the end of `out` as soon as its last byte is moved
// there: so it is replaced before any other, as a search from the start
// would. While the tail of `out` is `s` as it stands, the next occurrence is
// searched for in `s` itself, skipping the bytes between.
void replace_cascading(const Text& s, std::size_t first, std::string_view old_text, std::string_view new_text,
                       Text& out) {
  const std::string_view hay = as_chars(s);
  const std::size_t len = old_text.size();
  const Byte last = static_cast<Byte>(old_text.back());
  std::vector<Byte> pending;
  std::size_t next = first;   // the next byte of s
  std::size_t plain = first;  // how many bytes at the end of out are s's bytes before `next`
  const auto replace_at_end = [&] {
    out.resize(out.size() - len);
    pending.insert(pending.end(), new_text.rbegin(), new_text.rend());
    plain = 0;
  };
  std::size_t at = first;
  while (true) {
    if (pending.empty() && (plain + 1 >= len || plain == out.size())) {
      if (at == std::string_view::npos) {
        const std::size_t back = std::min(plain, len - 1);
        at = find_from(hay, old_text, next - back);
      }
      if (at == std::string_view::npos) {
        append(out, TextView(s).subspan(next));
        return;
      }
      // The occurrence ends after `next`: out's tail holds none.
      append(out, TextView(s).subspan(next, at + len - next));
      next = at + len;
      at = std::string_view::npos;
      replace_at_end();
      continue;
    }
    if (pending.empty() && next == s.size()) return;
    Byte b = 0;
    if (!pending.empty()) {
      b = pending.back();
      pending.pop_back();
      plain = 0;
    } else {
      b = s[next++];
      ++plain;
    }
    out.push_back(b);
    if (b == last && out.size() >= len &&
        std::equal(old_text.begin(), old_text.end(), out.end() - static_cast<std::ptrdiff_t>(len),
                   [](char c, Byte t) { return static_cast<Byte>(c) == t; })) {
      replace_at_end();
    }
  }
}

// A one-byte pattern cannot cascade: no replacement makes a new occurrence of
// it unless it holds the byte, and then each occurrence is replaced once
// anyway. So every occurrence of the text as it is is replaced once, in one
// pass; the three kinds of replacement below each have a pass of their own.

// Every byte is written, the same or the new one: a loop the compiler turns
// into whole-register steps.
void replace_byte_by_byte(Text& s, Byte old_byte, Byte new_byte) {
  std::transform(s.begin(), s.end(), s.begin(), [=](Byte b) { return b == old_byte ? new_byte : b; });
}

// The first `byte` at or after `from`, or the end.
Text::iterator find_byte(Text& s, Text::iterator from, Byte byte) {
  if (from == s.end()) return from;
  const void* at = ::memchr(&*from, byte, static_cast<std::size_t>(s.end() - from));
  return at == nullptr ? s.end() : s.begin() + (static_cast<const Byte*>(at) - s.data());
}

// The bytes between occurrences are moved down a block at a time.
void remove_byte(Text& s, Byte old_byte) {
  auto kept_end = find_byte(s, s.begin(), old_byte);
  for (auto from = kept_end; from != s.end();) {
    while (from != s.end() && *from == old_byte) ++from;
    const auto to = find_byte(s, from, old_byte);
    kept_end = std::copy(from, to, kept_end);
    from = to;
  }
  s.erase(kept_end, s.end());
}

// A longer text in each place, written to a text reserved once.
void replace_byte_by_text(Text& s, Byte old_byte, std::string_view new_text) {
  const auto count = static_cast<std::size_t>(std::count(s.begin(), s.end(), old_byte));
  if (count == 0) return;
  Text out;
  out.reserve(s.size() + count * (new_text.size() - 1));
  for (const Byte b : s) {
    if (b == old_byte) {
      append(out, as_bytes(new_text));
    } else {
      out.push_back(b);
    }
  }
  s.swap(out);
}

void replace_byte(Text& s, Byte old_byte, std::string_view new_text) {
  if (new_text.size() == 1) {
    replace_byte_by_byte(s, old_byte, static_cast<Byte>(new_text.front()));
  } else if (new_text.empty()) {
    remove_byte(s, old_byte);
  } else {
    replace_byte_by_text(s, old_byte, new_text);
  }
}

}  // namespace

Text& replace_all_in_place(Text& s, std::string_view old_text, std::string_view new_text) {
  if (old_text.empty()) return s;
  if (old_text.size() == 1) {
    replace_byte(s, static_cast<Byte>(old_text.front()), new_text);
    return s;
  }
  const std::size_t first = find_from(as_chars(s), old_text, 0);
  if (first == std::string_view::npos) return s;
  Text out;
  out.reserve(s.size() + (new_text.size() > old_text.size() ? s.size() : 0));
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first));
  // When `new_text` holds `old_text` the cascade would never end.
  if (new_text.find(old_text) == std::string_view::npos) {
    replace_cascading(s, first, old_text, new_text, out);
  } else {
    replace_each_once(s, first, old_text, new_text, out);
  }
  s.swap(out);
  return s;
}

Text replace_all_in_copy(TextView data, std::string_view old_text, std::string_view new_text) {
  Text copy(data.begin(), data.end());
  replace_all_in_place(copy, old_text, new_text);
  return copy;
}

Text copy_string_to_buffer(std::string_view s) { return to_text(s); }

namespace {

// "00" to "99": the two digits of every number below 100, in order.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// The ten digits of `value`, leading zeros included (a 32-bit number has at
// most ten), written from the last place two at a time.
void write_ten_digits(std::uint32_t value, char* digits) {
  for (std::size_t end = 10; end > 0; end -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(value % 100);
    value /= 100;
    digits[end - 2] = kDigitPairs[pair];
    digits[end - 1] = kDigitPairs[pair + 1];
  }
}

}  // namespace

QueryDigits three_number_digits(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                                std::span<const std::uint32_t> c, std::size_t i) {
  QueryDigits digits{};
  write_ten_digits(value_or_zero(a, i), digits.data());
  write_ten_digits(value_or_zero(b, i), digits.data() + 10);
  write_ten_digits(value_or_zero(c, i), digits.data() + 20);
  return digits;
}

std::string format_three_numbers(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                                 std::span<const std::uint32_t> c, std::size_t i) {
  const QueryDigits digits = three_number_digits(a, b, c, i);
  return std::string(digits.begin(), digits.end());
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

bool is_utf8(TextView text, bool may_end_cut) {
  // The smallest code point a character of 2, 3 or 4 bytes may hold.
  constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  constexpr std::uint32_t kHighest = 0x10FFFF;
  std::size_t at = 0;
  while (at < text.size()) {
    const Byte lead = text[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;  // a continuation byte with no lead, or a byte UTF-8 never has
    }
    std::size_t have = 1;
    for (; have < length && at + have < text.size(); ++have) {
      const Byte next = text[at + have];
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    // The bytes the end of the text cut off: the character could still be
    // any code point from `low` to `high`. A whole character has one.
    const std::size_t missing = length - have;
    if (missing > 0 && !may_end_cut) return false;
    const unsigned shift = static_cast<unsigned>(6 * missing);
    const std::uint32_t low = std::max(code << shift, kShortest[length]);
    const std::uint32_t high = std::min(code << shift | ((std::uint32_t{1} << shift) - 1), kHighest);
    // Past the largest code point, in a shorter form, or a surrogate
    // whatever bytes follow.
    if (low > high || (low >= 0xD800 && high <= 0xDFFF)) return false;
    at += have;
  }
  return true;
}

}  // namespace annotate
