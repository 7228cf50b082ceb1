#include "driver/token_codes.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/codes.h"
#include "core/positions.h"
#include "driver/run.h"
#include "driver/trace.h"

namespace annotate {
namespace {

// The label of the POS code dump and the dashes after its values.
constexpr std::string_view kPosCodeLabel = "-----------prz036[]---------词性映射数据总数组：";
constexpr std::string_view kPosCodeEnd = "------------------------------------------";

// A position list of the token coding: one of the skeleton's lists or one of
// the family lists.
struct ListRef {
  Positions SkeletonLists::*skeleton = nullptr;
  Positions FamilyLists::*family = nullptr;

  const Positions& in(const Run& run) const {
    return skeleton != nullptr ? run.lists.*skeleton : run.families.*family;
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

Positions gather_tokens(const Run& run) {
  Positions all;
  for (const Family& family : families()) all = sorted_union(all, run.families.*family.selection);
  for (const ListRef& list : kTokenLists) all = sorted_union(all, list.in(run));
  all = sorted_union(all, run.period_pos);
  return keep_positive(all);
}

std::vector<int> pos_code_array(const Run& run) {
  const TextView skeleton = run.skeleton;
  const Positions& tokens = run.tok_pos;
  std::vector<int> values(tokens.size(), 1);
  for (const Family& family : families()) {
    add_code_vector(values, mark_code_at_hits_nonempty(run.families.*family.selection, tokens, skeleton,
                                                family.pos_code));
  }
  for (const PosCode& row : kPosCodes) {
    add_code_vector(values, mark_code_at_hits_nonempty(row.list.in(run), tokens, skeleton, row.code));
  }
  add_code_vector(values, fix_tail_codes(static_cast<int>(tokens.size()), run.lists.tail_pos));
  if (run.n036 >= 1) add_code_vector(values, mark_100_or_99_at_hits(run.period_pos, tokens, skeleton));
  return values;
}

void print_pos_codes(Run& run) {
  run.console.label(kPosCodeLabel);
  print_values(run.console, run.prz036, ",");
  run.console.label(kPosCodeEnd);
}

std::vector<int> sentence_end_flags(const Run& run) {
  if (run.n036 >= 2) return flag_positions_in_list(run.period_pos, run.tok_pos, run.skeleton);
  if (run.n036 == 1) return flag_positions_in_single_list(run.period_pos, run.tok_pos);
  // Without a sentence end no token is flagged.
  return std::vector<int>(run.tok_pos.size(), 0);
}

}  // namespace

void code_tokens(Run& run) {
  run.lists.round_mid_pos = remove_listed_positions(run.lists.round_pos, run.lists.wky_long_pos);
  run.tok_pos = gather_tokens(run);
  run.prz036 = pos_code_array(run);
  print_pos_codes(run);

  run.sentence_end_flags = sentence_end_flags(run);
  run.rr036r.clear();
  for (std::size_t t = 0; t < run.sentence_end_flags.size(); ++t) {
    if (run.sentence_end_flags[t] == 1) run.rr036r.push_back(static_cast<int>(t));
  }
}

}  // namespace annotate
