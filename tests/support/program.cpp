#include "tests/support/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "tests/support/files.h"

extern char** environ;

namespace annotate::test_support {

namespace fs = std::filesystem;

Prepared file(std::string name, std::string content, fs::perms mode) {
  return Prepared{std::move(name), std::move(content), mode};
}

Prepared directory(std::string name, fs::perms mode) { return Prepared{std::move(name), std::nullopt, mode}; }

namespace {

void prepare(const fs::path& drive, const std::vector<Prepared>& prepared) {
  for (const Prepared& entry : prepared) {
    const fs::path path = drive / fs::path(entry.name);
    if (entry.content) {
      write_file(path, *entry.content);
    } else {
      fs::create_directories(path);
    }
  }
  // Innermost first, so that a read-only directory is closed last.
  for (auto it = prepared.rbegin(); it != prepared.rend(); ++it) {
    fs::permissions(drive / fs::path(it->name), it->mode);
  }
}

int open_capture(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
  return fd;
}

// Starts the program in `drive` with standard input from /dev/null and its
// two outputs going to `out_fd` and `err_fd`; returns its wait status.
int spawn_and_wait(const fs::path& drive, int out_fd, int err_fd) {
  // Everything the child needs is made before the fork: after it, the child
  // only calls what is safe there.
  const std::string binary = ANNOTATE_BINARY;
  const std::string dir = drive.string();
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (::chdir(dir.c_str()) != 0 || null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0 ||
        ::dup2(out_fd, STDOUT_FILENO) < 0 || ::dup2(err_fd, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    ::execve(binary.c_str(), argv, environ);
    ::_exit(127);
  }
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  return wait_status;
}

}  // namespace

ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared) {
  TempDir root;
  const fs::path drive = root / "drive";
  fs::create_directory(drive);
  if (input) write_file(drive / fs::path(kInputFile), *input);
  prepare(drive, prepared);

  const int out_fd = open_capture(root / "stdout");
  const int err_fd = open_capture(root / "stderr");
  int wait_status = 0;
  try {
    wait_status = spawn_and_wait(drive, out_fd, err_fd);
  } catch (...) {
    ::close(out_fd);
    ::close(err_fd);
    throw;
  }
  ::close(out_fd);
  ::close(err_fd);

  ProgramRun run;
  run.out = read_file(root / "stdout").value_or("");
  run.err = read_file(root / "stderr").value_or("");
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.term_signal = WTERMSIG(wait_status);
  run.annotated = read_file(drive / fs::path(kAnnotatedFile));
  run.parameters = read_file(drive / fs::path(kParametersFile));
  run.response = read_file(drive / fs::path(kResponseFile));
  return run;
}

}  // namespace annotate::test_support
