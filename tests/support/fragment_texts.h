// Random texts on which given patterns match often: each text is a run of
// fragments, drawn from texts that match a pattern's alternative, the same cut
// short or with one byte spoiled, and the fragments every finder text is made of
// ("$" runs, gap markers, "/", "@", tags, item bytes).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/reference_matcher.h"

namespace annotate::test_support {

class FragmentTexts {
 public:
  explicit FragmentTexts(std::uint32_t seed);

  // A text that `alternative` matches at offset 0; a window's distance is
  // drawn from one below its range to one above it, so it may also miss.
  std::string sample(const ReferenceAlternative& alternative);

  // A text of fragments at most `max_length` bytes long. About half of the
  // fragments come from `favoured` (its samples, whole, cut short or spoiled),
  // the others from the common fragments and from `others`.
  std::string text(const ReferencePattern& favoured, const std::vector<const ReferencePattern*>& others,
                   std::size_t max_length);

 private:
  std::string fragment_of(const ReferencePattern& pattern);
  std::string common_fragment();
  Byte byte_of(const ByteSet& set);
  int below(int n);

  std::mt19937 rng_;
};

// The bytes of a text written for a failure message: printable ASCII as it
// is, every other byte as \xNN.
std::string printable(std::string_view text);

}  // namespace annotate::test_support
