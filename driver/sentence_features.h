// Step 7, second part, and step 9: what every sentence's query numbers are
// made of (end types and interval digits), and the query numbers themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "driver/sentence_ends.h"

namespace annotate {

// The interval digits of the query numbers: one array per digit, in the order
// of the digit table (sentence_features.cpp).
inline constexpr std::size_t kIntervalDigitCount = 21;

// Per sentence (entry t for sentence t, `n036` entries each): how it ends and
// what lies inside it.
struct SentenceFeatures {
  // First end-type digit: 1 wj, 2 ww, 3 wt, 4 a short gap, 5 a long gap.
  std::vector<int> end_type1;
  // Second end-type digit: 1 wf, 2 wm, 3 wky, 4 wiy, 5 ws, 6 wp, 7 wzy, 8 wly,
  // 9 wfy (each but the colon followed by a long gap).
  std::vector<int> end_type2;
  // The number (capped at 9) or presence of one pattern strictly between the
  // previous sentence end and this one.
  std::array<std::vector<int>, kIntervalDigitCount> digits;
};

// The end types and interval digits of every sentence ending at `period_pos`,
// from the lists of the tag skeleton.
SentenceFeatures find_sentence_features(TextView skeleton, const SkeletonLists& lists,
                                        std::span<const int> period_pos);

// The largest query number: ten digits. A sentence whose fields add up beyond
// it (a span of 3295 or more, a token count field of about 330 or more) gets
// this number, which no library key carries, and the run says so on standard
// error.
inline constexpr std::uint32_t kQueryNumberLimit = 4294967295u;

// What standard error says of a text in which a sentence went beyond it.
inline constexpr std::string_view kBeyondLimitMessage =
    "a sentence is too long for its query numbers (its span or token count goes beyond ten digits); "
    "they are kept at 4294967295, which no sentence pattern has";

// Per sentence (one entry per sentence end when the skeleton holds a "/"
// before the first end, none otherwise): its span in the tag skeleton, its
// token count field and its three query numbers, each a ten-digit number.
struct QueryNumbers {
  std::vector<int> sentence_span;
  std::vector<int> p003;
  std::vector<std::uint32_t> query_num_a;
  std::vector<std::uint32_t> query_num_b;
  std::vector<std::uint32_t> query_num_c;
  // Some sentence's numbers went beyond kQueryNumberLimit and were kept at it.
  bool beyond_limit = false;
};

// The query numbers of the sentences ending at `period_pos`, from the "/"
// list of the tag skeleton and the sentence features.
QueryNumbers make_query_numbers(std::span<const int> slash_pos, std::span<const int> period_pos,
                                const SentenceFeatures& features);

}  // namespace annotate
