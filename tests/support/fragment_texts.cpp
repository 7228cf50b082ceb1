/*
 * Builds random texts from one seeded generator. text() strings fragments together up to a length
 * it draws first; a fragment is either a common one or a sample of a pattern's alternative, which
 * fragment_of() may then cut or spoil. Each random choice goes through below() and advances the
 * shared generator, so adding or reordering draws changes the texts that follow for a given seed.
 */
#include "tests/support/fragment_texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace annotate::test_support {
namespace {

// The fragments of the texts that finders scan: separators and gap markers,
// their nested forms, "/" with and without the eight "@" of the tag skeleton,
// tags and parts of tags, the lead and trail bytes of enumeration items.
constexpr std::string_view kCommonFragments[] = {
    "$",   "$$",  "$$$", "$$$$",     "$1$",       "$2$",      "$3$",      "$4$",      "$5$",      "$6$",  "$7$",
    "g2$", "i3$", "/",   "@",        "/@@@@@@@@", "@@@@",     "n",        "nr",       "v",        "ri",   "rr",
    "m",   "x",   "wj",  "wky",      "wzy",       "wm",       "/m",       "/x",       "/r",       "A",    "a",
    " ",   "1",   "80",  "\xA2\xD9", "\xA2\xB1",  "\xA2\xC5", "\xA2\xE5", "\xA2\xF1", "\xA2\xA1", "\xA3",
};

}  // namespace

FragmentTexts::FragmentTexts(std::uint32_t seed) : rng_(seed) {}

// Uniform over 0 to n - 1; n must be at least 1, or the range is invalid.
int FragmentTexts::below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

Byte FragmentTexts::byte_of(const ByteSet& set) {
  // Counts down over the members in rising order: with 0x31, 0x35 and 0x39 in the set and a pick
  // of 1, 0x31 uses up the 1 and 0x35 is returned.
  int pick = below(static_cast<int>(set.count()));
  for (int b = 0; b < 256; ++b) {
    if (set.test(static_cast<std::size_t>(b)) && pick-- == 0) return static_cast<Byte>(b);
  }
  return 0;  // not reached: the set is never empty
}

std::string FragmentTexts::common_fragment() {
  // Now and then any byte at all.
  if (below(16) == 0) return std::string(1, static_cast<char>(below(256)));
  return std::string(kCommonFragments[below(static_cast<int>(std::size(kCommonFragments)))]);
}

std::string FragmentTexts::sample(const ReferenceAlternative& alternative) {
  std::string s;
  for (const ByteSet& element : alternative.head) s += static_cast<char>(byte_of(element));
  if (!alternative.has_window) return s;
  const int span = alternative.window_hi - alternative.window_lo + 3;
  // The distance counts from the start of the text. A window of 2 to 5 gives a span of 6 and
  // distances 1 to 6; a lower bound of 0 could give -1, which becomes 0.
  const std::size_t distance = static_cast<std::size_t>(std::max(alternative.window_lo - 1 + below(span), 0));
  while (s.size() < distance) s += common_fragment();
  // Trims filler that ran past the distance, but never the head: when the distance is shorter, the
  // tail directly follows the head.
  s.resize(std::max(distance, alternative.head.size()));
  for (const ByteSet& element : alternative.tail) s += static_cast<char>(byte_of(element));
  return s;
}

std::string FragmentTexts::fragment_of(const ReferencePattern& pattern) {
  const auto& alternatives = pattern.alternatives;
  std::string s = sample(alternatives[static_cast<std::size_t>(below(static_cast<int>(alternatives.size())))]);
  switch (below(4)) {
    case 0:  // cut short
      // The new length is at most size - 1, so at least one byte goes.
      s.resize(static_cast<std::size_t>(below(static_cast<int>(s.size()))));
      break;
    case 1:  // one byte spoiled
      s[static_cast<std::size_t>(below(static_cast<int>(s.size())))] = static_cast<char>(below(256));
      break;
    default:
      break;
  }
  return s;
}

std::string FragmentTexts::text(const ReferencePattern& favoured, const std::vector<const ReferencePattern*>& others,
                                std::size_t max_length) {
  const std::size_t length = static_cast<std::size_t>(below(static_cast<int>(max_length) + 1));
  std::string s;
  while (s.size() < length) {
    switch (below(4)) {
      case 0:
      case 1:
        s += fragment_of(favoured);
        break;
      case 2:
        s += common_fragment();
        break;
      default:
        s += others.empty() ? common_fragment()
                            : fragment_of(*others[static_cast<std::size_t>(below(static_cast<int>(others.size())))]);
        break;
    }
  }
  // The last fragment may overshoot, so a text can end in the middle of one.
  s.resize(length);
  return s;
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const Byte b = static_cast<Byte>(c);
    // The backslash is escaped too, so a literal \x0A in the text cannot be mistaken for a newline
    // byte.
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

}  // namespace annotate::test_support
