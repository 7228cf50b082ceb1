// The trace on a standard output that does not block and whose reader is
// slow, seen from outside: a pipe of one page (4 KiB) with O_NONBLOCK set on
// the end the program writes to, read a little at a time with a rest after
// each read. The program meets a full pipe again and again, and a write of
// its buffer takes only part of it; the trace must still arrive whole, byte
// for byte as through an ordinary pipe, and standard error say nothing of it
// (only what it says of the input).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

extern char** environ;

namespace annotate {
namespace {

using test_support::gbk;

constexpr int kPipeSize = 4096;
// What a slow reader takes at a time, and how long it rests after each read.
constexpr std::size_t kSip = 256;
constexpr useconds_t kRestMicroseconds = 2000;
// A run that gives nothing for this long is taken to hang and is killed.
constexpr int kHangMilliseconds = 60000;

[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// Starts the program in `dir` with standard input from /dev/null and the
// descriptors `out` and `err` as its standard output and error.
pid_t start(const std::filesystem::path& dir, int out, int err) {
  std::string binary = ANNOTATE_BINARY;
  const std::string where = dir.string();
  char* argv[] = {binary.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid != 0) return pid;
  const int in = ::open("/dev/null", O_RDONLY);
  if (::chdir(where.c_str()) != 0 || in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0) {
    ::_exit(126);
  }
  ::execve(binary.c_str(), argv, environ);
  ::_exit(127);
}

// Reads `fd` to its end into `to`; a slow reader takes kSip bytes at a time
// and rests after each. False when nothing came for kHangMilliseconds.
bool read_to_end(int fd, bool slow, std::string& to) {
  char chunk[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kHangMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::read(fd, chunk, slow ? kSip : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    to.append(chunk, static_cast<std::size_t>(n));
    if (slow) ::usleep(kRestMicroseconds);
  }
}

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // -1: a signal ended it, or it hung and was killed
};

// Runs the program in a directory of its own on `input`. Its standard output
// is an ordinary pipe read as fast as it fills, or (`slow`) a pipe of
// kPipeSize bytes that does not block the program, read slowly.
Outcome run(const std::string& input, bool slow) {
  test_support::TempDir root;
  const std::filesystem::path dir = root / "run";
  std::filesystem::create_directory(dir);
  test_support::write_file(dir / std::filesystem::path(test_support::kInputFile), input);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
  const test_support::Descriptor read_end(ends[0]);
  test_support::Descriptor write_end(ends[1]);
  if (slow) {
    if (::fcntl(write_end.get(), F_SETPIPE_SZ, kPipeSize) < 0) fail("F_SETPIPE_SZ");
    if (::fcntl(write_end.get(), F_GETPIPE_SZ) != kPipeSize) fail("F_GETPIPE_SZ");
    // The flag belongs to the open pipe end, which the program shares.
    const int flags = ::fcntl(write_end.get(), F_GETFL);
    if (flags < 0 || ::fcntl(write_end.get(), F_SETFL, flags | O_NONBLOCK) != 0) fail("O_NONBLOCK");
  }
  const std::filesystem::path err_path = root / "err";
  test_support::Descriptor err(::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (err.get() < 0) fail("open " + err_path.string());

  const pid_t pid = start(dir, write_end.get(), err.get());
  write_end.reset();
  err.reset();
  Outcome result;
  const bool ended = read_to_end(read_end.get(), slow, result.out);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (ended && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.err = test_support::read_file(err_path).value_or("(no standard error)");
  return result;
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

struct SlowReaderCase {
  const char* what;
  std::string input;  // GBK, at most 1000 bytes
  std::string err = "";  // what standard error says of it, in both runs
  friend void PrintTo(const SlowReaderCase& c, std::ostream* os) { *os << c.what; }
};

class SlowReaderTest : public ::testing::TestWithParam<SlowReaderCase> {};

TEST_P(SlowReaderTest, GetsTheWholeTraceByteForByte) {
  const SlowReaderCase& c = GetParam();
  const Outcome ordinary = run(c.input, false);
  ASSERT_EQ(ordinary.status, 0);
  ASSERT_EQ(ordinary.err, c.err);
  ASSERT_GE(ordinary.out.size(), 3u * kPipeSize) << "the trace fills the pipe many times";

  const Outcome slow = run(c.input, true);
  EXPECT_EQ(slow.status, 0);
  EXPECT_EQ(slow.err, c.err);
  EXPECT_EQ(slow.out.size(), ordinary.out.size());
  const auto [got, wanted] = std::mismatch(slow.out.begin(), slow.out.end(), ordinary.out.begin(), ordinary.out.end());
  EXPECT_TRUE(got == slow.out.end() && wanted == ordinary.out.end())
      << "the traces part at byte " << (got - slow.out.begin());
}

// Their traces are about 15, 35 and 58 KB.
const SlowReaderCase kSlowReaderCases[] = {
    {"the example six times", repeated(gbk("我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj   你/rr   去/v   买/v   "
                                           "一个/mq   苹果/n   ！/wt   我/rr   吃/v   了/ule   一/m   个/q   苹果/n   "
                                           "？/ww   "),
                                       6)},
    {"90 library sentences of two tokens", repeated(gbk("书/n 。/wj "), 90),
     "annotate: the input file ./分词文件d.txt has one blank between two tokens at byte 5, the first place with "
     "fewer than three, but the library's patterns have three blanks between tokens: a sentence with fewer is not "
     "found, or only by chance; write three blanks between tokens\n"},
    {"200 sentences of an end mark alone", repeated(gbk("。/wj"), 200)},
};
INSTANTIATE_TEST_SUITE_P(Cases, SlowReaderTest, ::testing::ValuesIn(kSlowReaderCases));

}  // namespace
}  // namespace annotate
