#include "driver/bracket_marks.h"

#include <span>

#include "finders/punctuation/slash_tags.h"
#include "finders/punctuation/span_rewriters.h"
#include "finders/tokens/gaps.h"

namespace annotate {
namespace {

using Finder = Positions (*)(TextView);

// One span rewriter of a group and the finder of its targets.
struct Member {
  SpanRewriter rewrite;
  Finder targets;
};

struct BracketGroup {
  Finder openers;
  Finder closers;
  std::span<const Member> members;
};

constexpr Member kRoundMembers[] = {
    {recode_wiy_wyz_to_0_in_wkz_wky_spans, find_slash_wiy_or_wyz_for_round},
    {recode_mark2to7_to_g_in_wkz_wky_spans, find_mark2to7_for_round},
    {recode_wj_to_8_in_wkz_wky_spans, find_slash_wj_for_round},
    {recode_ww_to_5_in_wkz_wky_spans, find_slash_ww_for_round},
    {recode_wt_to_7_in_wkz_wky_spans, find_slash_wt_for_round},
};
constexpr Member kSquareMembers[] = {
    {recode_wiy_wyz_to_0_in_wiz_wzy_spans, find_slash_wiy_or_wyz},
    {recode_mark2to7_to_g_in_wiz_wzy_spans, find_mark2to7},
    {recode_wj_to_8_in_wiz_wzy_spans, find_slash_wj},
    {recode_ww_to_5_in_wiz_wzy_spans, find_slash_ww},
    {recode_wt_to_7_in_wiz_wzy_spans, find_slash_wt},
};
constexpr Member kCurlyMembers[] = {
    {recode_wiy_wyz_to_0_in_wlz_wly_spans, find_slash_wiy_or_wyz},
    {recode_mark2to7_to_g_in_wlz_wly_spans, find_mark2to7},
    {recode_wj_to_8_in_wlz_wly_spans, find_slash_wj},
    {recode_ww_to_5_in_wlz_wly_spans, find_slash_ww},
    {recode_wt_to_7_in_wlz_wly_spans, find_slash_wt},
};
constexpr Member kQuotationMembers[] = {
    {recode_mark2to7_to_i_in_wyz_wiy_spans, find_mark2to7},
    {recode_wj_to_2_in_wyz_wiy_spans, find_slash_wj},
    {recode_ww_to_9_in_wyz_wiy_spans, find_slash_ww},
    {recode_wt_to_6_in_wyz_wiy_spans, find_slash_wt},
    {recode_wky_wkz_to_1_in_wyz_wiy_spans, find_slash_wky_or_wkz},
    {recode_wiz_wzy_to_3_in_wyz_wiy_spans, find_slash_wiz_or_wzy},
    {recode_wly_wlz_to_4_in_wyz_wiy_spans, find_slash_wly_or_wlz},
};

// In the order they run: a quotation mark inside brackets is marked before
// the quotation group looks for its openers, brackets inside quotation marks
// only after all three bracket groups ran.
constexpr BracketGroup kGroups[] = {
    {find_slash_wkz, find_slash_wky, kRoundMembers},
    {find_slash_wiz, find_slash_wzy, kSquareMembers},
    {find_slash_wlz, find_slash_wly, kCurlyMembers},
    {find_slash_wyz, find_slash_wiy, kQuotationMembers},
};

void run_group(Text& text, const BracketGroup& group) {
  const Positions openers = group.openers(text);
  if (openers.empty()) return;
  const Positions closers = group.closers(text);
  // Every member's targets are taken before the first member runs; the
  // marks change single bytes, so the positions stay valid.
  std::vector<Positions> targets;
  targets.reserve(group.members.size());
  for (const Member& member : group.members) targets.push_back(member.targets(text));
  for (std::size_t m = 0; m < group.members.size(); ++m) {
    text = group.members[m].rewrite(text, openers, targets[m], closers);
  }
}

}  // namespace

BracketMarks mark_bracket_spans(TextView retagged) {
  BracketMarks marks;
  marks.dollar_pos = find_dollar(retagged);
  marks.p1 = find_slash(retagged);
  marks.marked.assign(retagged.begin(), retagged.end());
  for (const BracketGroup& group : kGroups) run_group(marks.marked, group);
  return marks;
}

}  // namespace annotate
