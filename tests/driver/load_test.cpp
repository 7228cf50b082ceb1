// The load step and the trace of the first two steps, seen from outside: the
// program runs in a directory of its own on a prepared input file.
#include "driver/load.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using ::testing::StartsWith;
using test_support::gbk;
using test_support::kInputFile;
using test_support::ProgramRun;
using test_support::run_program;

constexpr std::string_view kLoadBanner = "☆☆☆☆☆☆☆☆编程顺序：1.加载中文分词词性标注文件☆☆☆☆☆☆☆☆";
constexpr std::string_view kLoadedLabel = "-----------分词文件（str1）--------------------------------";
constexpr std::string_view kLoadedEnd = "----------000---------";
constexpr std::string_view kNormaliseBanner =
    "☆☆☆☆☆☆☆☆编程顺序： 2， 对中文分词词性标注文件（字符串文件str)进行规范化预处理☆☆☆☆☆☆☆☆";
constexpr std::string_view kNormalisedLabel = "---------原字符串-------------：";

const std::string kNotUnderstood = "\xEF\xBF\xBD";  // U+FFFD

// What the first two steps print, for a loaded and a normalised text (UTF-8).
std::string trace_of_steps_1_2(std::string_view loaded, std::string_view normalised) {
  std::string s;
  for (std::string_view part :
       {kLoadBanner, kLoadedLabel, loaded, kLoadedEnd, kNormaliseBanner, kNormalisedLabel, normalised}) {
    s += part;
  }
  return s + "\n";
}

// The text that the load step echoed.
std::string echoed(const ProgramRun& run) {
  const auto from = run.out.find(kLoadedLabel);
  if (from == std::string::npos) return "(no echo)";
  const auto start = from + kLoadedLabel.size();
  const auto end = run.out.find(kLoadedEnd, start);
  if (end == std::string::npos) return "(echo not closed)";
  return run.out.substr(start, end - start);
}

std::string tokens(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += "ab/n ";
  s.resize(bytes);
  return s;
}

TEST(Load, TheOverviewSentenceTracesAsTheGoldenText) {
  const auto golden = test_support::read_file(ANNOTATE_TEST_DATA "/trace_steps_1_2.txt");
  ASSERT_TRUE(golden.has_value());
  const ProgramRun run = run_program(gbk("我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, StartsWith(*golden));
  EXPECT_EQ(*golden, trace_of_steps_1_2("我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj",
                                        "我/rr$吃/v$了/ule$一/m$个/q$苹果/n$。/wj$7$"));
}

TEST(Load, AMissingInputGivesAnEmptyTextAndStatus1) {
  const ProgramRun run = run_program(std::nullopt);
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.out, StartsWith(trace_of_steps_1_2("", "")));
  EXPECT_NE(run.err.find(std::string(kInputFile)), std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
}

TEST(Load, AnInputThatCannotBeReadIsAMissingInput) {
  const ProgramRun run = run_program(std::nullopt, {test_support::directory(std::string(kInputFile))});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.out, StartsWith(trace_of_steps_1_2("", "")));
  EXPECT_NE(run.err.find(std::string(kInputFile)), std::string::npos) << run.err;

  if (::geteuid() == 0) return;  // the superuser reads any file
  const ProgramRun closed =
      run_program("a/n", {test_support::file(std::string(kInputFile), "a/n", std::filesystem::perms::none)});
  EXPECT_EQ(closed.status, 1);
  EXPECT_THAT(closed.out, StartsWith(trace_of_steps_1_2("", "")));
}

TEST(Load, AnEmptyInputIsNoFailure) {
  const ProgramRun run = run_program("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, StartsWith(trace_of_steps_1_2("", "")));
}

TEST(Load, ReadsAtMost1000BytesAndSaysSoWhenThereIsMore) {
  const ProgramRun exact = run_program(tokens(1000));
  EXPECT_EQ(exact.status, 0);
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(echoed(exact), tokens(1000));

  const ProgramRun longer = run_program(tokens(1001));
  EXPECT_EQ(longer.status, 0);
  EXPECT_EQ(echoed(longer), tokens(1000));
  EXPECT_NE(longer.err.find("1000"), std::string::npos) << longer.err;

  const ProgramRun much_longer = run_program(tokens(5000));
  EXPECT_EQ(much_longer.status, 0);
  EXPECT_EQ(echoed(much_longer), tokens(1000));
  EXPECT_NE(much_longer.err.find("1000"), std::string::npos) << much_longer.err;
}

TEST(Load, ACharacterCutAt1000BytesShowsAsNotUnderstood) {
  const ProgramRun run = run_program(tokens(999) + gbk("我/r"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(echoed(run), tokens(999) + kNotUnderstood);
  EXPECT_NE(run.out.find(kNotUnderstood + std::string(kLoadedEnd) + std::string(kNormaliseBanner)),
            std::string::npos)
      << "the labels after the cut character are intact";
}

TEST(Load, AZeroByteEndsTheTextAndSaysWhere) {
  const ProgramRun run = run_program(std::string("a/n b/v\0c/n d/v", 15));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "annotate: the input file ./分词文件d.txt holds a zero byte at byte 8; the text was cut there "
            "(7 bytes kept)\n");
  EXPECT_THAT(run.out, StartsWith(trace_of_steps_1_2("a/n b/v", "a/n$b/v$7$")));

  const ProgramRun first = run_program(std::string("\0a/n", 4));
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err,
            "annotate: the input file ./分词文件d.txt holds a zero byte at byte 1; the text was cut there "
            "(0 bytes kept)\n");
  EXPECT_THAT(first.out, StartsWith(trace_of_steps_1_2("", "")));
}

TEST(Load, TextsArePrintedAsThemselves) {
  const ProgramRun run = run_program("100%/m %s/x %n/y %d%%/z");
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out,
              StartsWith(trace_of_steps_1_2("100%/m %s/x %n/y %d%%/z", "100%/m$%s/x$%n/y$%d%%/z$7$")));
}

}  // namespace
}  // namespace annotate
