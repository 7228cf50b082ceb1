#include "driver/lookup.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace annotate {
namespace {

const char kOverviewTemplate[] =
    "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";

// A run as the token coding leaves it for a text of `sentences` sentences.
struct LookupRun {
  platform::Console console = platform::Console::in_memory();
  Run run{console};
};

void set_overview(Run& run) {
  run.skeleton = to_text("/@@@@@@@@ri$/@@@@@@@@v$/@@@@@@@@ule$/@@@@@@@@m$/@@@@@@@@q$/@@@@@@@@n$/@@@@@@@@wj$7$");
  run.n036 = 1;
  run.period_pos = {78};
  run.sentence_span = {83};
  run.query_num_a = {1000000000u};
  run.query_num_b = {1083100000u};
  run.query_num_c = {1060000000u};
  run.str0a0 = "rvumqn##";
  run.rr036r = {6};
  run.str0i0 = "r*rvu*l*emqn##";
  run.ri036r = {12};
}

TEST(QueryKey, TheDigitsABlankAndTheSentencePart) {
  LookupRun t;
  set_overview(t.run);
  EXPECT_EQ(query_key(t.run, t.run.str0a0, t.run.rr036r, 0), "100000000010831000001060000000 rvumqn#");
  EXPECT_EQ(query_key(t.run, t.run.str0i0, t.run.ri036r, 0), "100000000010831000001060000000 r*rvu*l*emqn#");
}

TEST(QueryKey, LaterSentencesStartAfterThePreviousEndMark) {
  LookupRun t;
  annotate::Run& r = t.run;
  r.n036 = 2;
  r.query_num_a = {1000000000u, 1000000000u};
  r.query_num_b = {1037100000u, 1035100000u};
  r.query_num_c = {1030000000u, 1030000000u};
  r.str0a0 = "rvu#an##";
  r.rr036r = {3, 6};
  EXPECT_EQ(query_key(r, r.str0a0, r.rr036r, 0), "100000000010371000001030000000 rvu#");
  EXPECT_EQ(query_key(r, r.str0a0, r.rr036r, 1), "100000000010351000001030000000 an#");
  // An end mark past the string is cut at the string's end.
  r.rr036r = {3, 40};
  EXPECT_EQ(query_key(r, r.str0a0, r.rr036r, 1), "100000000010351000001030000000 an##");
}

TEST(Placeholder, LengthsOfMissingSentences) {
  LookupRun t;
  annotate::Run& r = t.run;
  set_overview(r);
  EXPECT_EQ(placeholder_length(r, 0), 76);  // span reaches the skeleton's end
  r.n036 = 3;
  r.sentence_span = {40, 30, 2};
  r.period_pos = {35, 65, 67};
  EXPECT_EQ(placeholder_length(r, 0), 38);
  EXPECT_EQ(placeholder_length(r, 1), 28);
  EXPECT_EQ(placeholder_length(r, 2), 1);  // never zero or negative
  r.sentence_span = {1, 30, 30};
  EXPECT_EQ(placeholder_length(r, 0), 1);
}

TEST(Lookup, FoundKeysGiveTemplatesMissingOnesPlaceholders) {
  LookupRun t;
  set_overview(t.run);
  GrammarLibrary library;
  library["100000000010831000001060000000 rvumqn#"] = kOverviewTemplate;
  look_up_sentences(t.run, library);
  EXPECT_EQ(t.run.syntax_all_coarse, kOverviewTemplate);
  EXPECT_TRUE(t.run.v07.empty());
  EXPECT_EQ(t.run.syntax_all_fine, std::string(76, 'x'));
  EXPECT_EQ(t.run.v07i, (std::vector<std::string>{"100000000010831000001060000000 r*rvu*l*emqn#"}));
  // One sentence: the coarse pass prints nothing of its own.
  EXPECT_EQ(t.console.captured(), "--------------查得的句法字符串----：" + std::string(76, 'x'));
}

TEST(Lookup, TraceOfThreeSentences) {
  LookupRun t;
  annotate::Run& r = t.run;
  r.n036 = 3;
  r.skeleton = to_text(std::string(120, '$'));
  r.period_pos = {30, 60, 90};
  r.sentence_span = {35, 30, 30};
  r.query_num_a = {1000000000u, 1000000000u, 2000000001u};
  r.query_num_b = {1035100000u, 1030100000u, 1030100000u};
  r.query_num_c = {1020000000u, 1020000000u, 1020000000u};
  r.str0a0 = "n#v#a##";
  r.rr036r = {1, 3, 5};
  r.str0i0 = "n#v#a##";
  r.ri036r = {1, 3, 5};
  GrammarLibrary library;
  library["100000000010351000001020000000 n#"] = "T0";
  look_up_sentences(r, library);
  // The fine pass shows the first number of the third sentence as its key is
  // begun; the coarse pass shows what the first two sentences got.
  EXPECT_EQ(t.console.captured(), "2000000001--------------查得的句法字符串----：T0" + std::string(28, 'x') +
                                      std::string(28, 'x') + "T0" + std::string(28, 'x'));
  EXPECT_EQ(r.v07.size(), 2u);
}

TEST(Lookup, NoSentenceEndLooksNothingUp) {
  LookupRun t;
  GrammarLibrary library;
  library["x"] = "y";
  t.run.syntax_all_coarse = "stale";
  look_up_sentences(t.run, library);
  print_query_numbers(t.run);
  EXPECT_TRUE(t.run.syntax_all_coarse.empty());
  EXPECT_TRUE(t.run.syntax_all_fine.empty());
  EXPECT_TRUE(t.run.v07.empty() && t.run.v07i.empty());
  EXPECT_EQ(t.console.captured(),
            "--------------查得的句法字符串----："
            "-------注：通过共享资源添加库数据。！-----------------------（p036[]）各分句包含的查询数字------ ：           "
            "--------------------");
}

TEST(QueryNumbers, DumpedTenDigitsEachThenDashes) {
  LookupRun t;
  set_overview(t.run);
  print_query_numbers(t.run);
  EXPECT_TRUE(t.console.captured().ends_with("100000000010831000001060000000-----------------------"));
}

}  // namespace
}  // namespace annotate
