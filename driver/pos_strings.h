// Step 8: the coarse and the fine POS string and the sentence arrays that cut
// them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "driver/families.h"

namespace annotate {

struct PosStrings {
  std::string str0a0;
  std::string str0i0;
  // `rr036r` as the POS strings cut it: the index of each sentence's "#" in
  // `str0a0`. A sentence that ends on the first token is taken in up to the
  // second; the other entries are those of `rr036r`.
  std::vector<int> coarse_ends;
  std::vector<int> fine_extra_total;
  std::vector<int> l036;
  std::vector<int> lin0;
  std::vector<int> l0i0;
  std::vector<int> ri036r;
};

// Builds `str0a0` (one character per token of `prz036`, then the last one
// again) and `str0i0` (the same with the tags of the nine families n v a r q p
// c u x spelled out, "u*l*e" for ule, by the fine codes of `families`), and
// for the first `n036` sentences of `rr036r` the ends in both strings and the
// arrays `fine_extra_total`, `l036`, `lin0` and `l0i0`.
PosStrings build_pos_strings(std::span<const int> prz036, std::span<const int> rr036r, int n036,
                             const FamilyLists& families);

// Sentence k's part of a POS string between one blank on each side: from
// after the previous sentence's end mark (or the start) to its own (`ends`),
// both included. Bounds outside the string give what of the part lies inside
// it.
std::string sentence_line(const std::string& s, const std::vector<int>& ends, std::size_t k);

}  // namespace annotate
