#include "driver/retag.h"

#include <string_view>

#include "core/strings.h"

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

}  // namespace

Text retag_tags(TextView str) {
  Text retagged(str.begin(), str.end());
  for (const Retag& r : kRetags) replace_all_in_place(retagged, r.from, r.to);
  return retagged;
}

}  // namespace annotate
