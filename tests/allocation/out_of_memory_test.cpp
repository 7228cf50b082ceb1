// Memory that runs out during the command: the run, the usage text or the
// refusal of an argument stops with one line on standard error and status 1,
// wherever the allocation that failed was made.
//
// This test program replaces operator new with one that can be told to fail
// from a given allocation on, as the system's does once memory has run out.
// It is a program of its own, apart from the other tests, so that they keep
// the sanitizers' own operator new and its checks of new and delete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "driver/command.h"
#include "tests/support/files.h"

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// How many allocations were made since the count was last set to 0, from
// which of them on (counted from 0) every allocation fails, and whether one
// did.
std::size_t allocations_made = 0;
std::size_t fail_from = kNever;
bool refused = false;

// Whether the next allocation is refused, as the system refuses it once
// memory has run out; counts it when it is not.
bool refuse_next() noexcept {
  if (allocations_made >= fail_from) {
    refused = true;
    return true;
  }
  ++allocations_made;
  return false;
}

// Memory for an allocation, or null when it fails.
void* allocate(std::size_t size) noexcept {
  if (refuse_next()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t align) noexcept {
  if (refuse_next()) return nullptr;
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc takes sizes that are a multiple of the alignment.
  const std::size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void* allocate_or_throw(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

void* allocate_aligned_or_throw(std::size_t size, std::align_val_t align) {
  if (void* p = allocate_aligned(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form of operator new and delete is replaced, so that each block is
// freed by the function that matches the one that made it.
void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned_or_throw(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned_or_throw(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace annotate {
namespace {

// What one command gave.
struct CommandRun {
  int status = -1;        // the exit status; -1 when the child did not exit by itself
  int term_signal = 0;    // the signal that ended it, if one did
  std::string err;        // standard error
  std::size_t made = 0;   // the allocations the command made
  bool refused = false;   // whether an allocation was refused
  std::vector<std::string> temporary = {};  // the temporary files left in its directory
};

// What the child hands back of its allocations.
struct Allocations {
  std::size_t made;
  bool refused;
};

// Reads `fd` to its end.
std::string read_all(int fd) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

// Runs the command with `arguments` (none by default) in a child process, in
// a directory of its own that holds the example input, standard output going
// to /dev/null and standard error caught; from allocation `first_failing` on
// (counted from 0, from the command's start) every allocation fails.
CommandRun run_failing_from(std::size_t first_failing, std::span<const char* const> arguments = {}) {
  const auto input = test_support::read_file(ANNOTATE_EXAMPLES "/分词文件d.txt");
  if (!input) return {.err = "the example input cannot be read"};
  const test_support::TempDir dir;
  test_support::write_file(dir / "分词文件d.txt", *input);
  const std::string path = dir.path().string();
  int err[2];
  int count[2];
  if (::pipe(err) != 0 || ::pipe(count) != 0) return {.err = "no pipe"};
  const pid_t pid = ::fork();
  if (pid < 0) return {.err = "no fork"};
  if (pid == 0) {
    // The child calls nothing that allocates before the count is set.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::chdir(path.c_str()) != 0) ::_exit(100);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(err[0]);
    ::close(count[0]);
    allocations_made = 0;
    fail_from = first_failing;
    const int status = run_command(arguments);
    const Allocations allocations{allocations_made, refused};
    if (::write(count[1], &allocations, sizeof allocations) != static_cast<ssize_t>(sizeof allocations)) {
      ::_exit(101);
    }
    ::_exit(status);
  }
  ::close(err[1]);
  ::close(count[1]);
  CommandRun run;
  run.err = read_all(err[0]);
  const std::string handed = read_all(count[0]);
  ::close(err[0]);
  ::close(count[0]);
  Allocations allocations{};
  if (handed.size() == sizeof allocations) std::memcpy(&allocations, handed.data(), sizeof allocations);
  run.made = allocations.made;
  run.refused = allocations.refused;
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.term_signal = WTERMSIG(wait_status);
  for (const auto& [name, entry] : test_support::entries_of(dir.path())) {
    if (name.ends_with(".tmp")) run.temporary.push_back(name);
  }
  return run;
}

const std::string kOutOfMemory = "annotate: out of memory; the run was stopped\n";

TEST(OutOfMemory, ARunWithMemoryEnoughEndsWell) {
  const CommandRun run = run_failing_from(kNever);
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(run.refused);
  EXPECT_GT(run.made, 0u) << "the command allocates, so the cases below reach it";
}

// Every allocation in turn is the first that fails, until a command needs
// fewer than that: each gives the one line and status 1, and the command that
// made all its allocations ends with `status` and `err`.
void expect_one_line_wherever_memory_runs_out(std::span<const char* const> arguments, int status,
                                              const std::string& err) {
  constexpr std::size_t kMost = 100000;  // far more than a run of the example makes
  std::size_t first_failing = 0;
  for (; first_failing < kMost; ++first_failing) {
    const CommandRun run = run_failing_from(first_failing, arguments);
    ASSERT_EQ(run.term_signal, 0) << "allocation " << first_failing;
    if (!run.refused) {
      EXPECT_EQ(run.status, status) << "a command that made all its " << run.made << " allocations";
      EXPECT_EQ(run.err, err);
      break;
    }
    EXPECT_EQ(run.status, 1) << "allocation " << first_failing;
    EXPECT_EQ(run.err, kOutOfMemory) << "allocation " << first_failing;
    EXPECT_TRUE(run.temporary.empty()) << "allocation " << first_failing << " left " << run.temporary.front();
  }
  EXPECT_GT(first_failing, 0u) << "no command had an allocation refused";
  EXPECT_LT(first_failing, kMost);
}

// How many allocations a run needs is not fixed: the temporary files' names
// hold the process number, and with one digit more two of those names need
// one allocation more.
TEST(OutOfMemory, MemoryRunningOutAtAnyAllocationStopsTheRunWithOneLineAndStatus1) {
  expect_one_line_wherever_memory_runs_out({}, 0, "");
}

TEST(OutOfMemory, MemoryRunningOutWhileTheUsageTextIsMadeGivesOneLineAndStatus1) {
  const char* const help[] = {"--help"};
  expect_one_line_wherever_memory_runs_out(help, 0, "");
}

TEST(OutOfMemory, MemoryRunningOutWhileAnArgumentIsRefusedGivesOneLineAndStatus1) {
  const char* const argument[] = {"my.txt"};
  expect_one_line_wherever_memory_runs_out(
      argument, 2,
      "annotate: the program takes no arguments; it reads ./分词文件d.txt in the working directory (annotate --help "
      "says more)\n");
}

}  // namespace
}  // namespace annotate
