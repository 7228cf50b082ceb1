#include "driver/normalise.h"

#include <algorithm>
#include <string>

#include "core/strings.h"

namespace annotate {
namespace {

// A rule C(k, n) of the end fill holds when the text has at least k bytes, the
// byte k from the end is "/", and the last n bytes are all "$" (for n = 0: the
// last byte is not "$"). What lies between them is not examined.
struct FillRule {
  int k;
  int n;
};

// Group A: the first rule that holds appends 3 "$".
constexpr FillRule kGroupA[] = {
    {14, 13}, {15, 13}, {16, 13}, {17, 13}, {18, 13},
    {13, 12}, {14, 12}, {15, 12}, {16, 12}, {17, 12},
};
constexpr int kGroupAFill = 3;

// Group B, tested whatever group A did: rows in order, n falling and k rising
// within a row; the first rule that holds appends the row's fill.
struct FillRow {
  int n;
  int k_first;
  int k_last;
  int fill;
};
constexpr FillRow kGroupB[] = {
    {11, 12, 16, 5}, {10, 11, 15, 5}, {9, 10, 14, 5}, {8, 9, 13, 5},
    {7, 8, 12, 6},   {6, 7, 10, 6},   {5, 6, 10, 8},  {4, 5, 9, 8},
    {3, 4, 8, 10},   {2, 3, 8, 10},   {1, 2, 6, 14},  {0, 2, 5, 14},
};

constexpr int rule_count() {
  int n = static_cast<int>(std::size(kGroupA));
  for (const FillRow& row : kGroupB) n += row.k_last - row.k_first + 1;
  return n;
}
static_assert(rule_count() == 69, "the end fill has 10 + 59 rules");

bool holds(TextView text, int k, int n) {
  const int len = length_of(text);
  if (len < k || text[static_cast<std::size_t>(len - k)] != '/') return false;
  if (n == 0) return text.back() != '$';
  return std::all_of(text.end() - n, text.end(), [](Byte b) { return b == '$'; });
}

// Runs of separators, longest first, and the marker each becomes.
struct GapRule {
  int run;
  const char* marker;
};
constexpr GapRule kGapMarkers[] = {
    {10, "$7$"}, {9, "$6$"}, {8, "$5$"}, {7, "$4$"}, {6, "$3$"}, {5, "$2$"}, {4, "$1$"},
};

}  // namespace

int end_fill_length(TextView text) {
  if (text.empty()) return 0;
  int fill = 0;
  if (std::any_of(std::begin(kGroupA), std::end(kGroupA),
                  [&](const FillRule& r) { return holds(text, r.k, r.n); })) {
    fill += kGroupAFill;
  }
  for (const FillRow& row : kGroupB) {
    for (int k = row.k_first; k <= row.k_last; ++k) {
      if (holds(text, k, row.n)) return fill + row.fill;
    }
  }
  return fill;
}

void make_gap_markers(Text& text) {
  replace_all_in_place(text, std::string(11, '$'), std::string(10, '$'));
  for (const GapRule& rule : kGapMarkers) {
    replace_all_in_place(text, std::string(static_cast<std::size_t>(rule.run), '$'), rule.marker);
  }
}

Text normalise_text(TextView str1) {
  Text str(str1.begin(), str1.end());
  replace_all_in_place(str, " ", "$");
  replace_all_in_place(str, "//", "~/");
  replace_all_in_place(str, "./", "^");
  str.insert(str.end(), static_cast<std::size_t>(end_fill_length(str)), Byte{'$'});
  make_gap_markers(str);
  return str;
}

}  // namespace annotate
