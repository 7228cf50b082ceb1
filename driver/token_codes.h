// Step 7, last part: the token list and the POS code of every token.
#pragma once

#include <span>
#include <vector>

#include "core/text.h"
#include "driver/families.h"
#include "driver/sentence_ends.h"

namespace annotate {

// The tokens of the tag skeleton, the POS code value of each (`prz036`), the
// flags of the tokens that end a sentence and their indices (`rr036r`).
struct TokenCodes {
  Positions tok_pos;
  std::vector<int> prz036;
  std::vector<int> sentence_end_flags;
  std::vector<int> rr036r;
};

// Gathers every token of the tag skeleton into `tok_pos` (the family
// selections, the token lists of the skeleton and the sentence ends
// `period_pos`), gives each its POS code in `prz036` (1 + the code + 100 or
// 99 by whether it ends a sentence; the last token 54 more), flags the tokens
// that end a sentence and lists their indices in `rr036r`.
TokenCodes code_tokens(TextView skeleton, const SkeletonLists& lists, const FamilyLists& families,
                       std::span<const int> period_pos);

}  // namespace annotate
