// The whole run, as the user makes it: the built program in a directory of
// its own, from the input file to the three output files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::ProgramRun;
using test_support::run_program;
using ::testing::HasSubstr;
using ::testing::Not;

const char kOverview[] = "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj";
const char kOverviewTemplate[] =
    "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";

// `syntax` with each word put in at the blank-fill position of its token.
std::string words_at(std::string syntax, const std::vector<std::string>& words, const std::vector<int>& slashes) {
  std::size_t inserted = 0;
  for (std::size_t j = 0; j < words.size(); ++j) {
    syntax.insert(static_cast<std::size_t>(slashes[j]) + inserted, words[j]);
    inserted += words[j].size();
  }
  return syntax;
}

const std::vector<int> kOverviewSlashes = {0, 12, 23, 36, 47, 58, 69};
std::vector<std::string> overview_words() {
  return {gbk("我"), gbk("吃"), gbk("了"), gbk("一"), gbk("个"), gbk("苹果"), gbk("。")};
}

TEST(EndToEnd, OverviewSentenceWritesItsThreeFiles) {
  const ProgramRun run = run_program(gbk(kOverview));
  EXPECT_EQ(run.status, 0);
  // The sentence is found all the same: with single blanks its span is that
  // of another pattern. The first blank is byte 6, after 我/rr.
  EXPECT_EQ(run.err,
            "annotate: the input file ./分词文件d.txt has one blank between two tokens at byte 6, the first place "
            "with fewer than three, but the library's patterns have three blanks between tokens: a sentence with "
            "fewer is not found, or only by chance; write three blanks between tokens\n");
  ASSERT_TRUE(run.annotated.has_value());
  EXPECT_EQ(run.annotated->size(), 99u);
  EXPECT_EQ(*run.annotated, words_at(kOverviewTemplate, overview_words(), kOverviewSlashes));
  EXPECT_EQ(run.parameters, "6,");
  EXPECT_EQ(run.response, "1");
}

TEST(EndToEnd, WholeTraceOfTheOverviewSentence) {
  const auto golden = test_support::read_file(ANNOTATE_TEST_DATA "/trace_overview.txt");
  ASSERT_TRUE(golden.has_value());
  EXPECT_EQ(run_program(gbk(kOverview)).out, *golden);
}

TEST(EndToEnd, AMissingKeyGivesAPlaceholderAsLongAsItsSpan) {
  // The same sentence with an adjective for the noun: its span is 83, its
  // keys are in no row.
  const ProgramRun run = run_program(gbk("我/rr 吃/v 了/ule 一/m 个/q 苹果/a 。/wj"));
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(run.annotated.has_value());
  // As long as the expanded text: 83 "x" and the 16 bytes of the words.
  EXPECT_EQ(run.annotated->size(), 99u);
  EXPECT_EQ(*run.annotated, words_at(std::string(83, 'x'), overview_words(), kOverviewSlashes));
  EXPECT_THAT(run.out, HasSubstr("---v07有问题的句字查询键值---：100000000010831000001060000000 rvumqa#--"));
  EXPECT_THAT(run.out, HasSubstr("--：100000000010831000001060000000 r*rvu*l*emqa#--"));
}

TEST(EndToEnd, TokenCountFieldsOfThreeSentences) {
  // Twelve tokens and a full stop; a noun ended by a gap of five blanks; a
  // word without a tag ended by a second gap.
  const std::string text = "甲/n 乙/n 丙/n 丁/n 戊/n 己/n 庚/n 辛/n 壬/n 癸/n 子/n 丑/n 。/wj 苹果/n     你     ";
  const ProgramRun run = run_program(gbk(text));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.parameters, "13,1,0,");
  EXPECT_THAT(run.out, HasSubstr("------------p_036: 3"));
  EXPECT_THAT(run.out, HasSubstr("------------n_003: 0"));
}

TEST(EndToEnd, TheExampleIsAnnotatedWordByWord) {
  const auto input = test_support::read_file(ANNOTATE_EXAMPLES "/分词文件d.txt");
  ASSERT_TRUE(input.has_value());
  const ProgramRun run = run_program(*input);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, HasSubstr("---v07有问题的句字查询键值---：---字符串str0i0中数组v07i有问题的句字查询键值--：-----"));
  EXPECT_EQ(run.annotated,
            gbk("我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$"
                "你_ss00100600rr$去_ss00200600v$买_ss00200601v$一个_ss00400600mq$苹果_ss00300600n$！_ss00000000wt$"
                "我_ss00100500rr$吃_ss00200500v$了_ss00600500ule$一_ss00400500m$个_ss00400500q$苹果_ss00300500n$"
                "？_ss00000000ww$"));
  EXPECT_EQ(run.parameters, "6,6,7,");
  EXPECT_EQ(run.response, "1");
}

TEST(EndToEnd, AnOutputFileThatCannotBeWrittenIsSaidAndTheOthersAreWritten) {
  // A directory where a file should be stops every user, the superuser too.
  const ProgramRun signal = run_program(gbk(kOverview), {test_support::directory("应答信号d.txt")});
  EXPECT_EQ(signal.status, 1);
  EXPECT_TRUE(signal.out.ends_with("创建文件失败！"));
  EXPECT_THAT(signal.err, HasSubstr("应答信号d.txt"));
  EXPECT_EQ(signal.annotated->size(), 99u);
  EXPECT_EQ(signal.parameters, "6,");

  const ProgramRun annotated = run_program(gbk(kOverview), {test_support::directory("标注d.txt")});
  EXPECT_EQ(annotated.status, 1);
  EXPECT_TRUE(annotated.out.ends_with("6,创建文件失败d！"));
  EXPECT_THAT(annotated.err, HasSubstr("标注d.txt"));
  EXPECT_THAT(annotated.err, Not(HasSubstr("标注参数d.txt")));
  EXPECT_EQ(annotated.parameters, "6,");
  EXPECT_EQ(annotated.response, "1");
}

TEST(EndToEnd, AReadOnlySignalFileIsSaid) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes a read-only file";
  const ProgramRun run =
      run_program(gbk(kOverview), {test_support::file("应答信号d.txt", "0", std::filesystem::perms::owner_read)});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.ends_with("6,创建文件失败！"));
  EXPECT_THAT(run.err, HasSubstr("应答信号d.txt"));
  EXPECT_EQ(run.response, "0");
  EXPECT_EQ(run.parameters, "6,");
  EXPECT_EQ(run.annotated->size(), 99u);
}

TEST(EndToEnd, AReadOnlyDirectoryGetsNoFileAndTheRunEnds) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only directory";
  const ProgramRun run = run_program(gbk(kOverview), {test_support::directory(".", std::filesystem::perms::owner_read |
                                                                                       std::filesystem::perms::owner_exec)});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.ends_with("6,创建文件失败d！创建文件失败d！创建文件失败！"));
  EXPECT_FALSE(run.annotated.has_value());
  EXPECT_FALSE(run.response.has_value());
}

TEST(EndToEnd, EmptyAndMissingInputRunThrough) {
  for (const bool missing : {false, true}) {
    const ProgramRun run = missing ? run_program(std::nullopt) : run_program(std::string());
    EXPECT_EQ(run.term_signal, 0);
    EXPECT_EQ(run.status, missing ? 1 : 0);
    EXPECT_THAT(run.out, HasSubstr("-------注：通过共享资源添加库数据。！--------"));
    EXPECT_TRUE(run.out.ends_with("--------------p_003--------------------"));
    EXPECT_EQ(run.annotated, "");
    EXPECT_EQ(run.parameters, "");
    EXPECT_EQ(run.response, "1");
  }
}

TEST(EndToEnd, PercentSignsPrintAsThemselves) {
  // wb tokens become "%" in the POS strings and keys.
  const ProgramRun run = run_program(gbk("百分之/wb 五/m %d/wb 。/wj"));
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, HasSubstr("%m%#"));
  EXPECT_THAT(run.out, HasSubstr("%d"));
}

}  // namespace
}  // namespace annotate
