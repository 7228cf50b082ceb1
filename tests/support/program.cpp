#include "tests/support/program.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "tests/support/files.h"

extern char** environ;

namespace annotate::test_support {

namespace fs = std::filesystem;

Prepared file(std::string name, std::string content, fs::perms mode) {
  return Prepared{std::move(name), std::move(content), mode, std::nullopt, false};
}

Prepared directory(std::string name, fs::perms mode) {
  return Prepared{std::move(name), std::nullopt, mode, std::nullopt, false};
}

Prepared symlink(std::string name, std::string target) {
  return Prepared{std::move(name), std::nullopt, fs::perms::none, std::move(target), false};
}

Prepared fifo(std::string name, std::string content) {
  return Prepared{std::move(name), std::move(content), fs::perms::owner_read | fs::perms::owner_write,
                  std::nullopt, true};
}

namespace {

// Whether any user may run the built program: it and every directory above
// it can be searched by others.
bool reachable_by_others(const fs::path& binary) {
  for (fs::path p = binary; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (p == p.root_path()) break;
  }
  return true;
}

}  // namespace

std::optional<unsigned> other_user() {
  if (::geteuid() != 0 || !reachable_by_others(ANNOTATE_BINARY)) return std::nullopt;
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr || user->pw_uid == 0) return std::nullopt;
  return user->pw_uid;
}

namespace {

void make_entry(const fs::path& path, const Prepared& entry) {
  if (entry.link_to) {
    fs::create_symlink(*entry.link_to, path);
  } else if (entry.fifo) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
  } else if (entry.content) {
    write_file(path, *entry.content);
  } else {
    fs::create_directories(path);
  }
}

void prepare(const fs::path& drive, const std::vector<Prepared>& prepared) {
  for (const Prepared& entry : prepared) make_entry(drive / fs::path(entry.name), entry);
  // Innermost first, so that a read-only directory is closed last. A link's
  // mode would be its target's.
  for (auto it = prepared.rbegin(); it != prepared.rend(); ++it) {
    if (!it->link_to) fs::permissions(drive / fs::path(it->name), it->mode);
  }
}

// Makes the run's directory and everything in it belong to `uid`.
void give_to(const fs::path& drive, unsigned uid) {
  const passwd* user = ::getpwuid(uid);
  const gid_t gid = user != nullptr ? user->pw_gid : static_cast<gid_t>(uid);
  if (::lchown(drive.c_str(), uid, gid) != 0) throw std::system_error(errno, std::generic_category(), "lchown");
  for (const auto& entry : fs::recursive_directory_iterator(drive)) {
    if (::lchown(entry.path().c_str(), uid, gid) != 0) {
      throw std::system_error(errno, std::generic_category(), "lchown");
    }
  }
}

// Starts a process that opens the FIFO for writing (waiting for its reader),
// writes `content` and closes it; -1 when the entry is no FIFO.
pid_t start_fifo_writer(const fs::path& path, const std::string& content) {
  const std::string name = path.string();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    const int fd = ::open(name.c_str(), O_WRONLY);
    if (fd < 0) ::_exit(1);
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) ::_exit(1);
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    ::_exit(0);
  }
  return pid;
}

void stop(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) == pid) return;
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int open_capture(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
  return fd;
}

// Where standard output goes: the descriptor the child gets as its standard
// output (-1: none), opened close-on-exec.
int open_output(Output output, const fs::path& capture) {
  switch (output) {
    case Output::captured:
      return open_capture(capture);
    case Output::closed:
      return -1;
    case Output::reader_gone: {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
      ::close(ends[0]);
      return ends[1];
    }
    case Output::full: {
      const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (fd < 0) throw std::system_error(errno, std::generic_category(), "open /dev/full");
      return fd;
    }
  }
  return -1;
}

struct Waited {
  int wait_status = 0;
  bool hung = false;
};

// Waits for `pid`; kills it once `seconds` have gone by.
Waited wait_or_kill(pid_t pid, int seconds) {
  const timespec pause{0, 5'000'000};
  const long rounds = static_cast<long>(seconds) * 200;
  Waited waited;
  for (long i = 0; i < rounds; ++i) {
    const pid_t got = ::waitpid(pid, &waited.wait_status, WNOHANG);
    if (got == pid) return waited;
    if (got < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &waited.wait_status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  waited.hung = true;
  return waited;
}

// Starts the program in `drive` with standard input from /dev/null and its
// two outputs going to `out_fd` (none when negative) and `err_fd`, as `uid`
// when given; waits for it.
Waited spawn_and_wait(const fs::path& drive, int out_fd, int err_fd, const RunOptions& options) {
  // Everything the child needs is made before the fork: after it, the child
  // only calls what is safe there.
  const std::string binary = ANNOTATE_BINARY;
  const std::string dir = drive.string();
  const bool as_other = options.uid.has_value();
  const uid_t uid = options.uid.value_or(0);
  const passwd* user = as_other ? ::getpwuid(uid) : nullptr;
  const gid_t gid = user != nullptr ? user->pw_gid : static_cast<gid_t>(uid);
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (::chdir(dir.c_str()) != 0 || null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0 ||
        ::dup2(err_fd, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    if (out_fd >= 0 ? ::dup2(out_fd, STDOUT_FILENO) < 0 : ::close(STDOUT_FILENO) != 0) ::_exit(126);
    if (as_other && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      ::_exit(126);
    }
    ::execve(binary.c_str(), argv, environ);
    ::_exit(127);
  }
  return wait_or_kill(pid, options.kill_after_seconds);
}

}  // namespace

ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared,
                       const RunOptions& options) {
  TempDir root;
  const fs::path drive = root / "drive";
  fs::create_directory(drive);
  if (input) write_file(drive / fs::path(kInputFile), *input);
  prepare(drive, prepared);
  if (options.uid) give_to(drive, *options.uid);

  std::vector<pid_t> writers;
  for (const Prepared& entry : prepared) {
    if (entry.fifo) writers.push_back(start_fifo_writer(drive / fs::path(entry.name), entry.content.value_or("")));
  }
  const int out_fd = open_output(options.output, root / "stdout");
  const int err_fd = open_capture(root / "stderr");
  Waited waited;
  try {
    waited = spawn_and_wait(drive, out_fd, err_fd, options);
  } catch (...) {
    if (out_fd >= 0) ::close(out_fd);
    ::close(err_fd);
    for (const pid_t writer : writers) stop(writer);
    throw;
  }
  if (out_fd >= 0) ::close(out_fd);
  ::close(err_fd);
  for (const pid_t writer : writers) stop(writer);

  ProgramRun run;
  run.out = read_file(root / "stdout").value_or("");
  run.err = read_file(root / "stderr").value_or("");
  run.hung = waited.hung;
  if (WIFEXITED(waited.wait_status)) run.status = WEXITSTATUS(waited.wait_status);
  if (WIFSIGNALED(waited.wait_status) && !waited.hung) run.term_signal = WTERMSIG(waited.wait_status);
  run.annotated = read_file(drive / fs::path(kAnnotatedFile));
  run.parameters = read_file(drive / fs::path(kParametersFile));
  run.response = read_file(drive / fs::path(kResponseFile));
  return run;
}

}  // namespace annotate::test_support
