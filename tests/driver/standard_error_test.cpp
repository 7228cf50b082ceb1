// What the program says on standard error, word for word: every line is
// "annotate: " and its message. A message about a file may also give the
// system's reason, after the path or at the end of the line, as ": reason" or
// " (reason)"; that reason is the only part of a line that is not checked
// exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::ProgramRun;
using test_support::run_program;

// One line of standard error: `before` and `after` are its fixed text; where
// `reason` is set, the system's reason may stand between them or after both.
struct Said {
  std::string before;
  bool reason = false;
  std::string after;
};

Said exactly(std::string text) { return {std::move(text), false, ""}; }
Said with_reason(std::string before, std::string after = "") { return {std::move(before), true, std::move(after)}; }

const std::string kInputPath = "./" + std::string(test_support::kInputFile);

Said cannot_read_the_input() {
  return with_reason("cannot read the input file " + kInputPath, "; the run goes on with an empty text");
}
Said cannot_write(std::string_view file) { return with_reason("cannot write the output file ./" + std::string(file)); }
Said no_temporary_beside(std::string_view file) {
  return with_reason("cannot write the output file ./" + std::string(file) +
                     ": no temporary file could be made beside it");
}

// The line of the first gap of one blank between two tokens, at `byte` (the
// blank after 我/rr, byte 6, in kOverview; after ab/n, byte 5, in tokens()).
Said one_blank_at(int byte) {
  return exactly("the input file " + kInputPath + " has one blank between two tokens at byte " +
                 std::to_string(byte) +
                 ", the first place with fewer than three, but the library's patterns have three blanks between "
                 "tokens: a sentence with fewer is not found, or only by chance; write three blanks between tokens");
}

// Whether `text` is a reason as a line may give it: ": " and some text, or
// " (" some text ")".
bool is_reason(std::string_view text) {
  if (text.find('\n') != std::string_view::npos) return false;
  if (text.starts_with(": ")) return text.size() > 2;
  return text.starts_with(" (") && text.ends_with(")") && text.size() > 3;
}

bool line_says(std::string_view line, const Said& said) {
  const std::string fixed = "annotate: " + said.before + said.after;
  if (line == fixed) return true;
  if (!said.reason) return false;
  // The reason after the whole fixed text...
  if (line.starts_with(fixed) && is_reason(line.substr(fixed.size()))) return true;
  // ... or between its two parts.
  const std::string head = "annotate: " + said.before;
  if (!line.starts_with(head) || !line.ends_with(said.after) || line.size() < head.size() + said.after.size()) {
    return false;
  }
  return is_reason(line.substr(head.size(), line.size() - head.size() - said.after.size()));
}

// Standard error is exactly these lines, in this order, each ended by "\n".
testing::AssertionResult says(std::string_view err, const std::vector<Said>& lines) {
  std::vector<std::string_view> got;
  std::size_t from = 0;
  while (from < err.size()) {
    const std::size_t end = err.find('\n', from);
    if (end == std::string_view::npos) return testing::AssertionFailure() << "a last line without \"\\n\": " << err;
    got.push_back(err.substr(from, end - from));
    from = end + 1;
  }
  if (got.size() != lines.size()) {
    return testing::AssertionFailure() << got.size() << " lines, not " << lines.size() << ":\n" << err;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!line_says(got[i], lines[i])) {
      return testing::AssertionFailure() << "line " << i + 1 << " is \"" << got[i]
                                         << "\", not \"annotate: " << lines[i].before
                                         << (lines[i].reason ? "[reason]" : "") << lines[i].after << "\"";
    }
  }
  return testing::AssertionSuccess();
}

// Whole tokens "ab/n " cut at `bytes`.
std::string tokens(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += "ab/n ";
  s.resize(bytes);
  return s;
}

const char kOverview[] = "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj";

// The check itself: the fixed words must all be there, the reason may vary.
struct SaysCase {
  const char* what;
  std::string err;
  std::vector<Said> lines;
  bool holds;
};

void PrintTo(const SaysCase& c, std::ostream* os) { *os << c.what; }

class SaysCheck : public testing::TestWithParam<SaysCase> {};

TEST_P(SaysCheck, TakesOnlyTheFixedWordsAndAReason) {
  const SaysCase& c = GetParam();
  EXPECT_EQ(static_cast<bool>(says(c.err, c.lines)), c.holds) << says(c.err, c.lines).message();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SaysCheck,
    testing::Values(
        SaysCase{"the message alone",
                 "annotate: cannot write the output file ./a\n",
                 {with_reason("cannot write the output file ./a")},
                 true},
        SaysCase{"a reason after a colon",
                 "annotate: cannot write the output file ./a: Is a directory\n",
                 {with_reason("cannot write the output file ./a")},
                 true},
        SaysCase{"a reason in brackets",
                 "annotate: cannot write the output file ./a (Is a directory)\n",
                 {with_reason("cannot write the output file ./a")},
                 true},
        SaysCase{"a reason after the path, before the rest",
                 "annotate: cannot read x: No such file; then y\n",
                 {with_reason("cannot read x", "; then y")},
                 true},
        SaysCase{"a reason at the end",
                 "annotate: cannot read x; then y: No such file\n",
                 {with_reason("cannot read x", "; then y")},
                 true},
        SaysCase{"another file",
                 "annotate: cannot write the output file ./b\n",
                 {with_reason("cannot write the output file ./a")},
                 false},
        SaysCase{"a word changed",
                 "annotate: cannot write the outpt file ./a\n",
                 {with_reason("cannot write the output file ./a")},
                 false},
        SaysCase{
            "a reason where none is given", "annotate: the text is long: very\n", {exactly("the text is long")}, false},
        SaysCase{"an empty reason",
                 "annotate: cannot write the output file ./a: \n",
                 {with_reason("cannot write the output file ./a")},
                 false},
        SaysCase{"the rest cut off",
                 "annotate: cannot read x: No such file\n",
                 {with_reason("cannot read x", "; then y")},
                 false},
        SaysCase{"no line end", "annotate: the text is long", {exactly("the text is long")}, false},
        SaysCase{"a line too many", "annotate: a\nannotate: a\n", {exactly("a")}, false},
        SaysCase{"the lines in another order", "annotate: b\nannotate: a\n", {exactly("a"), exactly("b")}, false},
        SaysCase{"without the program's name",
                 "cannot write the output file ./a\n",
                 {with_reason("cannot write the output file ./a")},
                 false}));

TEST(StandardError, AMissingOrUnreadableInputIsSaidInFull) {
  const ProgramRun missing = run_program(std::nullopt);
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(says(missing.err, {cannot_read_the_input()}));

  const ProgramRun directory =
      run_program(std::nullopt, {test_support::directory(std::string(test_support::kInputFile))});
  EXPECT_EQ(directory.status, 1);
  EXPECT_TRUE(says(directory.err, {cannot_read_the_input()}));

  if (::geteuid() == 0) return;  // the superuser reads any file
  const ProgramRun closed = run_program(
      "a/n", {test_support::file(std::string(test_support::kInputFile), "a/n", std::filesystem::perms::none)});
  EXPECT_EQ(closed.status, 1);
  EXPECT_TRUE(says(closed.err, {cannot_read_the_input()}));
}

TEST(StandardError, AnInputCutAt1000BytesIsSaidInFull) {
  const ProgramRun run = run_program(tokens(1001));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(says(run.err, {exactly("the input file " + kInputPath +
                                     " is longer than 1000 bytes; only its first 1000 bytes were read"),
                             one_blank_at(5)}));
}

TEST(StandardError, AnInputInUtf16IsSaidInFullInPlaceOfItsFirstByteThatIsNoGbk) {
  // 书/n in UTF-16 after its byte order mark: 书 is U+4E66, and the zero
  // byte of "/" cuts the text.
  struct Utf16 {
    std::string input;
    int zero_at;  // counted from 1
  };
  for (const Utf16& c : {Utf16{std::string("\xFF\xFE\x66\x4E\x2F\0\x6E\0", 8), 6},
                         Utf16{std::string("\xFE\xFF\x4E\x66\0\x2F\0\x6E", 8), 5}}) {
    const ProgramRun run = run_program(c.input);
    EXPECT_EQ(run.status, 0) << c.zero_at;
    EXPECT_TRUE(says(run.err, {exactly("the input file " + kInputPath + " holds a zero byte at byte " +
                                       std::to_string(c.zero_at) + "; the text was cut there (" +
                                       std::to_string(c.zero_at - 1) + " bytes kept)"),
                               exactly("the input file " + kInputPath +
                                       " seems to be UTF-16, but the program reads GBK; convert it first, e.g. with "
                                       "iconv -f UTF-16 -t GBK")}))
        << c.zero_at;
  }
}

TEST(StandardError, AnInputInUtf8WithAByteOrderMarkIsSaidInFullWithTheCommandThatDropsIt) {
  const ProgramRun run = run_program("\xEF\xBB\xBF书/n   。/wj");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(says(run.err, {exactly("the input file " + kInputPath +
                                     " seems to be UTF-8 with a byte order mark, but the program reads GBK; convert "
                                     "it first, e.g. with sed '1s/^\\xEF\\xBB\\xBF//' ./分词文件d.txt | iconv -f "
                                     "UTF-8 -t GBK")}));
}

TEST(StandardError, ATextWithNoTokenIsSaidInFull) {
  for (const char* text : {"我 吃 了 一个 苹果 。", "我／rr   吃／v   。／wj", "我_rr   吃_v   。_wj"}) {
    const ProgramRun run = run_program(gbk(text));
    EXPECT_EQ(run.status, 0) << text;
    EXPECT_TRUE(says(run.err, {exactly("no word/tag token was found in the input file " + kInputPath +
                                       " (a token is a word, an ASCII \"/\" and a tag, such as 我/rr); nothing "
                                       "could be annotated")}))
        << text;
  }
  // One "/" is enough, even in a sentence the library lacks.
  const ProgramRun tagged = run_program(gbk("他/rr   来/v   。/wj"));
  EXPECT_EQ(tagged.status, 0);
  EXPECT_TRUE(says(tagged.err, {}));
}

TEST(StandardError, ASentenceTooLongForItsQueryNumbersIsSaidInFull) {
  // 333 tokens without words and no end mark: one sentence of more than 3600
  // skeleton bytes with a token count field of 332, both beyond the digits
  // their query numbers give them.
  std::string text;
  for (int i = 0; i < 333; ++i) text += "/n ";
  const ProgramRun run = run_program(text);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      says(run.err, {one_blank_at(3),
                     exactly("a sentence is too long for its query numbers (its span or token count goes "
                             "beyond ten digits); they are kept at 4294967295, which no sentence pattern has")}));
}

TEST(StandardError, EachOutputFileThatCannotBeWrittenIsSaidInFull) {
  // A directory where a file should be stops every user, the superuser too.
  for (const std::string_view file :
       {test_support::kAnnotatedFile, test_support::kParametersFile, test_support::kResponseFile}) {
    const ProgramRun run = run_program(gbk(kOverview), {test_support::directory(std::string(file))});
    EXPECT_EQ(run.status, 1) << file;
    EXPECT_TRUE(says(run.err, {one_blank_at(6), cannot_write(file)})) << file;
  }
}

TEST(StandardError, AReadOnlyDirectorySaysEveryFileInTheOrderItIsWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only directory";
  const ProgramRun run = run_program(
      gbk(kOverview),
      {test_support::directory(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec)});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(says(run.err, {one_blank_at(6), no_temporary_beside(test_support::kAnnotatedFile),
                             no_temporary_beside(test_support::kParametersFile),
                             no_temporary_beside(test_support::kResponseFile)}));
}

TEST(StandardError, ProblemsAreSaidInTheOrderTheyHappen) {
  const ProgramRun run =
      run_program(tokens(1001), {test_support::directory(std::string(test_support::kParametersFile))});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(says(run.err, {exactly("the input file " + kInputPath +
                                     " is longer than 1000 bytes; only its first 1000 bytes were read"),
                             one_blank_at(5), cannot_write(test_support::kParametersFile)}));
}

}  // namespace
}  // namespace annotate
