// Random position lists for the tests that hold the list operations and code
// vectors against plain forms written in the tests: empty, short and long
// lists, ascending or in any order, with repeated entries, negative offsets
// and offsets near the ends of int.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <vector>

#include "core/text.h"

namespace annotate::test_support {

class RandomPositions {
 public:
  explicit RandomPositions(unsigned seed) : rng_(seed) {}

  // A list of 0 to 40 entries (one time in eight up to 300), ascending three
  // times in four. Its entries come from one of three ranges: a narrow one
  // (many repeats and hits), a wide one, and the ends of int mixed with a few
  // small offsets.
  Positions list() {
    const int lengths = std::uniform_int_distribution<int>(0, 7)(rng_);
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, lengths == 0 ? 300 : 40)(rng_);
    const int range = std::uniform_int_distribution<int>(0, 2)(rng_);
    Positions out(length);
    for (int& x : out) x = entry(range);
    if (std::uniform_int_distribution<int>(0, 3)(rng_) != 0) std::sort(out.begin(), out.end());
    return out;
  }

  // A value for a code: small, negative or zero.
  int code() { return std::uniform_int_distribution<int>(-20, 120)(rng_); }

  // A code vector of 0 to 40 codes.
  std::vector<int> codes() {
    std::vector<int> out(std::uniform_int_distribution<std::size_t>(0, 40)(rng_));
    for (int& x : out) x = code();
    return out;
  }

  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

 private:
  int entry(int range) {
    static constexpr int kExtremes[] = {INT_MIN, INT_MIN + 1, -7, -1, 0, 1, 2, 3, INT_MAX - 1, INT_MAX};
    switch (range) {
      case 0:
        return std::uniform_int_distribution<int>(-4, 40)(rng_);
      case 1:
        return std::uniform_int_distribution<int>(-1000, 1000000)(rng_);
      default:
        return kExtremes[below(std::size(kExtremes))];
    }
  }

  std::mt19937 rng_;
};

}  // namespace annotate::test_support
