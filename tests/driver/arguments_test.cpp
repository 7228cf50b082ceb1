/*
 * Checks how the command line, without the program's name, becomes a request to run, to print the
 * usage or to refuse. A table drives one parameterized test; the plain tests after it compare the
 * usage text and the refusal byte for byte, with the exit status of a refusal.
 */
#include "driver/arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/usage.h"

namespace annotate {
namespace {

struct ArgumentsCase {
  const char* what;
  std::vector<const char*> arguments;  // after the program's name
  Request request;
  // googletest prints a failing parameter through this, so a row shows its label instead of its
  // raw bytes.
  friend void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.what; }
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, AskForWhatTheyAskFor) {
  const ArgumentsCase& c = GetParam();
  EXPECT_EQ(read_arguments(c.arguments), c.request);
}

// In these rows only an empty list runs the program, and only a lone, exact "-h" or "--help" gives
// the usage. A second argument is refused even when both would be valid alone.
const ArgumentsCase kArguments[] = {
    {"none", {}, Request::kRun},
    {"-h", {"-h"}, Request::kUsage},
    {"--help", {"--help"}, Request::kUsage},
    {"a file name", {"my.txt"}, Request::kRefused},
    {"an empty argument", {""}, Request::kRefused},
    {"--", {"--"}, Request::kRefused},
    {"-h twice", {"-h", "-h"}, Request::kRefused},
    {"--help and a file name", {"--help", "my.txt"}, Request::kRefused},
    {"a file name and -h", {"my.txt", "-h"}, Request::kRefused},
    {"-help", {"-help"}, Request::kRefused},
    {"--help=all", {"--help=all"}, Request::kRefused},
    {"-H", {"-H"}, Request::kRefused},
    {"--HELP", {"--HELP"}, Request::kRefused},
};
INSTANTIATE_TEST_SUITE_P(CommandLines, ArgumentsTest, ::testing::ValuesIn(kArguments));

TEST(Usage, IsTheWholeTextLineByLine) {
  // The files read and written, the exit statuses and the README, every byte
  // as it stands in the text.
  EXPECT_EQ(usage_text(), test_support::kUsageText);
}

TEST(Usage, TheRefusalIsOneLineThatSaysWhichFileIsRead) {
  EXPECT_EQ(refusal_message(),
            "the program takes no arguments; it reads ./分词文件d.txt in the working directory (annotate --help "
            "says more)");
  EXPECT_EQ(kRefusedStatus, 2);
}

}  // namespace
}  // namespace annotate
