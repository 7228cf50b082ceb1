// The whole run in memory, and the load step on the input's bytes.
#include "driver/pipeline.h"

#include <gtest/gtest.h>

#include <cerrno>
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
const std::string kUnreadable =
    "cannot read the input file ./分词文件d.txt (No such file or directory); the run goes on with an empty text";
const std::string kCut =
    "the input file ./分词文件d.txt is longer than 1000 bytes; only its first 1000 bytes were read";
const std::string kNoToken =
    "no word/tag token was found in the input file ./分词文件d.txt (a token is a word, an ASCII \"/\" and a tag, "
    "such as 我/rr); nothing could be annotated";
const std::string kSeemsUtf8 =
    "the input file ./分词文件d.txt seems to be UTF-8, but the program reads GBK; convert it first, e.g. with iconv "
    "-f UTF-8 -t GBK";
// The line of the first gap of one blank between two tokens, at `byte`.
std::string one_blank_at(int byte) {
  return "the input file ./分词文件d.txt has one blank between two tokens at byte " + std::to_string(byte) +
         ", the first place with fewer than three, but the library's patterns have three blanks between tokens: a "
         "sentence with fewer is not found, or only by chance; write three blanks between tokens";
}
const std::string kSeemsUtf16 =
    "the input file ./分词文件d.txt seems to be UTF-16, but the program reads GBK; convert it first, e.g. with iconv "
    "-f UTF-16 -t GBK";

// The input as read: its bytes, or a file that is missing.
InputFile input_of(const std::optional<std::string>& input) {
  // This tests whether there is an input, not whether it has bytes: an empty string is a readable
  // file of 0 bytes, and only nullopt takes the path below.
  if (input) return input_of_bytes(to_text(*input));
  InputFile missing;
  missing.error = ENOENT;
  return missing;
}

// One whole run and what it left behind. The in-memory console must exist before run_in_memory
// writes to it, and it stays a member so that the trace can be read afterwards.
struct Captured {
  platform::Console console = platform::Console::in_memory();
  InMemoryRun result;

  explicit Captured(const std::optional<std::string>& input) {
    result = run_in_memory(input_of(input), kInputPath, console);
  }
  // The reference points into this object's console, so it must not outlive the Captured.
  const std::string& trace() const { return console.captured(); }
};

TEST(InMemoryRun, TheOverviewSentenceGivesTheGoldenTraceAndItsFiles) {
  const auto golden = test_support::read_file(ANNOTATE_TEST_DATA "/trace_overview.txt");
  ASSERT_TRUE(golden.has_value());
  const Captured run(gbk("我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj"));
  EXPECT_EQ(run.trace(), *golden);
  EXPECT_EQ(run.result.problems, std::vector<std::string>{one_blank_at(6)});  // after 我/rr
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

// A missing input does not stop the run: the trace still goes on to its p_003 label. The response
// is "1" as for a real sentence, so input_failed and the problems are what tell the two runs
// apart.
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
  EXPECT_EQ(run.result.problems, (std::vector<std::string>{one_blank_at(3), std::string(kBeyondLimitMessage)}));
}

TEST(InMemoryRun, ACutInputIsSaidBeforeATooLongSentence) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "/n ";
  const Captured run(text);
  EXPECT_FALSE(run.result.input_failed);
  EXPECT_EQ(run.result.problems,
            (std::vector<std::string>{kCut, one_blank_at(3), std::string(kBeyondLimitMessage)}));
  EXPECT_EQ(run.result.run.str1.size(), 1000u);
}

struct LoadCase {
  const char* what;
  std::optional<std::string> input;
  std::string str1;
  bool unreadable;
  // Counted from 0, and empty when no zero byte lies within the first 1000 bytes.
  std::optional<std::size_t> zero_at;
  // Tells of an input of more than 1000 bytes, whatever zero_at holds; both can be set at once.
  bool cut;
  // GoogleTest finds this by argument-dependent lookup and prints the case's label instead of the
  // object's raw bytes.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }
};

class LoadText : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadText, TakesAtMost1000BytesUpToTheFirstZeroByte) {
  const LoadCase& c = GetParam();
  const LoadedText loaded = load_text(input_of(c.input));
  EXPECT_EQ(to_string(loaded.str1), c.str1);
  EXPECT_EQ(loaded.unreadable, c.unreadable);
  EXPECT_EQ(loaded.zero_at, c.zero_at);
  EXPECT_EQ(loaded.cut, c.cut);
}

// Texts with a zero byte are given with their length, as a string made from a bare literal would
// end at the zero. The 1000-byte limit comes before the search for a zero: with the zero at index
// 1000 the text is cut and zero_at stays empty, while a zero at index 10 of 1011 bytes sets both.
const LoadCase kLoadCases[] = {
    {"no input", std::nullopt, "", true, std::nullopt, false},
    {"an empty input", std::string(), "", false, std::nullopt, false},
    {"a short input", std::string("a/n b/v"), "a/n b/v", false, std::nullopt, false},
    {"exactly 1000 bytes", std::string(1000, 'a'), std::string(1000, 'a'), false, std::nullopt, false},
    {"1001 bytes", std::string(1001, 'a'), std::string(1000, 'a'), false, std::nullopt, true},
    {"a zero byte ends the text", std::string("a/n\0b/v", 7), "a/n", false, 3, false},
    {"a zero byte first", std::string("\0a/n", 4), "", false, 0, false},
    {"a zero byte after 1000 bytes is cut off", std::string(1000, 'a') + std::string(1, '\0'),
     std::string(1000, 'a'), false, std::nullopt, true},
    {"a zero byte in a text that is cut", std::string(10, 'a') + std::string(1, '\0') + std::string(1000, 'b'),
     std::string(10, 'a'), false, 10, true},
};
INSTANTIATE_TEST_SUITE_P(Inputs, LoadText, ::testing::ValuesIn(kLoadCases));

TEST(LoadProblemMessages, SayWhatWentWrongWithThePathInOrder) {
  EXPECT_TRUE(load_problem_messages(load_text(input_of(std::string("a/n"))), kInputPath).empty());
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::nullopt)), kInputPath),
            std::vector<std::string>{kUnreadable});
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string(1000, 'a') + "/")), kInputPath),
            (std::vector<std::string>{kCut, kNoToken}));
  // The zero byte cut the text before the 1000-byte limit, which cut
  // nothing of it then.
  const std::string zero_and_cut = std::string(10, 'a') + std::string(1, '\0') + std::string(1000, 'b');
  EXPECT_EQ(load_problem_messages(load_text(input_of(zero_and_cut)), kInputPath),
            (std::vector<std::string>{"the input file ./分词文件d.txt holds a zero byte at byte 11; the text was cut "
                                      "there (10 bytes kept)",
                                      kNoToken}));
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("a/\0", 3))), kInputPath),
            std::vector<std::string>{
                "the input file ./分词文件d.txt holds a zero byte at byte 3; the text was cut there (2 bytes kept)"});
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("a\0/", 3))), kInputPath),
            (std::vector<std::string>{
                "the input file ./分词文件d.txt holds a zero byte at byte 2; the text was cut there (1 byte kept)",
                kNoToken}));
}

// The line of an encoding comes before the line of a text with no token; a
// text in UTF-16 gets only the first.
TEST(LoadProblemMessages, SayTheEncodingThenThatNoTokenWasFound) {
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("书"))), kInputPath),
            (std::vector<std::string>{kSeemsUtf8, kNoToken}));
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("\xFF", 1))), kInputPath),
            (std::vector<std::string>{
                "the input file ./分词文件d.txt is not all GBK: byte 1 (0xFF) begins no GBK character; the trace "
                "shows such bytes as U+FFFD",
                kNoToken}));
  // 我吃 in UTF-16, little-endian and big-endian: no zero byte, no "/".
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("\xFF\xFE\x11\x62\x03\x54"))), kInputPath),
            std::vector<std::string>{kSeemsUtf16});
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("\xFE\xFF\x62\x11\x54\x03"))), kInputPath),
            std::vector<std::string>{kSeemsUtf16});
  // 我/r, little-endian: FF FE 11 62 2F, then the zero byte of "/".
  EXPECT_EQ(load_problem_messages(load_text(input_of(std::string("\xFF\xFE\x11\x62\x2F\0\x72\0", 8))), kInputPath),
            (std::vector<std::string>{
                "the input file ./分词文件d.txt holds a zero byte at byte 6; the text was cut there (5 bytes kept)",
                kSeemsUtf16}));
}

}  // namespace
}  // namespace annotate
