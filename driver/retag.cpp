#include "driver/retag.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "finders/punctuation/slash_tags.h"

namespace annotate {
namespace {

struct Retag {
  std::string_view from;
  std::string_view to;
};

// In this order. The bracket characters are matched as the bytes right
// before the "/": ASCII [ ] { }, and the GBK codes of 【 】 《 》. Every other
// bracket tagged wkz/wky stays a round bracket.
constexpr Retag kRetags[] = {
    {"[/wkz", "[/wiz"},                  // square opener
    {"\xA1\xBE/wkz", "\xA1\xBE/wiz"},    // 【
    {"]/wky", "]/wzy"},                  // square closer
    {"\xA1\xBF/wky", "\xA1\xBF/wzy"},    // 】
    {"{/wkz", "{/wlz"},                  // curly opener
    {"}/wky", "}/wly"},                  // curly closer
    {"\xA1\xB6/wkz", "\xA1\xB6/wfz"},    // 《 book-title opener
    {"\xA1\xB7/wky", "\xA1\xB7/wfy"},    // 》 book-title closer
    {"/wyy", "/wiy"},                    // closing quotation mark
    {"/rr", "/ri"},
    {"/cc", "/ci"},
    {"/uyy", "/uyi"},
    {"/xx", "/xi"},
};

constexpr bool keeps_lengths() {
  for (const Retag& r : kRetags) {
    if (r.from.size() != r.to.size()) return false;
  }
  return true;
}
static_assert(keeps_lengths(), "positions taken after the retagging must stay valid");

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Each rule's texts hold one "/", at the same place, with the same bytes
// before it, none of them a letter, and only letters after it, the first of
// them the same: a rule renames a tag and keeps its first letter.
constexpr bool rules_change_only_their_tags() {
  for (const Retag& r : kRetags) {
    const std::size_t at = r.from.find('/');
    if (at == std::string_view::npos || at + 1 >= r.from.size() || r.to.find('/') != at ||
        r.from.substr(0, at + 2) != r.to.substr(0, at + 2)) {
      return false;
    }
    for (std::size_t i = 0; i < r.from.size(); ++i) {
      if (i != at && is_letter(r.from[i]) != (i > at)) return false;
      if (i != at && is_letter(r.to[i]) != (i > at)) return false;
    }
  }
  return true;
}
static_assert(rules_change_only_their_tags(), "a rule keeps its \"/\" and its brackets and renames a tag");

// Where each rule's "/" stands in its texts, and the rules that may match at
// a "/" (bit i for rule i) by the byte after it (the tag's first letter) and
// by the byte before it (a rule's last bracket byte; a rule with nothing
// before its "/" may match after any byte, and at the text's start). No rule
// changes either byte, so the rules to test at a "/" are known before any is
// applied.
struct RuleIndex {
  std::size_t slash[std::size(kRetags)];
  std::uint32_t by_tag_start[256];
  std::uint32_t by_byte_before[256];
  std::uint32_t at_text_start;
};
static_assert(std::size(kRetags) <= 32, "a rule set is a 32-bit mask");
constexpr RuleIndex rule_index() {
  RuleIndex index{};
  for (std::size_t i = 0; i < std::size(kRetags); ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    const std::string_view from = kRetags[i].from;
    const std::size_t at = from.find('/');
    index.slash[i] = at;
    index.by_tag_start[static_cast<Byte>(from[at + 1])] |= bit;
    if (at == 0) {
      for (std::uint32_t& rules : index.by_byte_before) rules |= bit;
      index.at_text_start |= bit;
    } else {
      index.by_byte_before[static_cast<Byte>(from[at - 1])] |= bit;
    }
  }
  return index;
}
constexpr RuleIndex kRuleIndex = rule_index();

// The rules that may match at the "/" at `slash`, which is not the last byte.
std::uint32_t rules_at(const Text& text, std::size_t slash) {
  const std::uint32_t before = slash == 0 ? kRuleIndex.at_text_start : kRuleIndex.by_byte_before[text[slash - 1]];
  return before & kRuleIndex.by_tag_start[text[slash + 1]];
}

// Whether `rule`, whose "/" is `before` bytes into it, matches the text with
// its "/" at `slash`, wholly inside it.
bool matches_at(const Text& text, std::size_t slash, const Retag& rule, std::size_t before) {
  if (slash < before || text.size() - (slash - before) < rule.from.size()) return false;
  return std::equal(rule.from.begin(), rule.from.end(), text.begin() + static_cast<std::ptrdiff_t>(slash - before),
                    [](char c, Byte b) { return static_cast<Byte>(c) == b; });
}

}  // namespace

// The rules are tested at each "/" in table order, each on the bytes as the
// rules before it left them, which gives what replacing every occurrence of
// each rule in turn gives: a rule's text reaches from its bracket bytes
// before the "/" to the end of its tag, and it changes only tag letters after
// its "/". Those are no bracket byte and no "/", so a rule at one "/" neither
// makes nor spoils a match at another, and the "/" stay where they are.
Text retag_tags(TextView str) {
  Text retagged(str.begin(), str.end());
  for (const int at : find_slash(str)) {
    const auto slash = static_cast<std::size_t>(at);
    // A rule needs a byte after its "/": a "/" that ends the text takes none.
    if (slash + 1 >= retagged.size()) break;
    for (std::uint32_t rules = rules_at(retagged, slash); rules != 0; rules &= rules - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(rules));
      const Retag& r = kRetags[i];
      const std::size_t before = kRuleIndex.slash[i];
      if (matches_at(retagged, slash, r, before)) {
        std::copy(r.to.begin(), r.to.end(), retagged.begin() + static_cast<std::ptrdiff_t>(slash - before));
      }
    }
  }
  return retagged;
}

}  // namespace annotate
