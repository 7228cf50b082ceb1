#include "driver/token_codes.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "core/positions.h"

namespace annotate {
namespace {

// A position list of the token coding: one of the skeleton's lists or one of
// the family lists.
struct ListRef {
  Positions SkeletonLists::*skeleton = nullptr;
  Positions FamilyLists::*family = nullptr;

  const Positions& in(const SkeletonLists& lists, const FamilyLists& families) const {
    return skeleton != nullptr ? lists.*skeleton : families.*family;
  }
};

constexpr ListRef of(Positions SkeletonLists::*list) { return {list, nullptr}; }
constexpr ListRef of(Positions FamilyLists::*list) { return {nullptr, list}; }

// The lists that hold the tokens besides the families and the sentence ends.
// Tags that end a sentence when a long gap follows are taken only without the
// gap (the _mid lists): with it they come in as sentence ends.
constexpr ListRef kTokenLists[] = {
    of(&FamilyLists::wh_pos),         of(&FamilyLists::wb_pos),          of(&SkeletonLists::wd_pos),
    of(&SkeletonLists::wn_pos),       of(&SkeletonLists::wf_mid_pos),    of(&SkeletonLists::wm_mid_pos),
    of(&SkeletonLists::wfy_mid_pos),  of(&SkeletonLists::wfz_pos),       of(&SkeletonLists::ws_mid_pos),
    of(&SkeletonLists::wp_mid_pos),   of(&SkeletonLists::round_mid_pos), of(&SkeletonLists::square_mid_pos),
    of(&SkeletonLists::curly_mid_pos), of(&SkeletonLists::quote_mid_pos), of(&SkeletonLists::nest_8j_pos),
    of(&SkeletonLists::nest_2j_pos),  of(&SkeletonLists::nest_9w_pos),   of(&SkeletonLists::nest_5w_pos),
    of(&SkeletonLists::nest_6t_pos),  of(&SkeletonLists::nest_7t_pos),   of(&SkeletonLists::nest_round_pos),
    of(&SkeletonLists::nest_square_pos), of(&SkeletonLists::nest_curly_pos),
    of(&SkeletonLists::nest_quote_pos),
};

// The POS codes after the 21 families (2 to 22), from the POS-code scheme; a
// sentence end is in none of these lists and has code 0. Two lists may share
// a code.
struct PosCode {
  int code;
  ListRef list;
};

constexpr PosCode kPosCodes[] = {
#define POS_TAG(code, tag, list, character) {code, of(&list)},
#include "driver/pos_codes.def"
};

Positions gather_tokens(const SkeletonLists& lists, const FamilyLists& families, std::span<const int> period_pos) {
  std::vector<std::span<const int>> parts;
  parts.reserve(annotate::families().size() + std::size(kTokenLists) + 1);
  for (const Family& family : annotate::families()) parts.emplace_back(families.*family.selection);
  for (const ListRef& list : kTokenLists) parts.emplace_back(list.in(lists, families));
  parts.push_back(period_pos);
  Positions all;
  sorted_union_of(parts, all);
  return keep_positive(all);
}

// Every token starts at 1 and takes the code of each list that holds it; the
// codes of the lists are guarded by the skeleton (an empty one adds none of
// them), the tail code is not.
std::vector<int> pos_code_array(TextView skeleton, const SkeletonLists& lists, const FamilyLists& families,
                                std::span<const int> period_pos, std::span<const int> tokens) {
  CodeTotal values(tokens, 1);
  if (!skeleton.empty()) {
    for (const Family& family : annotate::families()) values.add_marks(families.*family.selection, family.pos_code);
    for (const PosCode& row : kPosCodes) values.add_marks(row.list.in(lists, families), row.code);
  }
  values.add(fix_tail_codes(static_cast<int>(tokens.size()), lists.tail_pos));
  if (!period_pos.empty() && !skeleton.empty()) values.add_marks(period_pos, kSentenceEndHit, kSentenceEndMiss);
  return std::move(values).take();
}

std::vector<int> sentence_end_flags(TextView skeleton, std::span<const int> period_pos,
                                    std::span<const int> tokens) {
  if (period_pos.size() >= 2) return flag_positions_in_list(period_pos, tokens, skeleton);
  if (period_pos.size() == 1) return flag_positions_in_single_list(period_pos, tokens);
  // Without a sentence end no token is flagged.
  return std::vector<int>(tokens.size(), 0);
}

}  // namespace

TokenCodes code_tokens(TextView skeleton, const SkeletonLists& lists, const FamilyLists& families,
                       std::span<const int> period_pos) {
  TokenCodes codes;
  codes.tok_pos = gather_tokens(lists, families, period_pos);
  codes.prz036 = pos_code_array(skeleton, lists, families, period_pos, codes.tok_pos);
  codes.sentence_end_flags = sentence_end_flags(skeleton, period_pos, codes.tok_pos);
  codes.rr036r.reserve(period_pos.size() + 1);
  for (std::size_t t = 0; t < codes.sentence_end_flags.size(); ++t) {
    if (codes.sentence_end_flags[t] == 1) codes.rr036r.push_back(static_cast<int>(t));
  }
  return codes;
}

}  // namespace annotate
