// The span rewriters: pairing of openers and closers, the marks they write,
// and the bracket marking of whole working strings group by group.
#include "finders/punctuation/span_rewriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/scan.h"
#include "driver/bracket_marks.h"
#include "finders/punctuation/slash_tags.h"

namespace annotate {
namespace {

// A working string of one-letter words: "wkz n $3$ wky" is "a/wkz$a/n$3$a/wky".
// An item holding a "$" is a gap marker, plain or marked, and stands in place
// of the separator; the others are tags, each a token of its own.
std::string line(const std::string& items) {
  std::istringstream in(items);
  std::string out;
  bool after_tag = false;
  for (std::string item; in >> item;) {
    if (item.find('$') != std::string::npos) {
      out += item;
      after_tag = false;
    } else {
      out += (after_tag ? "$a/" : "a/") + item;
      after_tag = true;
    }
  }
  return out;
}

std::string repeat(const std::string& items, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += items + " ";
  return out;
}

// The first "$" of every gap marker "$2$" to "$7$": the gap-marker targets.
Positions gap_markers(TextView text) {
  static constexpr auto marker = scan::compile(0, "$[2-7]$");
  return scan::find_all(marker.view(), text);
}

// ---------------------------------------------------------------------------
// One rewriter, its lists taken from the text: the curly-bracket tags inside
// quotation marks, mark "4".

std::string recode_curly_in_quotes(const std::string& text) {
  const TextView t = as_bytes(text);
  return to_string(recode_wly_wlz_to_4_in_wyz_wiy_spans(t, find_slash_wyz(t), find_slash_wly_or_wlz(t),
                                                         find_slash_wiy(t)));
}

struct SpanCase {
  const char* what;
  std::string text;
  std::string expected;
};

class SpanPairingTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanPairingTest, MarksTargetsStrictlyInsideOutermostSpans) {
  const SpanCase& c = GetParam();
  const std::string result = recode_curly_in_quotes(c.text);
  EXPECT_EQ(result, c.expected) << c.what;
  EXPECT_EQ(result.size(), c.text.size()) << c.what;
}

const SpanCase kPairing[] = {
    {"one span: the tags before and after it stay", line("wly wyz wlz wiy wly"), line("wly wyz 4lz wiy wly")},
    {"two spans: the tag between them stays", line("wyz wly wiy wly wyz wlz wiy"),
     line("wyz 4ly wiy wly wyz 4lz wiy")},
    {"a span nested in another: marked up to the outer closer", line("wyz wly wyz wlz wiy wly wiy wlz"),
     line("wyz 4ly wyz 4lz wiy 4ly wiy wlz")},
    {"two spans side by side inside a third", line("wyz wly wyz wiy wlz wyz wiy wly wiy wlz"),
     line("wyz 4ly wyz wiy 4lz wyz wiy 4ly wiy wlz")},
    {"the only target after the span", line("wyz n wiy wly"), line("wyz n wiy wly")},
    {"no target at all", line("wyz n wiy"), line("wyz n wiy")},
    {"after eight spans without a target", line(repeat("wyz n wiy", 8) + "wyz wly wiy"),
     line(repeat("wyz n wiy", 8) + "wyz 4ly wiy")},
    // Openers and closers that do not balance: a closer closes the latest
    // opener still open, a stray closer is ignored, an opener never closed
    // opens nothing.
    {"an opener that never closes", line("wyz wly wlz"), line("wyz wly wlz")},
    {"a stray closer before the first opener", line("wiy wly wyz wlz wiy wly"), line("wiy wly wyz 4lz wiy wly")},
    {"a closer before its opener", line("wly wiy wlz wyz wly"), line("wly wiy wlz wyz wly")},
    {"one closer short: the inner opener closes", line("wyz wly wyz wlz wiy wly"),
     line("wyz wly wyz 4lz wiy wly")},
    {"one closer too many", line("wyz wly wiy wlz wiy wyz wly wiy"), line("wyz 4ly wiy wlz wiy wyz 4ly wiy")},
    {"closers only", line("wiy wly wiy wlz"), line("wiy wly wiy wlz")},
    {"openers only", line("wyz wly wyz wlz"), line("wyz wly wyz wlz")},
};

INSTANTIATE_TEST_SUITE_P(Curly, SpanPairingTest, ::testing::ValuesIn(kPairing));

std::string recode_gaps_in_round(const std::string& text) {
  const TextView t = as_bytes(text);
  return to_string(recode_mark2to7_to_g_in_wkz_wky_spans(t, find_slash_wkz(t), gap_markers(t), find_slash_wky(t)));
}

TEST(SpanRewriter, GapMarkerInsideTheSpanGetsGOverItsFirstDollar) {
  EXPECT_EQ(recode_gaps_in_round(line("wkz n $3$ wky $3$ n")), line("wkz n g3$ wky $3$ n"));
  const std::string four_empty = repeat("wkz n wky", 4);
  EXPECT_EQ(recode_gaps_in_round(line(four_empty + "wkz $3$ n wky")), line(four_empty + "wkz g3$ n wky"));
  EXPECT_EQ(recode_gaps_in_round(line("wkz n $1$ n $2$ n wky")), line("wkz n $1$ n g2$ n wky"));
}

TEST(SpanRewriter, TargetsOutsideTheTextAreSkipped) {
  const std::string text = line("wyz wly wiy");
  const int len = static_cast<int>(text.size());
  const std::vector<int> openers = {INT_MIN}, closers = {INT_MAX};
  const std::vector<int> targets = {INT_MIN, -1, 8, len, len + 1000, INT_MAX};
  const Text result = recode_wly_wlz_to_4_in_wyz_wiy_spans(as_bytes(text), openers, targets, closers);
  std::string expected = text;
  expected[8] = '4';
  EXPECT_EQ(to_string(result), expected);
}

TEST(SpanRewriter, TheEmptyTextStaysEmpty) {
  const std::vector<int> openers = {0}, targets = {1}, closers = {2};
  EXPECT_TRUE(recode_wj_to_8_in_wkz_wky_spans(TextView{}, openers, targets, closers).empty());
}

// For balanced lists the spans are those of the walk over the opener and
// closer lists in text order that opens a span at an opener met while none is
// open and closes it at the first closer at which as many closers as openers
// have been met since: checked against that walk on random balanced texts
// with targets everywhere.
TEST(SpanRewriter, BalancedListsPairAsTheDepthWalk) {
  std::mt19937 rng(4103);
  for (int round = 0; round < 500; ++round) {
    std::vector<int> openers, closers, targets;
    std::vector<char> marked;
    int depth = 0;
    int pairs_left = static_cast<int>(rng() % 7);
    int position = 1;
    while (pairs_left > 0 || depth > 0) {
      const unsigned roll = rng() % 3;
      if (roll == 0) {
        targets.push_back(position);
        marked.push_back(depth > 0 ? 1 : 0);
      } else if (roll == 1 && pairs_left > 0) {
        openers.push_back(position);
        ++depth;
        --pairs_left;
      } else if (depth > 0) {
        closers.push_back(position);
        --depth;
      }
      position += 5;
    }
    targets.push_back(position);
    marked.push_back(0);
    std::string text(static_cast<std::size_t>(position + 2), 'w');
    std::string expected = text;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (marked[t] != 0) expected[static_cast<std::size_t>(targets[t])] = '8';
    }
    EXPECT_EQ(to_string(recode_wj_to_8_in_wkz_wky_spans(as_bytes(text), openers, targets, closers)), expected)
        << "round " << round;
  }
}

// Whatever the lists (unsorted, repeated, outside the text), every rewriter
// keeps the length and changes only listed targets, to its own mark.
TEST(SpanRewriter, AnyListsChangeOnlyTargetsToTheMark) {
  std::mt19937 rng(22);
  const auto random_list = [&rng](int hi) {
    std::vector<int> list(rng() % 6);
    for (int& p : list) p = static_cast<int>(rng() % static_cast<unsigned>(hi + 10)) - 5;
    if (rng() % 2 == 0) std::sort(list.begin(), list.end());
    return list;
  };
  ASSERT_EQ(span_rewriters().size(), 22u);
  for (int round = 0; round < 300; ++round) {
    const std::string text(rng() % 30, 'x');
    const int len = static_cast<int>(text.size());
    const std::vector<int> openers = random_list(len), targets = random_list(len), closers = random_list(len);
    for (const SpanRewriterEntry& rewriter : span_rewriters()) {
      const Text result = rewriter.rewrite(as_bytes(text), openers, targets, closers);
      ASSERT_EQ(result.size(), text.size()) << rewriter.name;
      for (int p = 0; p < len; ++p) {
        if (result[static_cast<std::size_t>(p)] == 'x') continue;
        EXPECT_EQ(result[static_cast<std::size_t>(p)], rewriter.mark) << rewriter.name;
        EXPECT_NE(std::find(targets.begin(), targets.end(), p), targets.end()) << rewriter.name << " at " << p;
      }
    }
  }
}

// Against every target tried with every pair of an opener and the closer that
// closes it (each closer the latest opener still open, walking the lists in
// their order), on random lists: sorted or not, repeated, empty, outside the
// text, targets on the ends of spans.
TEST(SpanRewriter, AgreesWithEveryTargetAgainstEveryPair) {
  std::mt19937 rng(6067);
  const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 3000; ++round) {
    const int len = below(40);
    const auto random_list = [&](int most) {
      std::vector<int> list(static_cast<std::size_t>(below(most + 1)));
      for (int& p : list) p = below(len + 8) - 4;
      if (below(5) != 0) std::sort(list.begin(), list.end());
      return list;
    };
    const std::vector<int> openers = random_list(6), closers = random_list(6);
    std::vector<int> targets = random_list(12);
    // Targets on the ends of the spans, too.
    for (const int o : openers) {
      if (below(2) == 0) targets.push_back(o);
    }
    for (const int c : closers) {
      if (below(2) == 0) targets.push_back(c - 1);
    }
    if (below(2) == 0) std::sort(targets.begin(), targets.end());

    std::vector<std::pair<int, int>> pairs;
    std::vector<int> open;
    std::size_t i = 0;
    for (const int c : closers) {
      while (i < openers.size() && openers[i] < c) open.push_back(openers[i++]);
      if (open.empty()) continue;
      pairs.emplace_back(open.back(), c);
      open.pop_back();
    }
    std::string text(static_cast<std::size_t>(len), 'w');
    std::string expected = text;
    for (const int t : targets) {
      for (const auto& [o, c] : pairs) {
        if (o < t && t < c && t >= 0 && t < len) expected[static_cast<std::size_t>(t)] = '8';
      }
    }
    ASSERT_EQ(to_string(recode_wj_to_8_in_wkz_wky_spans(as_bytes(text), openers, targets, closers)), expected)
        << "round " << round;
    Text in_place = to_text(text);
    mark_inside_spans(in_place, bracket_spans(openers, closers), targets, '8');
    ASSERT_EQ(to_string(in_place), expected) << "round " << round;
  }
}

// ---------------------------------------------------------------------------
// The bracket marking of whole working strings, by the driver's own step and
// its table of bracket groups: the groups in the order round, square, curly,
// quotation; a group without openers does not run; each group's lists are
// taken from the string as the groups before it left it, and its members run
// in order, each on the result of the one before.

std::string mark_brackets(const std::string& working) {
  return to_string(mark_bracket_spans(as_bytes(working)).marked);
}

// Every kind of target inside one pair of brackets of each kind, and the
// same targets outside them.
struct BracketKind {
  const char* opener;
  const char* closer;
};

class BracketGroupTest : public ::testing::TestWithParam<BracketKind> {};

TEST_P(BracketGroupTest, MarksWhatLiesInsideItsBrackets) {
  const std::string o = GetParam().opener, c = GetParam().closer;
  const std::string inside = "wj ww wt wyz n $2$ n $1$ wiy n $7$ ";
  EXPECT_EQ(mark_brackets(line("wj " + o + " " + inside + c + " wj ww wt wiy n $3$ wyz")),
            line("wj " + o + " 8j 5w 7t 0yz n g2$ n $1$ 0iy n g7$ " + c + " wj ww wt wiy n $3$ wyz"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BracketGroupTest,
                         ::testing::Values(BracketKind{"wkz", "wky"}, BracketKind{"wiz", "wzy"},
                                           BracketKind{"wlz", "wly"}));

const SpanCase kMarking[] = {
    {"inside quotation marks: their own marks and the bracket tags",
     line("wj wyz wj ww wt wkz wky wiz wzy wlz wly n $3$ n $1$ wiy wj ww wkz wky"),
     line("wj wyz 2j 9w 6t 1kz 1ky 3iz 3zy 4lz 4ly n i3$ n $1$ wiy wj ww wkz wky")},
    {"two pairs of round brackets and a full stop between them", line("wkz wj wky wj wkz wj wky"),
     line("wkz 8j wky wj wkz 8j wky")},
    {"several exclamation marks in one quotation", line("wyz wt n wt wt wiy"), line("wyz 6t n 6t 6t wiy")},
    {"round brackets nested in round brackets", line("wkz wj wkz ww wky wt wky wj"),
     line("wkz 8j wkz 5w wky 7t wky wj")},
    {"square inside round and round inside square", line("wkz wiz wj wzy wky wiz wkz wj wky wzy"),
     line("wkz wiz 8j wzy wky wiz wkz 8j wky wzy")},
    {"quotation marks inside round brackets open no quotation", line("wkz wyz wj n $3$ wiy wky"),
     line("wkz 0yz 8j n g3$ 0iy wky")},
    {"round brackets inside quotation marks", line("wyz wkz wj wky ww wiy"), line("wyz 1kz 8j 1ky 9w wiy")},
    {"ten pairs of square brackets, a gap marker in the last", line(repeat("wiz n wzy", 9) + "wiz $3$ n wzy"),
     line(repeat("wiz n wzy", 9) + "wiz g3$ n wzy")},
    {"a tag right before a gap marker is followed by the mark", line("wlz n $3$ n wly"), line("wlz n g3$ n wly")},
    {"closing tags without their opening tags", line("wky wj wzy ww wly wt wiy"), line("wky wj wzy ww wly wt wiy")},
    {"a quotation closing inside round brackets", line("wyz n wkz wj wiy wky wj"), line("wyz n wkz 8j 0iy wky wj")},
    {"and its quotation one closer short", line("wyz wj wyz wkz wiy wky ww wiy wt"),
     line("wyz wj wyz 1kz 0iy 1ky 9w wiy wt")},
    {"book-title brackets form no span", line("wfz wj wfy"), line("wfz wj wfy")},
};

class BracketMarkingTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(BracketMarkingTest, MarksTheWholeString) {
  const SpanCase& c = GetParam();
  EXPECT_EQ(mark_brackets(c.text), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Strings, BracketMarkingTest, ::testing::ValuesIn(kMarking));

}  // namespace
}  // namespace annotate
