#include "driver/bracket_marks.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/scan.h"
#include "finders/punctuation/slash_tags.h"
#include "finders/punctuation/span_rewriters.h"
#include "finders/tokens/gaps.h"

namespace annotate {
namespace {

using Finder = Positions (*)(TextView);

// One span rewriter of a group: the mark it writes and the test of its
// targets.
struct Member {
  Byte mark;
  scan::PatternView pattern;
};

namespace rewriter = span_marks;
namespace finder = finder_patterns;

constexpr std::array kRoundMembers = {
    Member{rewriter::recode_wiy_wyz_to_0_in_wkz_wky_spans, finder::find_slash_wiy_or_wyz.view()},
    Member{rewriter::recode_mark2to7_to_g_in_wkz_wky_spans, finder::find_mark2to7.view()},
    Member{rewriter::recode_wj_to_8_in_wkz_wky_spans, finder::find_slash_wj.view()},
    Member{rewriter::recode_ww_to_5_in_wkz_wky_spans, finder::find_slash_ww.view()},
    Member{rewriter::recode_wt_to_7_in_wkz_wky_spans, finder::find_slash_wt.view()},
};
constexpr std::array kSquareMembers = {
    Member{rewriter::recode_wiy_wyz_to_0_in_wiz_wzy_spans, finder::find_slash_wiy_or_wyz.view()},
    Member{rewriter::recode_mark2to7_to_g_in_wiz_wzy_spans, finder::find_mark2to7.view()},
    Member{rewriter::recode_wj_to_8_in_wiz_wzy_spans, finder::find_slash_wj.view()},
    Member{rewriter::recode_ww_to_5_in_wiz_wzy_spans, finder::find_slash_ww.view()},
    Member{rewriter::recode_wt_to_7_in_wiz_wzy_spans, finder::find_slash_wt.view()},
};
constexpr std::array kCurlyMembers = {
    Member{rewriter::recode_wiy_wyz_to_0_in_wlz_wly_spans, finder::find_slash_wiy_or_wyz.view()},
    Member{rewriter::recode_mark2to7_to_g_in_wlz_wly_spans, finder::find_mark2to7.view()},
    Member{rewriter::recode_wj_to_8_in_wlz_wly_spans, finder::find_slash_wj.view()},
    Member{rewriter::recode_ww_to_5_in_wlz_wly_spans, finder::find_slash_ww.view()},
    Member{rewriter::recode_wt_to_7_in_wlz_wly_spans, finder::find_slash_wt.view()},
};
constexpr std::array kQuotationMembers = {
    Member{rewriter::recode_mark2to7_to_i_in_wyz_wiy_spans, finder::find_mark2to7.view()},
    Member{rewriter::recode_wj_to_2_in_wyz_wiy_spans, finder::find_slash_wj.view()},
    Member{rewriter::recode_ww_to_9_in_wyz_wiy_spans, finder::find_slash_ww.view()},
    Member{rewriter::recode_wt_to_6_in_wyz_wiy_spans, finder::find_slash_wt.view()},
    Member{rewriter::recode_wky_wkz_to_1_in_wyz_wiy_spans, finder::find_slash_wky_or_wkz.view()},
    Member{rewriter::recode_wiz_wzy_to_3_in_wyz_wiy_spans, finder::find_slash_wiz_or_wzy.view()},
    Member{rewriter::recode_wly_wlz_to_4_in_wyz_wiy_spans, finder::find_slash_wly_or_wlz.view()},
};

// How far around a span its targets' tests read. A target t inside the span
// (opener < t < closer) is recorded by a test tried at t - shift, which reads
// `reach` bytes from there at most: so every test that can record such a
// target reads only the bytes from opener + 1 - (largest shift) up to
// closer + (largest reach), and gives there what it gives on the whole
// string.
struct Reach {
  int before = 0;
  int after = 0;
};

template <std::size_t N>
constexpr Reach reach_of(const std::array<Member, N>& members) {
  Reach reach;
  for (const Member& member : members) {
    reach.before = std::max(reach.before, member.pattern.shift);
    reach.after = std::max(reach.after, scan::bytes_read(member.pattern));
  }
  return reach;
}

struct BracketGroup {
  Finder openers;
  Finder closers;
  std::span<const Member> members;
  Reach reach;
};

// In the order they run: a quotation mark inside brackets is marked before
// the quotation group looks for its openers, brackets inside quotation marks
// only after all three bracket groups ran.
constexpr BracketGroup kGroups[] = {
    {find_slash_wkz, find_slash_wky, kRoundMembers, reach_of(kRoundMembers)},
    {find_slash_wiz, find_slash_wzy, kSquareMembers, reach_of(kSquareMembers)},
    {find_slash_wlz, find_slash_wly, kCurlyMembers, reach_of(kCurlyMembers)},
    {find_slash_wyz, find_slash_wiy, kQuotationMembers, reach_of(kQuotationMembers)},
};

// Every member's targets inside the spans, ascending: each member's test runs
// over the stretch of the string around each span only, as a target outside
// every span gets no mark.
std::vector<Positions> targets_inside(TextView text, const BracketGroup& group, std::span<const BracketSpan> spans) {
  const std::size_t members = group.members.size();
  std::vector<Positions> inside(members);
  const int len = length_of(text);
  for (const BracketSpan& span : spans) {
    const int from = std::clamp(span.opener + 1 - group.reach.before, 0, len);
    const int to = std::clamp(span.closer + group.reach.after, from, len);
    const TextView stretch = text.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    for (std::size_t m = 0; m < members; ++m) {
      scan::scan(group.members[m].pattern, stretch, [&](int at) {
        const int t = from + at;
        if (span.opener < t && t < span.closer) inside[m].push_back(t);
      });
    }
  }
  return inside;
}

void run_group(Text& text, const BracketGroup& group) {
  const Positions openers = group.openers(text);
  if (openers.empty()) return;
  const Positions closers = group.closers(text);
  const std::vector<BracketSpan> spans = bracket_spans(openers, closers);
  if (spans.empty()) return;
  // Every member's targets are taken before the first member writes its
  // mark; the marks change single bytes, so the positions stay valid.
  const std::vector<Positions> targets = targets_inside(text, group, spans);
  for (std::size_t m = 0; m < group.members.size(); ++m) {
    mark_inside_spans(text, spans, targets[m], group.members[m].mark);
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
