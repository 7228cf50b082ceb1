// Step 7, second part, and step 9: what every sentence's query numbers are
// made of (end types and interval digits), and the query numbers themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace annotate {

struct Run;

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

// The end types and interval digits of every sentence. Prints nothing.
void find_sentence_features(Run& run);

// The largest query number: ten digits. A sentence whose fields add up beyond
// it (a span of 3295 or more, a token count field of about 330 or more) gets
// this number, which no library key carries, and the run says so on standard
// error.
inline constexpr std::uint32_t kQueryNumberLimit = 4294967295u;

// Per sentence its span in the tag skeleton, its token count field and its
// three query numbers; sets the first entry of `slash_pos` to 0. A text without
// a "/" or without a sentence end gets no entry. Prints nothing on the console.
void make_query_numbers(Run& run);

}  // namespace annotate
