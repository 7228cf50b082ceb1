#include "driver/normalise.h"

#include <algorithm>
#include <string>
#include <string_view>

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

// Runs of separators longer than this first shrink to it.
constexpr std::size_t kLongestRun = 10;

// Runs of separators, longest first, and the marker each becomes.
struct GapRule {
  std::size_t run;
  std::string_view marker;
};
constexpr GapRule kGapMarkers[] = {
    {10, "$7$"}, {9, "$6$"}, {8, "$5$"}, {7, "$4$"}, {6, "$3$"}, {5, "$2$"}, {4, "$1$"},
};

// The single pass below relies on these: the rules take every run length
// from the shrunk length down, one less each; a marker is shorter than its run
// (the text is rewritten in place) and holds no two "$" in a row, so it never
// makes a run that a later rule takes.
constexpr bool marker_rules_fit() {
  std::size_t above = kLongestRun + 1;
  for (const GapRule& rule : kGapMarkers) {
    if (rule.run + 1 != above || rule.run < 2 || rule.marker.size() >= rule.run ||
        rule.marker.find("$$") != std::string_view::npos) {
      return false;
    }
    above = rule.run;
  }
  return true;
}
static_assert(marker_rules_fit(), "gap markers: longest run first, each marker shorter than its run");

// The shortest run that becomes a marker.
constexpr std::size_t kShortestRun = std::end(kGapMarkers)[-1].run;

// The marker of a run of `run` "$", kShortestRun to kLongestRun long.
std::string_view gap_for_run(std::size_t run) {
  return kGapMarkers[kLongestRun - run].marker;
}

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

// Each maximal run of "$" is measured once and written as what the shrinking
// and then the markers, longest run first, make of it: the shrinking leaves
// every run at most kLongestRun long, and a marker then takes exactly the runs
// of its length (a longer one is already gone, and a run's neighbours are no
// "$"). Runs too short for a marker stay as they are, so the pass only looks
// for runs of kShortestRun "$" or more; searched for from a run's end, the
// first such stretch is where a maximal run begins.
void make_gap_markers(Text& text) {
  auto write = text.begin();
  auto read = text.begin();
  while (true) {
    const auto run = std::search_n(read, text.end(), kShortestRun, Byte{'$'});
    write = write == read ? run : std::copy(read, run, write);
    if (run == text.end()) break;
    read = std::find_if(run, text.end(), [](Byte b) { return b != '$'; });
    const std::string_view marker = gap_for_run(std::min(static_cast<std::size_t>(read - run), kLongestRun));
    write = std::copy(marker.begin(), marker.end(), write);
  }
  text.erase(write, text.end());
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
