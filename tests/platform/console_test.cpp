#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/files.h"

namespace annotate::platform {
namespace {

constexpr const char* kNotUnderstood = "\xEF\xBF\xBD";  // U+FFFD

std::string shown(std::string_view gbk) {
  Console console = Console::in_memory();
  console.text(as_bytes(gbk));
  return console.captured();
}

struct ConversionCase {
  const char* what;
  std::string gbk;
  std::string utf8;
  friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.what; }
};

class ConsoleConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConsoleConversionTest, ShowsGbkAsUtf8) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(shown(c.gbk), c.utf8) << c.what;
}

const ConversionCase kConversions[] = {
    {"ASCII passes", "a/n$b/v$7$\r\n\t", "a/n$b/v$7$\r\n\t"},
    {"two-byte characters", "\xCE\xD2/rr$\xC6\xBB\xB9\xFB/n$\xA1\xA3/wj", "我/rr$苹果/n$。/wj"},
    {"the two-byte blank", "\xA1\xA1", "\u3000"},
    {"the one-byte euro sign of code page 936", "\x80", "€"},
    {"a byte that starts no character", std::string("a\xFF") + "b", std::string("a") + kNotUnderstood + "b"},
    {"two of them", "\xFF\xFF", std::string(kNotUnderstood) + kNotUnderstood},
    {"a lead byte before a blank: the blank stays", "\x81 b", std::string(kNotUnderstood) + " b"},
    {"the last character cut", "\xCE\xD2\xCE", std::string("我") + kNotUnderstood},
    {"nothing but a lead byte", "\xCE", kNotUnderstood},
    {"format directives are text", "%s%n%d/x", "%s%n%d/x"},
    {"the empty text", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleConversionTest, ::testing::ValuesIn(kConversions));

TEST(Console, ACutCharacterDoesNotReachIntoTheNextOutput) {
  Console console = Console::in_memory();
  console.text(as_bytes("\xB3\xD4\xCE"));
  console.label("----------000---------");
  console.text(as_bytes("\xCE\xD2"));
  console.text(as_bytes("\xCE"));
  console.text(as_bytes("\xD2"));  // with the byte before it this would be 我
  console.text(as_bytes("/rr"));
  EXPECT_EQ(console.captured(), std::string("吃") + kNotUnderstood + "----------000---------我" + kNotUnderstood +
                                    kNotUnderstood + "/rr");
}

TEST(Console, KeepsLabelsTextsAndNumbersInOrder) {
  Console console = Console::in_memory();
  console.label("-----------分词文件（str1）---%s%d---");
  console.text(as_bytes("\xCE\xD2/rr"));
  console.number(0);
  console.label(",");
  console.number(-12);
  console.label(",");
  console.number(4294967295);
  console.label("\n");
  console.flush();
  EXPECT_EQ(console.captured(), "-----------分词文件（str1）---%s%d---我/rr0,-12,4294967295\n");
}

// What `body` writes to standard output, caught in a file.
std::string standard_output_of(const std::function<void()>& body) {
  test_support::TempDir dir;
  const auto path = dir / "stdout";
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (saved < 0 || fd < 0) return "cannot redirect standard output";
  ::dup2(fd, STDOUT_FILENO);
  ::close(fd);
  body();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return test_support::read_file(path).value_or("");
}

TEST(Console, WritesEverythingToStandardOutput) {
  std::string gbk_text;
  std::string utf8_text;
  for (int i = 0; i < 3000; ++i) {  // more than the console holds back at once
    gbk_text += "\xCE\xD2";
    utf8_text += "我";
  }
  std::string held;
  const std::string out = standard_output_of([&] {
    Console console = Console::to_stdout();
    console.label("☆标签☆");
    console.text(as_bytes(gbk_text));
    console.number(7);
    console.text(as_bytes("\xCE"));
    held = console.captured();
  });
  EXPECT_EQ(out, "☆标签☆" + utf8_text + "7" + kNotUnderstood) << "all of it, once the console is gone";
  EXPECT_EQ(held, "") << "a console on standard output keeps nothing";
}

// What `body` writes to standard error while standard output is `output`,
// caught in a file.
std::string standard_error_with_output(const char* output, int flags, const std::function<void()>& body) {
  test_support::TempDir dir;
  const auto path = dir / "stderr";
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = ::dup(STDOUT_FILENO);
  const int saved_err = ::dup(STDERR_FILENO);
  const int out = ::open(output, flags);
  const int err = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (saved_out < 0 || saved_err < 0 || out < 0 || err < 0) return "cannot redirect the standard streams";
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  body();
  std::fflush(stderr);
  ::dup2(saved_out, STDOUT_FILENO);
  ::dup2(saved_err, STDERR_FILENO);
  ::close(saved_out);
  ::close(saved_err);
  return test_support::read_file(path).value_or("");
}

constexpr const char* kTraceLostOnFullDisk =
    "annotate: the console trace could not be written to standard output (No space left on device); the run goes "
    "on without it\n";

TEST(Console, AStandardOutputWithNoRoomIsSaidOnce) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  std::string held;
  const std::string err = standard_error_with_output("/dev/full", O_WRONLY, [&] {
    Console console = Console::to_stdout();
    for (int i = 0; i < 3; ++i) {  // three flushes, each of which fails
      console.label(std::string(5000, 'a'));
      console.flush();
    }
    console.text(as_bytes("\xCE\xD2"));
    held = console.captured();
  });
  EXPECT_EQ(err, kTraceLostOnFullDisk);
  EXPECT_EQ(held, "");
}

TEST(Console, GivingUpIsSaidOnceWithItsReasonAndDropsTheTrace) {
  std::string written = "(not read)";
  test_support::TempDir dir;
  const auto out_path = dir / "stdout";
  test_support::write_file(out_path, "");
  const std::string err = standard_error_with_output(out_path.c_str(), O_WRONLY, [&] {
    Console console = Console::to_stdout();
    console.label("before");
    console.give_up(EBADF);
    console.label("after");
    console.flush();
    console.give_up(EPIPE);
  });
  written = test_support::read_file(out_path).value_or("(no file)");
  EXPECT_EQ(err,
            "annotate: the console trace could not be written to standard output (Bad file descriptor); the run "
            "goes on without it\n");
  EXPECT_EQ(written, "") << "nothing held back is written after giving up";
}

}  // namespace
}  // namespace annotate::platform
