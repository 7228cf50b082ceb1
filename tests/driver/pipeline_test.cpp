// The whole run in memory, and the load step on the input's bytes.
#include "driver/pipeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/load.h"
#include "platform/console.h"
#include "tests/support/files.h"
#include "tests/support/gbk.h"

namespace annotate {
namespace {

using test_support::gbk;

const std::string kInputPath = "./分词文件d.txt";
const std::string kUnreadable = "cannot read the input file ./分词文件d.txt; the run goes on with an empty text";
const std::string kCut =
    "the input file ./分词文件d.txt is longer than 1000 bytes; only its first 1000 bytes were read";

struct Captured {
  platform::Console console = platform::Console::in_memory();
  InMemoryRun result;

  explicit Captured(const std::optional<std::string>& input) {
    std::optional<Text> bytes;
    if (input) bytes = to_text(*input);
    result = run_in_memory(bytes, kInputPath, console);
  }
  const std::string& trace() const { return console.captured(); }
};

TEST(InMemoryRun, TheOverviewSentenceGivesTheGoldenTraceAndItsFiles) {
  const auto golden = test_support::read_file(ANNOTATE_TEST_DATA "/trace_overview.txt");
  ASSERT_TRUE(golden.has_value());
  const Captured run(gbk("我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj"));
  EXPECT_EQ(run.trace(), *golden);
  EXPECT_TRUE(run.result.problems.empty());
  EXPECT_FALSE(run.result.input_failed);
  // Each word at the blank fill of its token: before the template's bytes 0,
  // 12, 23, 36, 47, 58 and 69 (the "/" of the tag skeleton, the first at 0).
  const std::string annotated = gbk("我") + "_ss00100400r" + gbk("吃") + "r$_ss002004" + gbk("了") +
                                "00v$_ss006004" + gbk("一") + "00ule$_ss00" + gbk("个") + "400400mq$_s" +
                                gbk("苹果") + "s00300400n$" + gbk("。") + "_ss00000000wj$";
  const OutputFiles& files = run.result.run.files;
  EXPECT_EQ(to_string(files.annotated), annotated);
  EXPECT_EQ(files.str_003, "6,");
  EXPECT_EQ(files.response, "1");
}

TEST(InMemoryRun, NoInputRunsThroughOnAnEmptyTextAndSaysSo) {
  const Captured run(std::nullopt);
  EXPECT_TRUE(run.result.input_failed);
  EXPECT_EQ(run.result.problems, std::vector<std::string>{kUnreadable});
  EXPECT_TRUE(run.result.run.str1.empty());
  EXPECT_TRUE(run.trace().ends_with("--------------p_003--------------------"));
  EXPECT_TRUE(run.result.run.files.annotated.empty());
  EXPECT_EQ(run.result.run.files.str_003, "");
  EXPECT_EQ(run.result.run.files.response, "1");
}

TEST(InMemoryRun, ASentenceBeyondTheQueryNumbersIsSaid) {
  // 333 nouns without words: 999 bytes, a span of 3667.
  std::string text;
  for (int i = 0; i < 333; ++i) text += "/n ";
  const Captured run(text);
  EXPECT_FALSE(run.result.input_failed);
  EXPECT_EQ(run.result.problems, std::vector<std::string>{std::string(kBeyondLimitMessage)});
}

TEST(InMemoryRun, ACutInputIsSaidBeforeATooLongSentence) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "/n ";
  const Captured run(text);
  EXPECT_FALSE(run.result.input_failed);
  EXPECT_EQ(run.result.problems, (std::vector<std::string>{kCut, std::string(kBeyondLimitMessage)}));
  EXPECT_EQ(run.result.run.str1.size(), 1000u);
}

struct LoadCase {
  const char* what;
  std::optional<std::string> input;
  std::string str1;
  LoadProblem problem;
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }
};

class LoadText : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadText, TakesAtMost1000BytesUpToTheFirstZeroByte) {
  const LoadCase& c = GetParam();
  std::optional<Text> bytes;
  if (c.input) bytes = to_text(*c.input);
  const LoadedText loaded = load_text(bytes);
  EXPECT_EQ(to_string(loaded.str1), c.str1);
  EXPECT_EQ(loaded.problem, c.problem);
}

const LoadCase kLoadCases[] = {
    {"no input", std::nullopt, "", LoadProblem::unreadable},
    {"an empty input", std::string(), "", LoadProblem::none},
    {"a short input", std::string("a/n b/v"), "a/n b/v", LoadProblem::none},
    {"exactly 1000 bytes", std::string(1000, 'a'), std::string(1000, 'a'), LoadProblem::none},
    {"1001 bytes", std::string(1001, 'a'), std::string(1000, 'a'), LoadProblem::cut},
    {"a zero byte ends the text", std::string("a/n\0b/v", 7), "a/n", LoadProblem::none},
    {"a zero byte first", std::string("\0a/n", 4), "", LoadProblem::none},
    {"a zero byte after 1000 bytes is cut off", std::string(1000, 'a') + std::string(1, '\0'),
     std::string(1000, 'a'), LoadProblem::cut},
};
INSTANTIATE_TEST_SUITE_P(Inputs, LoadText, ::testing::ValuesIn(kLoadCases));

TEST(LoadProblemMessage, SaysWhatWentWrongWithThePath) {
  EXPECT_EQ(load_problem_message(LoadProblem::none, kInputPath), "");
  EXPECT_EQ(load_problem_message(LoadProblem::unreadable, kInputPath), kUnreadable);
  EXPECT_EQ(load_problem_message(LoadProblem::cut, kInputPath), kCut);
}

}  // namespace
}  // namespace annotate
