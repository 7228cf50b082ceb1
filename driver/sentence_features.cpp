#include "driver/sentence_features.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/codes.h"

namespace annotate {
namespace {

using List = Positions SkeletonLists::*;

// A sentence ends in exactly one of these lists; its end-type digit takes the
// row's code.
struct EndType {
  std::vector<int> SentenceFeatures::*digit;
  int code;
  List list;
};

constexpr EndType kEndTypes[] = {
    {&SentenceFeatures::end_type1, 1, &SkeletonLists::wj_pos},
    {&SentenceFeatures::end_type1, 2, &SkeletonLists::ww_pos},
    {&SentenceFeatures::end_type1, 3, &SkeletonLists::wt_pos},
    {&SentenceFeatures::end_type1, 4, &SkeletonLists::short_gap_end_pos},
    {&SentenceFeatures::end_type1, 5, &SkeletonLists::long_gap_end_pos},
    {&SentenceFeatures::end_type2, 1, &SkeletonLists::wf_long_pos},
    {&SentenceFeatures::end_type2, 2, &SkeletonLists::wm_end_pos},
    {&SentenceFeatures::end_type2, 3, &SkeletonLists::wky_long_pos},
    {&SentenceFeatures::end_type2, 4, &SkeletonLists::wiy_long_pos},
    {&SentenceFeatures::end_type2, 5, &SkeletonLists::ws_long_pos},
    {&SentenceFeatures::end_type2, 6, &SkeletonLists::wp_long_pos},
    {&SentenceFeatures::end_type2, 7, &SkeletonLists::wzy_long_pos},
    {&SentenceFeatures::end_type2, 8, &SkeletonLists::wly_long_pos},
    {&SentenceFeatures::end_type2, 9, &SkeletonLists::wfy_long_pos},
};

// The end-type digits, each the total of its rows.
constexpr std::vector<int> SentenceFeatures::*kEndTypeDigits[] = {&SentenceFeatures::end_type1,
                                                                  &SentenceFeatures::end_type2};

enum class QueryNumber { a, b, c };
enum class Digit { count, flag };

// An interval digit and its place in its query number (1 to 10 from the
// left). Digit 1 of the first number is 1 plus its flag: the flag adds at the
// place of the leading 1.
struct IntervalDigit {
  QueryNumber number;
  int place;
  List list;
  Digit kind;
};

constexpr IntervalDigit kIntervalDigits[] = {
    {QueryNumber::a, 1, &SkeletonLists::nest_mark_pos, Digit::flag},
    {QueryNumber::a, 2, &SkeletonLists::nest_quote_pos, Digit::count},
    {QueryNumber::a, 3, &SkeletonLists::nest_7t_pos, Digit::count},
    {QueryNumber::a, 4, &SkeletonLists::nest_5w_pos, Digit::count},
    {QueryNumber::a, 5, &SkeletonLists::nest_8j_pos, Digit::count},
    {QueryNumber::a, 6, &SkeletonLists::nest_bracket_pos, Digit::count},
    {QueryNumber::a, 7, &SkeletonLists::nest_6t_pos, Digit::count},
    {QueryNumber::a, 8, &SkeletonLists::nest_9w_pos, Digit::count},
    {QueryNumber::a, 9, &SkeletonLists::nest_2j_pos, Digit::count},
    {QueryNumber::a, 10, &SkeletonLists::class_total_pos, Digit::flag},
    {QueryNumber::b, 7, &SkeletonLists::wd_pos, Digit::count},
    {QueryNumber::b, 8, &SkeletonLists::wn_pos, Digit::count},
    {QueryNumber::b, 9, &SkeletonLists::wf_plain_pos, Digit::count},
    {QueryNumber::b, 10, &SkeletonLists::wm_pos, Digit::count},
    {QueryNumber::c, 4, &SkeletonLists::book_pos, Digit::count},
    {QueryNumber::c, 5, &SkeletonLists::wp_pos, Digit::count},
    {QueryNumber::c, 6, &SkeletonLists::ws_pos, Digit::count},
    {QueryNumber::c, 7, &SkeletonLists::round_pos, Digit::count},
    {QueryNumber::c, 8, &SkeletonLists::square_pos, Digit::count},
    {QueryNumber::c, 9, &SkeletonLists::curly_pos, Digit::count},
    {QueryNumber::c, 10, &SkeletonLists::quote_pos, Digit::count},
};
static_assert(std::size(kIntervalDigits) == kIntervalDigitCount);

// The value of one digit at `place` (1 to 10 from the left) of a ten-digit
// number.
constexpr std::uint64_t place_value(int place) {
  std::uint64_t value = 1;
  for (int p = place; p < 10; ++p) value *= 10;
  return value;
}

// Per interval digit, the value of one at its place.
constexpr auto kDigitUnits = [] {
  std::array<std::uint64_t, kIntervalDigitCount> units{};
  for (std::size_t d = 0; d < kIntervalDigitCount; ++d) units[d] = place_value(kIntervalDigits[d].place);
  return units;
}();

constexpr std::uint64_t kLeadingOne = place_value(1);
constexpr std::uint64_t kSpanUnit = place_value(4);        // digits 2 to 4 of b
constexpr std::uint64_t kEndType1Unit = place_value(5);    // digit 5 of b
constexpr std::uint64_t kEndType2Unit = place_value(6);    // digit 6 of b
constexpr std::uint64_t kTokenCountUnit = place_value(3);  // digits 2 and 3 of c

// The count of "/" before every sentence end, by one forward walk over the
// "/" list.
std::vector<int> slashes_before_ends(std::span<const int> slash_pos, std::span<const int> ends) {
  std::vector<int> counts;
  counts.reserve(ends.size());
  std::size_t before = 0;
  for (const int end : ends) {
    while (before < slash_pos.size() && slash_pos[before] < end) ++before;
    counts.push_back(static_cast<int>(before));
  }
  return counts;
}

}  // namespace

SentenceFeatures find_sentence_features(TextView skeleton, const SkeletonLists& lists,
                                        std::span<const int> period_pos) {
  SentenceFeatures features;

  // The codes are guarded by the skeleton: an empty one leaves every digit 0.
  for (const auto digit : kEndTypeDigits) {
    CodeTotal total(period_pos, 0);
    if (!skeleton.empty()) {
      for (const EndType& row : kEndTypes) {
        if (row.digit == digit) total.add_marks(lists.*row.list, row.code);
      }
    }
    features.*digit = std::move(total).take();
  }

  for (std::size_t d = 0; d < kIntervalDigitCount; ++d) {
    const IntervalDigit& row = kIntervalDigits[d];
    features.digits[d] = row.kind == Digit::count
                             ? tally_per_interval_cap9(lists.*row.list, period_pos)
                             : flag_per_interval(lists.*row.list, period_pos);
  }
  return features;
}

QueryNumbers make_query_numbers(std::span<const int> slash_pos, std::span<const int> period_pos,
                                const SentenceFeatures& features) {
  QueryNumbers numbers;
  const std::span<const int> ends = period_pos;
  if (slash_pos.empty() || ends.empty() || slash_pos.front() > ends.front()) return numbers;

  const int nslash = static_cast<int>(slash_pos.size());
  const std::vector<int> before = slashes_before_ends(slash_pos, ends);
  const std::size_t n = ends.size();
  numbers.sentence_span.reserve(n);
  numbers.p003.reserve(n);
  numbers.query_num_a.reserve(n);
  numbers.query_num_b.reserve(n);
  numbers.query_num_c.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k == 0) {
      numbers.sentence_span.push_back(ends[0] + 5);
      // A text of one sentence leaves out the last "/" before its end.
      numbers.p003.push_back(n == 1 ? before[0] - 1 : before[0]);
    } else {
      numbers.sentence_span.push_back(ends[k] - ends[k - 1]);
      // The last sentence takes in the tokens after its end.
      numbers.p003.push_back((k + 1 < n ? before[k] : nslash) - before[k - 1]);
    }
  }

  const auto number = [&numbers](std::uint64_t sum) {
    if (sum <= kQueryNumberLimit) return static_cast<std::uint32_t>(sum);
    numbers.beyond_limit = true;
    return kQueryNumberLimit;
  };
  for (std::size_t t = 0; t < n; ++t) {
    std::uint64_t sums[3] = {kLeadingOne, kLeadingOne, kLeadingOne};
    for (std::size_t d = 0; d < kIntervalDigitCount; ++d) {
      const IntervalDigit& row = kIntervalDigits[d];
      sums[static_cast<int>(row.number)] +=
          static_cast<std::uint64_t>(value_or_zero(features.digits[d], t)) * kDigitUnits[d];
    }
    sums[1] += static_cast<std::uint64_t>(numbers.sentence_span[t]) * kSpanUnit +
               static_cast<std::uint64_t>(value_or_zero(features.end_type1, t)) * kEndType1Unit +
               static_cast<std::uint64_t>(value_or_zero(features.end_type2, t)) * kEndType2Unit;
    sums[2] += static_cast<std::uint64_t>(numbers.p003[t]) * kTokenCountUnit;
    numbers.query_num_a.push_back(number(sums[0]));
    numbers.query_num_b.push_back(number(sums[1]));
    numbers.query_num_c.push_back(number(sums[2]));
  }
  return numbers;
}

}  // namespace annotate
