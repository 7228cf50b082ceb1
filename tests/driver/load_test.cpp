// The load step and the trace of the first two steps, seen from outside: the
// program runs in a directory of its own on a prepared input file.
#include "driver/load.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// What the load step says of the first gap between two tokens of fewer than
// three blanks, `blanks` ("one blank" or "two blanks") at `byte`, and the
// line of standard error.
std::string short_gap(const std::string& blanks, int byte) {
  return "the input file ./分词文件d.txt has " + blanks + " between two tokens at byte " + std::to_string(byte) +
         ", the first place with fewer than three, but the library's patterns have three blanks between tokens: a "
         "sentence with fewer is not found, or only by chance; write three blanks between tokens";
}
std::string one_blank_at(int byte) { return short_gap("one blank", byte); }
std::string two_blanks_at(int byte) { return short_gap("two blanks", byte); }
std::string one_blank_line(int byte) { return "annotate: " + one_blank_at(byte) + "\n"; }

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
  EXPECT_EQ(run.err, one_blank_line(6));  // 我/rr is bytes 1 to 5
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
  EXPECT_EQ(exact.err, one_blank_line(5));  // after "ab/n"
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
            "(7 bytes kept)\n" +
                one_blank_line(4));
  EXPECT_THAT(run.out, StartsWith(trace_of_steps_1_2("a/n b/v", "a/n$b/v$7$")));

  const ProgramRun first = run_program(std::string("\0a/n", 4));
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err,
            "annotate: the input file ./分词文件d.txt holds a zero byte at byte 1; the text was cut there "
            "(0 bytes kept)\n");
  EXPECT_THAT(first.out, StartsWith(trace_of_steps_1_2("", "")));
}

// --- what the bytes say of the encoding, seen from outside ------------------

std::string repeated(std::string_view unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// `text` `times` times, three blanks after each.
std::string each_then_three_blanks(std::string_view text, std::size_t times) {
  return repeated(std::string(text) + "   ", times);
}

const std::string kPrefix = "annotate: the input file ./分词文件d.txt";
const std::string kCut = kPrefix + " is longer than 1000 bytes; only its first 1000 bytes were read\n";
const std::string kSeemsUtf8 =
    kPrefix + " seems to be UTF-8, but the program reads GBK; convert it first, e.g. with iconv -f UTF-8 -t GBK\n";
std::string not_gbk(int byte, const std::string& hex) {
  return kPrefix + " is not all GBK: byte " + std::to_string(byte) + " (" + hex +
         ") begins no GBK character; the trace shows such bytes as U+FFFD\n";
}

// The example of the README (176 bytes in UTF-8, 152 in GBK) and what the run
// writes for it, in UTF-8: the words of the annotated file are the input's
// own bytes.
const std::string kExample =
    "我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj   你/rr   去/v   买/v   一个/mq   苹果/n   ！/wt   "
    "我/rr   吃/v   了/ule   一/m   个/q   苹果/n   ？/ww";
const std::string kExampleAnnotated =
    "我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$"
    "你_ss00100600rr$去_ss00200600v$买_ss00200601v$一个_ss00400600mq$苹果_ss00300600n$！_ss00000000wt$"
    "我_ss00100500rr$吃_ss00200500v$了_ss00600500ule$一_ss00400500m$个_ss00400500q$苹果_ss00300500n$"
    "？_ss00000000ww$";
// A library sentence of two tokens (17 bytes with its three blanks in UTF-8,
// 15 in GBK) and its annotation.
const std::string kBook = "书/n   。/wj";
const std::string kBookAnnotated = "书_ss20300400n$。_ss00000000wj$";

struct EncodingCase {
  const char* what;
  std::string input;  // the file's bytes
  std::string err;
  std::string annotated;  // the output files' bytes, as the run wrote them before it said any of these lines
  std::string parameters;
  friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.what; }
};

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, IsSaidOnceAndChangesNoOutputByte) {
  const EncodingCase& c = GetParam();
  const ProgramRun run = run_program(c.input);
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.annotated, c.annotated);
  EXPECT_EQ(run.parameters, c.parameters);
  EXPECT_EQ(run.response, "1");
}

const EncodingCase kEncodings[] = {
    {"the example in UTF-8", kExample, kSeemsUtf8, kExampleAnnotated, "6,6,7,"},
    // Five examples and six books take 5 * 179 + 6 * 17 = 997 bytes; after one
    // more blank, 书 takes bytes 999 to 1001, and the cut keeps two of them.
    {"UTF-8 with a character cut at byte 1000",
     each_then_three_blanks(kExample, 5) + each_then_three_blanks(kBook, 6) + " 书/n", kCut + kSeemsUtf8,
     repeated(kExampleAnnotated, 5) + repeated(kBookAnnotated, 6), repeated("6,6,7,", 5) + repeated("2,", 6)},
    // The same 997 bytes and two blanks: 𠀀 (U+20000, F0 A0 80 80) takes bytes
    // 1000 to 1003, and the cut keeps only its lead byte.
    {"UTF-8 with the lead of a four-byte character at byte 1000",
     each_then_three_blanks(kExample, 5) + each_then_three_blanks(kBook, 6) + "  𠀀/n", kCut + kSeemsUtf8,
     repeated(kExampleAnnotated, 5) + repeated(kBookAnnotated, 6), repeated("6,6,7,", 5) + repeated("2,", 6)},
    // Bytes 1 to 40 are "我/rr   吃/v   了/ule   一个/mq   苹果/n"; byte 41, a blank,
    // becomes 0x81, a lead byte before the blank of byte 42. Two blanks are
    // left between 苹果/n and 。/wj.
    {"GBK with the pair 0x81 0x20 at byte 41", gbk(kExample).substr(0, 40) + "\x81" + gbk(kExample).substr(41),
     not_gbk(41, "0x81") + "annotate: " + two_blanks_at(42) + "\n", gbk(kExampleAnnotated), "6,6,7,"},
    // Six examples, four books and nine blanks take 6 * 155 + 4 * 15 + 9 = 999
    // bytes: 书 takes bytes 1000 and 1001, and the cut keeps its lead byte.
    {"GBK cut inside a character at byte 1000",
     each_then_three_blanks(gbk(kExample), 6) + each_then_three_blanks(gbk(kBook), 4) + std::string(9, ' ') +
         gbk("书/n"),
     kCut, repeated(gbk(kExampleAnnotated), 6) + repeated(gbk(kBookAnnotated), 4),
     repeated("6,6,7,", 6) + repeated("2,", 4)},
    // The same, with 0x81 and a blank at bytes 1000 and 1001: a pair of the
    // file's own that is no character, which the cut only split.
    {"GBK with the pair 0x81 0x20 at byte 1000, split by the cut",
     each_then_three_blanks(gbk(kExample), 6) + each_then_three_blanks(gbk(kBook), 4) + std::string(9, ' ') +
         "\x81 " + gbk("书/n"),
     kCut + not_gbk(1000, "0x81"), repeated(gbk(kExampleAnnotated), 6) + repeated(gbk(kBookAnnotated), 4),
     repeated("6,6,7,", 6) + repeated("2,", 4)},
    {"the example in GBK", gbk(kExample), "", gbk(kExampleAnnotated), "6,6,7,"},
};
INSTANTIATE_TEST_SUITE_P(Cases, EncodingTest, ::testing::ValuesIn(kEncodings));

// --- what the bytes say of the encoding, in memory --------------------------

struct FindingCase {
  const char* what;
  std::string input;  // the file's bytes
  OtherEncoding seems;
  std::optional<std::size_t> not_gbk_at;
  friend void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.what; }
};

constexpr auto kGbk = OtherEncoding::none;  // no other encoding than GBK
constexpr auto kUtf8 = OtherEncoding::utf8;
constexpr auto kUtf16 = OtherEncoding::utf16;
constexpr auto kUtf8Mark = OtherEncoding::utf8_with_mark;

class EncodingFindingTest : public ::testing::TestWithParam<FindingCase> {};

TEST_P(EncodingFindingTest, ComesFromTheBytesRead) {
  const FindingCase& c = GetParam();
  const LoadedText loaded = load_text(input_of_bytes(to_text(c.input)));
  EXPECT_EQ(loaded.encoding.seems, c.seems);
  EXPECT_EQ(loaded.encoding.not_gbk_at, c.not_gbk_at);
}

const FindingCase kFindings[] = {
    {"ASCII", tokens(1000), kGbk, std::nullopt},
    {"GBK", gbk(kExample), kGbk, std::nullopt},
    // As GBK, E4 B9 is a character and A6 2F is none: 2F is no second byte.
    {"UTF-8", "书/n", kUtf8, 2},
    {"UTF-8 before a zero byte", std::string("书/n\0\xFF", 6), kUtf8, 2},
    {"UTF-8 ended inside a character by the file itself", "书/n\xE4\xB9", kGbk, 2},
    {"UTF-8: two of three bytes before the cut", "书/n" + std::string(993, ' ') + "书", kUtf8, 2},
    {"UTF-8: one of three bytes before the cut", "书/n" + std::string(994, ' ') + "书", kUtf8, 2},
    {"UTF-8: one of four bytes before the cut", "书/n" + std::string(994, ' ') + "𠀀", kUtf8, 2},
    // 我 ends at byte 1000 and 书 begins at 1001. As GBK, E6 88 and 91 E4 are
    // characters (the second byte after the cut).
    {"UTF-8: the cut between two characters, the only one before it whole", std::string(997, ' ') + "我书", kUtf8,
     std::nullopt},
    {"UTF-8: the cut between two characters, more before it", "书/n" + std::string(992, ' ') + "我书", kUtf8, 2},
    // As UTF-8, CA E9 would be one character if any byte from 0x80 up could
    // follow its lead.
    {"GBK whose every pair could pass for a lead and a second byte", gbk("书/n"), kGbk, std::nullopt},
    // Only the lead byte of a character that the cut split is beyond ASCII.
    // As GBK, E4 B9 is a character; A6, after the cut, lies past the text.
    {"ASCII, then UTF-8 cut: no whole character", std::string(998, ' ') + "书", kGbk, std::nullopt},
    {"a lead byte at byte 1000, its second byte at 1001", tokens(999) + "\xCE\xD2", kGbk, std::nullopt},
    {"the same, more bytes after it", tokens(999) + "\xCE\xD2" + "ab/n", kGbk, std::nullopt},
    {"a lead byte at byte 1000, a blank at 1001", tokens(999) + "\x81 ", kGbk, 999},
    {"a lead byte at byte 1000, a zero byte at 1001", tokens(999) + std::string("\xCE\0", 2), kGbk, 999},
    {"a lead byte at byte 1000, the file's last", tokens(999) + "\xCE", kGbk, 999},
    {"a byte that is no GBK at byte 1001, past the cut", tokens(1000) + "\xFF", kGbk, std::nullopt},
    {"a lead byte before a zero byte", std::string("ab\xCE\0cd", 6), kGbk, 2},
    {"UTF-8 ended inside a character by a zero byte, in a longer file",
     "书/n\xE4\xB9" + std::string(1, '\0') + std::string(1000, ' '), kGbk, 2},
    {"a zero byte at byte 1000 after a lead byte", tokens(998) + std::string("\xCE\0", 2), kGbk, 998},
    // 我/r in UTF-16 after its byte order mark: 我 is U+6211, "/" U+002F. The
    // zero byte of "/" or "r" cuts the text; FF begins no GBK character, nor
    // does FE before FF.
    {"UTF-16, little-endian", std::string("\xFF\xFE\x11\x62\x2F\0\x72\0", 8), kUtf16, 0},
    {"UTF-16, big-endian", std::string("\xFE\xFF\x62\x11\0\x2F\0\x72", 8), kUtf16, 0},
    {"a little-endian mark alone", "\xFF\xFE", kUtf16, 0},
    {"a big-endian mark alone", "\xFE\xFF", kUtf16, 0},
    {"a mark after the first byte", "a\xFF\xFE", kGbk, 1},
    {"the first byte of a mark alone", "\xFF", kGbk, 0},
    {"the first byte of a mark before a zero byte", std::string("\xFF\0\xFE", 3), kGbk, 0},
    {"FF FF", "\xFF\xFF", kGbk, 0},
    // EF BB BF is U+FEFF; as GBK, EF BB, BF E4 and B9 A6 are characters.
    {"UTF-8 with a byte order mark", "\xEF\xBB\xBF书/n", kUtf8Mark, std::nullopt},
    {"a byte order mark alone", "\xEF\xBB\xBF", kUtf8Mark, 2},
    {"a byte order mark after the first byte", "a\xEF\xBB\xBF书/n", kUtf8, std::nullopt},
    // EF BB BE is U+FEFE, no mark.
    {"UTF-8 that begins with the first two bytes of the mark", "\xEF\xBB\xBE书/n", kUtf8, std::nullopt},
    // GBK 书 is CA E9: as GBK, EF BB and BF CA are characters, E9 2F none.
    {"a byte order mark before GBK", "\xEF\xBB\xBF" + gbk("书/n"), kGbk, 4},
};
INSTANTIATE_TEST_SUITE_P(Cases, EncodingFindingTest, ::testing::ValuesIn(kFindings));

// --- whether the loaded text holds a token ---------------------------------

struct TokenCase {
  const char* what;
  std::string input;  // the file's bytes
  bool no_token;
  friend void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.what; }
};

class NoTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(NoTokenTest, IsSomethingButNoSlash) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(load_text(input_of_bytes(to_text(c.input))).no_token, c.no_token);
}

const TokenCase kTokenCases[] = {
    {"nothing", "", false},
    {"blanks and line ends", " \t\r\n  \r\n", false},
    {"a tagged text", gbk(kExample), false},
    {"a slash alone", "/", false},
    {"a slash after blanks", "   /", false},
    {"an untagged text", gbk("我 吃 了 一个 苹果 。"), true},
    {"a full-width slash", gbk("我／rr   吃／v   。／wj"), true},
    {"\"_\" in place of \"/\"", gbk("我_rr   吃_v   。_wj"), true},
    {"one letter among blanks", "  a \r\n", true},
    {"a vertical tab", "\v", true},
    {"a form feed", "\f", true},
    {"\"$\" only", "$$$", true},
    {"a slash after the zero byte that cut the text", std::string("a\0/", 3), true},
    {"a slash past the 1000-byte cut", std::string(1000, 'a') + "/", true},
    {"a slash as the 1000th byte", std::string(999, 'a') + "/", false},
    {"nothing before a zero byte", std::string("\0a", 2), false},
};
INSTANTIATE_TEST_SUITE_P(Cases, NoTokenTest, ::testing::ValuesIn(kTokenCases));

// --- what standard error says of the separators between tokens, in memory -

// The lines of the load step, without "annotate: ".
const std::string kPath = "./分词文件d.txt";
std::string glued_line(const std::string& what, int byte) {
  return "the input file ./分词文件d.txt holds " + what + " at byte " + std::to_string(byte) +
         ", but only blanks separate tokens: the word after it is glued to the tag before it and its sentence is "
         "not found; write the text on one line, three blanks between tokens";
}
std::string line_end_at(int byte) { return glued_line("a line end", byte); }
std::string tab_at(int byte) { return glued_line("a tab", byte); }
const std::string kCutLine =
    "the input file ./分词文件d.txt is longer than 1000 bytes; only its first 1000 bytes were read";
std::string zero_line(int byte, int kept) {
  return "the input file ./分词文件d.txt holds a zero byte at byte " + std::to_string(byte) +
         "; the text was cut there (" + std::to_string(kept) + " bytes kept)";
}
const std::string kNoTokenLine =
    "no word/tag token was found in the input file ./分词文件d.txt (a token is a word, an ASCII \"/\" and a tag, "
    "such as 我/rr); nothing could be annotated";
const std::string kUtf8Line =
    "the input file ./分词文件d.txt seems to be UTF-8, but the program reads GBK; convert it first, e.g. with iconv "
    "-f UTF-8 -t GBK";
const std::string kUtf8MarkLine =
    "the input file ./分词文件d.txt seems to be UTF-8 with a byte order mark, but the program reads GBK; convert it "
    "first, e.g. with sed '1s/^\\xEF\\xBB\\xBF//' ./分词文件d.txt | iconv -f UTF-8 -t GBK";
const std::string kUtf16Line =
    "the input file ./分词文件d.txt seems to be UTF-16, but the program reads GBK; convert it first, e.g. with "
    "iconv -f UTF-16 -t GBK";

struct SeparatorCase {
  const char* what;
  std::string input;  // the file's bytes
  std::vector<std::string> said;
  friend void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.what; }
};

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, IsSaidAsTheLoadedTextCallsFor) {
  const SeparatorCase& c = GetParam();
  EXPECT_EQ(load_problem_messages(load_text(input_of_bytes(to_text(c.input))), kPath), c.said);
}

// Ten tokens with three blanks between them: 68 bytes.
const std::string kMoreTokens = each_then_three_blanks("ab/n", 9) + "ab/nn";

// 书/n   。/wj in GBK is 12 bytes: a separator after it is byte 13.
const SeparatorCase kSeparatorCases[] = {
    {"the example", gbk(kExample), {}},
    {"a line end between tokens", gbk("书/n   。/wj\n书/n   。/wj"), {line_end_at(13)}},
    {"CR LF between tokens: the CR is the first", gbk("书/n   。/wj\r\n书/n   。/wj"), {line_end_at(13)}},
    {"a CR alone between tokens", gbk("书/n   。/wj\r书/n   。/wj"), {line_end_at(13)}},
    {"a tab between tokens", gbk("书/n   。/wj\t书/n   。/wj"), {tab_at(13)}},
    {"a line end after a tag, blanks after it", gbk("书/n\n   。/wj"), {line_end_at(5)}},
    {"a line end inside a tag", gbk("书/\nn   。/wj"), {line_end_at(4)}},
    {"a tab after a tag, a line end after blanks later", gbk("书/n\t   。/wj   \n书/n"), {tab_at(5)}},
    // Before the "/" of its token, or after a space, a tab or a line end is a
    // byte of a word: it glues nothing.
    {"a line end inside a word", gbk("书\n/n   。/wj"), {}},
    {"a tab inside a word", gbk("书/n   。\t/wj"), {}},
    {"a line end after three blanks, before a word", gbk("书/n   。/wj   \n书/n   。/wj"), {}},
    {"a line end between blanks between tokens", gbk("书/n   。/wj   \n   书/n   。/wj"), {}},
    {"a line end between single blanks", gbk("书/n   。/wj \n 书/n   。/wj"), {}},
    {"a leading tab", gbk("\t书/n   。/wj"), {}},
    {"a leading line end", gbk("\n书/n   。/wj"), {}},
    {"a line end in a word after a tab in a word", gbk("\t书/n   。\n/wj"), {}},
    {"only the first of several is said", gbk("书/n\t\n   。/wj\t书/n\n   。/wj"), {tab_at(5)}},
    {"a line end in a word, then a tab after a tag", gbk("书\n/n   。/wj\t书/n   。/wj"), {tab_at(14)}},
    {"a line end at the end", gbk("书/n   。/wj   书/n   。/wj\n"), {}},
    {"CR LF at the end", gbk("书/n   。/wj   书/n   。/wj\r\n"), {}},
    {"line ends and tabs at the end, blanks after them", gbk("书/n   。/wj\r\n \t\n  "), {}},
    {"only blanks and line ends", " \t\r\n \n", {}},
    {"a line end after a zero byte that cut the text", gbk("书/n   。/wj") + std::string(1, '\0') + "\nab/n",
     {zero_line(13, 12)}},
    // 142 times "ab/n   " and "ab/n " are 999 bytes; the line end is byte
    // 1000, the last the cut keeps, and no "/" follows the blank before it.
    {"a line end that the 1000-byte cut left at the end",
     each_then_three_blanks("ab/n", 142) + "ab/n \nab/n   ab/n", {kCutLine}},
    {"one blank between two tokens", gbk("书/n 。/wj"), {one_blank_at(5)}},
    {"two blanks between two tokens", gbk("书/n  。/wj"), {two_blanks_at(5)}},
    {"four blanks between two tokens", gbk("书/n    。/wj"), {}},
    {"three blanks and more between tokens", gbk("书/n   。/wj     书/n          。/wj"), {}},
    {"one blank among three blanks: a line joined to the next by one blank",
     gbk("书/n   。/wj 书/n   。/wj"), {one_blank_at(13)}},
    {"two blanks among three blanks", gbk("书/n   。/wj  书/n   。/wj"), {two_blanks_at(13)}},
    {"only the first short gap is said", gbk("书/n   。/wj  书/n 。/wj 书/n"), {two_blanks_at(13)}},
    {"three blanks once among single blanks", gbk("书/n 。/wj 书/n   。/wj 书/n 。/wj"), {one_blank_at(5)}},
    {"three blanks only at the end", gbk("书/n 。/wj   "), {one_blank_at(5)}},
    {"three blanks only before the first token", gbk("   书/n 。/wj"), {one_blank_at(8)}},
    // 书/n (bytes 1 to 4) and 。 stand by one blank, 。 and 书/n too.
    {"a short gap after gaps next to words without a slash", gbk("书/n 。 书/n 。/wj"), {one_blank_at(13)}},
    // Eight times "ab/n   " are bytes 1 to 56; the token after them ends at
    // byte 63, 64 or 65, around the 64th byte, and more tokens follow.
    {"one blank at byte 64", each_then_three_blanks("ab/n", 8) + "abcd/vn ab/n   " + kMoreTokens,
     {one_blank_at(64)}},
    {"one blank at byte 65", each_then_three_blanks("ab/n", 8) + "abcde/vn ab/n   " + kMoreTokens,
     {one_blank_at(65)}},
    {"two blanks at bytes 64 and 65", each_then_three_blanks("ab/n", 8) + "abcd/vn  ab/n   " + kMoreTokens,
     {two_blanks_at(64)}},
    {"three blanks at bytes 63 to 65", each_then_three_blanks("ab/n", 8) + "abc/vn   ab/n   " + kMoreTokens, {}},
    {"three blanks at bytes 64 to 66", each_then_three_blanks("ab/n", 8) + "abcd/vn   ab/n   " + kMoreTokens, {}},
    {"three blanks at bytes 65 to 67", each_then_three_blanks("ab/n", 8) + "abcde/vn   ab/n   " + kMoreTokens, {}},
    // 17 times "ab/n   " are bytes 1 to 119; a token of eight or nine bytes
    // follows.
    {"one blank at byte 128", each_then_three_blanks("ab/n", 17) + "abcde/nn ab/n", {one_blank_at(128)}},
    {"one blank at byte 129, the text's last but four", each_then_three_blanks("ab/n", 17) + "abcdef/nn ab/n",
     {one_blank_at(129)}},
    {"one blank at byte 129, the text's last", each_then_three_blanks("ab/n", 17) + "abcdef/nn ", {}},
    {"three tabs between tokens: one token", gbk("书/n\t\t\t。/wj"), {tab_at(5)}},
    {"a line end and single blanks: the line end first", gbk("书/n 。/wj\n书/n"), {line_end_at(11), one_blank_at(5)}},
    {"one token", gbk("书/n"), {}},
    // A gap stands between two tokens only where both hold a "/".
    {"one token among words without a slash", gbk("书/n 。 书"), {}},
    {"one blank after a word without a slash", gbk("书 书/n   。/wj"), {}},
    {"one blank before a word without a slash, among tokens", gbk("书/n   。/wj 书   书/n   。/wj"), {}},
    {"single blanks around a line end alone", gbk("书/n \n 。/wj"), {}},
    {"one blank after a token that a line end ends", gbk("书/n   。/wj\n 书/n"), {line_end_at(13), one_blank_at(14)}},
    // A text with no "/" has no tokens to separate, and the first ASCII
    // character of UTF-16 cut the text.
    {"no token, a line end between words", gbk("我 吃\n了 苹果"), {kNoTokenLine}},
    {"UTF-16 mark, then tokens with single blanks and a line end", "\xFF\xFE" "a/n b/v\nc/n", {kUtf16Line}},
    // In UTF-8 书 is three bytes: 书/n is bytes 1 to 5, 。/wj 7 to 12.
    {"UTF-8 with single blanks and a line end", "书/n 。/wj\n书/n", {kUtf8Line, line_end_at(13), one_blank_at(6)}},
    {"UTF-8 with a byte order mark", "\xEF\xBB\xBF书/n   。/wj", {kUtf8MarkLine}},
    {"UTF-8 with a byte order mark, one blank between tokens", "\xEF\xBB\xBF书/n 。/wj", {kUtf8MarkLine,
     one_blank_at(9)}},
    {"a byte order mark alone", "\xEF\xBB\xBF", {kUtf8MarkLine, kNoTokenLine}},
    {"a byte order mark after the first byte", "a\xEF\xBB\xBF书/n   。/wj", {kUtf8Line}},
    // EF BB and BF CA are GBK characters; E9 (the second byte of 书) before
    // "/" begins none.
    {"a byte order mark before GBK", "\xEF\xBB\xBF" + gbk("书/n   。/wj"),
     {"the input file ./分词文件d.txt is not all GBK: byte 5 (0xE9) begins no GBK character; the trace shows such "
      "bytes as U+FFFD"}},
    {"a zero byte in a text of more than 1000 bytes",
     gbk("书/n   ") + std::string(1, '\0') + std::string(1992, '\xFF'), {zero_line(8, 7)}},
    // 133 times "书/n   。/wj   " (15 bytes) and "书/n " are 2000 bytes.
    {"2000 bytes and no zero byte", each_then_three_blanks(gbk(kBook), 133) + gbk("书/n "), {kCutLine}},
};
INSTANTIATE_TEST_SUITE_P(Cases, SeparatorTest, ::testing::ValuesIn(kSeparatorCases));

TEST(Load, AnUnreadableInputSaysNothingOfItsEncoding) {
  InputFile input;
  input.error = ENOENT;
  const LoadedText loaded = load_text(input);
  EXPECT_EQ(loaded.encoding.seems, OtherEncoding::none);
  EXPECT_EQ(loaded.encoding.not_gbk_at, std::nullopt);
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
