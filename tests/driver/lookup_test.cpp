/*
 * Checks how keys into the grammar library are built, what stands in for a sentence whose key is
 * missing, and what the lookup prints. A LookupRun holds the arrays that the lookup takes as ready
 * input. A test fills them by hand, runs the lookup, then compares the joined results and the
 * captured console text. Sentences are looked up by a coarse string and by a fine one, and the two
 * passes keep separate results and separate lists of missing keys.
 */
#include "driver/lookup.h"

#include <gtest/gtest.h>

#include "driver/trace.h"
#include "platform/console.h"

namespace annotate {
namespace {

const char kOverviewTemplate[] =
    "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";

// What the lookup reads, as the steps before it leave it for a text of
// `sentences` sentences, and a console for its trace.
struct LookupRun {
  platform::Console console = platform::Console::in_memory();
  Text skeleton;
  Positions period_pos;
  QueryNumbers numbers;
  PosStrings strings;

  // One end position per sentence makes this the sentence count, 0 when no end was found.
  int n036() const { return static_cast<int>(period_pos.size()); }
  int placeholder(int k) const {
    return placeholder_length(numbers.sentence_span, k);
  }
  // The trace prints from the finished lookup, so it has to come second. Later traces on the same
  // LookupRun add to the same captured text.
  SentenceLookup look_up(const GrammarLibrary& library) {
    SentenceLookup lookup = look_up_sentences(library, strings, numbers, period_pos);
    trace_lookup(console, numbers, lookup, n036());
    return lookup;
  }
};

// These values must agree with each other. The skeleton is 83 bytes long, which is the span, and
// its byte 78 is the w of wj. Offsets 6 and 12 are the first # of the coarse and the fine string:
// an end mark points at the #, not past it.
void set_overview(LookupRun& run) {
  run.skeleton = to_text("/@@@@@@@@ri$/@@@@@@@@v$/@@@@@@@@ule$/@@@@@@@@m$/@@@@@@@@q$/@@@@@@@@n$/@@@@@@@@wj$7$");
  run.period_pos = {78};
  run.numbers.sentence_span = {83};
  run.numbers.query_num_a = {1000000000u};
  run.numbers.query_num_b = {1083100000u};
  run.numbers.query_num_c = {1060000000u};
  run.strings.str0a0 = "rvumqn##";
  run.strings.coarse_ends = {6};
  run.strings.str0i0 = "r*rvu*l*emqn##";
  run.strings.ri036r = {12};
}

// The three numbers run together as thirty digits. The # at the end mark belongs to the key, the
// second # of the string does not.
TEST(QueryKey, TheDigitsABlankAndTheSentencePart) {
  LookupRun t;
  set_overview(t);
  EXPECT_EQ(query_key(t.numbers, t.strings.str0a0, t.strings.coarse_ends, 0),
            "100000000010831000001060000000 rvumqn#");
  EXPECT_EQ(query_key(t.numbers, t.strings.str0i0, t.strings.ri036r, 0),
            "100000000010831000001060000000 r*rvu*l*emqn#");
}

TEST(QueryKey, LaterSentencesStartAfterThePreviousEndMark) {
  QueryNumbers n;
  n.query_num_a = {1000000000u, 1000000000u};
  n.query_num_b = {1037100000u, 1035100000u};
  n.query_num_c = {1030000000u, 1030000000u};
  const std::string str0a0 = "rvu#an##";
  std::vector<int> ends = {3, 6};
  EXPECT_EQ(query_key(n, str0a0, ends, 0), "100000000010371000001030000000 rvu#");
  // Sentence 1 starts at 3 + 1 = 4 and runs through offset 6, so the # at offset 7 stays out.
  EXPECT_EQ(query_key(n, str0a0, ends, 1), "100000000010351000001030000000 an#");
  // An end mark past the string is cut at the string's end.
  ends = {3, 40};
  EXPECT_EQ(query_key(n, str0a0, ends, 1), "100000000010351000001030000000 an##");
}

TEST(Placeholder, AsLongAsTheSpanOfItsSentence) {
  LookupRun r;
  set_overview(r);
  // A lone sentence whose span reaches the skeleton's end is no exception.
  EXPECT_EQ(r.placeholder(0), 83);
  r.numbers.sentence_span = {40, 30, 3};
  r.period_pos = {35, 65, 68};
  EXPECT_EQ(r.placeholder(0), 40);
  EXPECT_EQ(r.placeholder(1), 30);
  EXPECT_EQ(r.placeholder(2), 3);
  // Never zero or negative, and nothing read past the spans.
  r.numbers.sentence_span = {0, -4};
  EXPECT_EQ(r.placeholder(0), 1);
  EXPECT_EQ(r.placeholder(1), 1);
  EXPECT_EQ(r.placeholder(2), 1);
}

// Only the coarse key is in the library, so the passes part: the coarse one lists nothing missing,
// while the fine one writes one x per byte of the span and records its key in v07i.
TEST(Lookup, FoundKeysGiveTemplatesMissingOnesPlaceholders) {
  LookupRun t;
  set_overview(t);
  GrammarLibrary library;
  library["100000000010831000001060000000 rvumqn#"] = kOverviewTemplate;
  const SentenceLookup lookup = t.look_up(library);
  EXPECT_EQ(lookup.syntax_all_coarse, kOverviewTemplate);
  EXPECT_TRUE(lookup.v07.empty());
  EXPECT_EQ(lookup.syntax_all_fine, std::string(83, 'x'));
  EXPECT_EQ(lookup.v07i, (std::vector<std::string>{"100000000010831000001060000000 r*rvu*l*emqn#"}));
  // One sentence: the coarse pass prints nothing of its own.
  EXPECT_EQ(t.console.captured(), "--------------查得的句法字符串----：" + std::string(83, 'x'));
}

TEST(Lookup, TraceOfThreeSentences) {
  LookupRun t;
  t.skeleton = to_text(std::string(120, '$'));
  t.period_pos = {30, 60, 90};
  t.numbers.sentence_span = {35, 30, 30};
  t.numbers.query_num_a = {1000000000u, 1000000000u, 2000000001u};
  t.numbers.query_num_b = {1035100000u, 1030100000u, 1030100000u};
  t.numbers.query_num_c = {1020000000u, 1020000000u, 1020000000u};
  t.strings.str0a0 = "n#v#a##";
  t.strings.coarse_ends = {1, 3, 5};
  // With equal strings and equal end marks, one library entry serves both passes, and T0 shows up
  // in both results.
  t.strings.str0i0 = "n#v#a##";
  t.strings.ri036r = {1, 3, 5};
  GrammarLibrary library;
  library["100000000010351000001020000000 n#"] = "T0";
  const SentenceLookup lookup = t.look_up(library);
  // The fine pass shows the first number of the third sentence as its key is
  // begun; the coarse pass shows what the first two sentences got.
  EXPECT_EQ(t.console.captured(), "2000000001--------------查得的句法字符串----：T0" + std::string(30, 'x') +
                                      std::string(30, 'x') + "T0" + std::string(30, 'x'));
  EXPECT_EQ(lookup.v07.size(), 2u);
}

TEST(Lookup, NoSentenceEndLooksNothingUp) {
  LookupRun t;
  GrammarLibrary library;
  library["x"] = 'y';
  SentenceLookup lookup;
  lookup.syntax_all_coarse = "stale";
  // The returned value replaces the whole struct, so the stale text must vanish although no
  // sentence was looked up.
  lookup = t.look_up(library);
  trace_query_numbers(t.console, t.numbers, t.n036());
  EXPECT_TRUE(lookup.syntax_all_coarse.empty());
  EXPECT_TRUE(lookup.syntax_all_fine.empty());
  EXPECT_TRUE(lookup.v07.empty() && lookup.v07i.empty());
  EXPECT_EQ(t.console.captured(),
            "--------------查得的句法字符串----："
            "-------注：通过共享资源添加库数据。！-----------------------（p036[]）各分句包含的查询数字------ ：           "
            "--------------------");
}

TEST(QueryNumbers, DumpedTenDigitsEachThenDashes) {
  LookupRun t;
  set_overview(t);
  trace_query_numbers(t.console, t.numbers, t.n036());
  EXPECT_TRUE(t.console.captured().ends_with("100000000010831000001060000000-----------------------"));
}

}  // namespace
}  // namespace annotate
