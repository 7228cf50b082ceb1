#include "tests/support/program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "tests/support/files.h"
#include "tests/support/small_file_system.h"

extern char** environ;

namespace annotate::test_support {

namespace fs = std::filesystem;
using Kind = Prepared::Kind;

constexpr auto kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

Prepared file(std::string name, std::string content, fs::perms mode) {
  return Prepared{std::move(name), Kind::file, std::move(content), mode, {}, false};
}

Prepared directory(std::string name, fs::perms mode) {
  return Prepared{std::move(name), Kind::directory, {}, mode, {}, false};
}

Prepared symlink(std::string name, std::string target) {
  return Prepared{std::move(name), Kind::symlink, {}, fs::perms::none, std::move(target), false};
}

Prepared hard_link(std::string name, std::string target) {
  return Prepared{std::move(name), Kind::hard_link, {}, fs::perms::none, std::move(target), false};
}

Prepared fifo(std::string name, std::string content) {
  return Prepared{std::move(name), Kind::fifo, std::move(content), kOwnerReadWrite, {}, true};
}

Prepared fifo_alone(std::string name) { return Prepared{std::move(name), Kind::fifo, {}, kOwnerReadWrite, {}, false}; }

Prepared socket(std::string name) { return Prepared{std::move(name), Kind::socket, {}, kOwnerReadWrite, {}, false}; }

Prepared in_group(Prepared entry, unsigned group) {
  entry.group = group;
  return entry;
}

Prepared owned_by_test(Prepared entry) {
  entry.test_owns = true;
  return entry;
}

Prepared owned_by(Prepared entry, unsigned uid) {
  entry.owner = uid;
  return entry;
}

Prepared with_acl(Prepared entry, std::string acl) {
  entry.acl = std::move(acl);
  return entry;
}

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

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

unsigned group_of_user(unsigned uid) {
  const passwd* user = ::getpwuid(uid);
  return user != nullptr ? user->pw_gid : uid;
}

namespace {

// Waits for the next stop or the end of `pid`; false when there is none to
// wait for.
bool wait_for(pid_t pid, int& status) {
  for (;;) {
    const pid_t got = ::waitpid(pid, &status, 0);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

// How a child that tried something ended: 0 when it worked.
int child_status(pid_t pid) {
  int status = 0;
  return wait_for(pid, status) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool tracing_works() {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  int status = 0;
  if (!wait_for(pid, status) || !WIFSTOPPED(status)) {
    ::kill(pid, SIGKILL);
    child_status(pid);
    return false;
  }
  __ptrace_syscall_info info{};
  const bool works = ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0;
  ::kill(pid, SIGKILL);
  child_status(pid);
  return works;
}

bool pid_namespaces_work() {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::unshare(CLONE_NEWPID) != 0) ::_exit(1);
    const pid_t first = ::fork();
    if (first < 0) ::_exit(1);
    if (first == 0) ::_exit(::getpid() == 1 ? 0 : 1);
    ::_exit(child_status(first) == 0 ? 0 : 1);
  }
  return child_status(pid) == 0;
}

namespace {

void make_entry(const fs::path& drive, const Prepared& entry) {
  const fs::path path = drive / fs::path(entry.name);
  switch (entry.kind) {
    case Kind::file:
      write_file(path, entry.content);
      break;
    case Kind::directory:
      fs::create_directories(path);
      break;
    case Kind::symlink:
      fs::create_symlink(entry.target, path);
      break;
    case Kind::hard_link:
      fs::create_hard_link(drive / fs::path(entry.target), path);
      break;
    case Kind::fifo:
      if (::mkfifo(path.c_str(), 0600) != 0) throw_errno("mkfifo");
      break;
    case Kind::socket:
      make_socket(path);
      break;
  }
}

void prepare(const fs::path& drive, const std::vector<Prepared>& prepared) {
  for (const Prepared& entry : prepared) make_entry(drive, entry);
  // Innermost first, so that a read-only directory is closed last. A link's
  // mode would be its target's.
  for (auto it = prepared.rbegin(); it != prepared.rend(); ++it) {
    if (it->kind != Kind::symlink && it->kind != Kind::hard_link) {
      fs::permissions(drive / fs::path(it->name), it->mode);
    }
  }
}

// Makes the run's directory and everything in it belong to `uid`, but for
// what the test keeps.
void give_to(const fs::path& drive, unsigned uid, const std::vector<Prepared>& prepared) {
  // "dir/." and "dir" are one directory.
  const auto normal = [](const fs::path& path) {
    const fs::path p = path.lexically_normal();
    return p.has_filename() ? p : p.parent_path();
  };
  const auto kept = [&](const fs::path& path) {
    return std::any_of(prepared.begin(), prepared.end(), [&](const Prepared& p) {
      return p.test_owns && normal(drive / fs::path(p.name)) == normal(path);
    });
  };
  const gid_t gid = group_of_user(uid);
  const auto give = [&](const fs::path& path) {
    if (!kept(path) && ::lchown(path.c_str(), uid, gid) != 0) throw_errno("lchown");
  };
  give(drive);
  for (const auto& entry : fs::recursive_directory_iterator(drive)) give(entry.path());
}

// Gives the prepared entries that name an owner, a group or an ACL that
// owner, group and ACL.
void set_owners_and_acls(const fs::path& drive, const std::vector<Prepared>& prepared) {
  constexpr auto kKept = static_cast<unsigned>(-1);
  for (const Prepared& entry : prepared) {
    const fs::path path = drive / fs::path(entry.name);
    if ((entry.owner || entry.group) &&
        ::lchown(path.c_str(), static_cast<uid_t>(entry.owner.value_or(kKept)),
                 static_cast<gid_t>(entry.group.value_or(kKept))) != 0) {
      throw_errno("lchown");
    }
    if (entry.acl) set_acl(path, *entry.acl);
  }
}

// Starts a process that opens the FIFO for writing (waiting for its reader),
// writes `content` and closes it.
pid_t start_fifo_writer(const fs::path& path, const std::string& content) {
  const std::string name = path.string();
  const pid_t pid = ::fork();
  if (pid < 0) throw_errno("fork");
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
  wait_for(pid, status);
}

// The writers of the prepared FIFOs that have one, stopped when it goes.
class FifoWriters {
 public:
  FifoWriters(const fs::path& drive, const std::vector<Prepared>& prepared) {
    for (const Prepared& entry : prepared) {
      if (entry.kind == Kind::fifo && entry.writer) {
        pids_.push_back(start_fifo_writer(drive / fs::path(entry.name), entry.content));
      }
    }
  }
  FifoWriters(const FifoWriters&) = delete;
  FifoWriters& operator=(const FifoWriters&) = delete;
  ~FifoWriters() {
    for (const pid_t pid : pids_) stop(pid);
  }

 private:
  std::vector<pid_t> pids_;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

Pipe make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw_errno("pipe2");
  return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

// One copy of the program: its process and what it prints, read from pipes
// as it goes so that it never waits for room.
struct Child {
  pid_t pid = -1;
  Descriptor out;  // the read end of its standard output, when captured
  Descriptor err;  // the read end of its standard error
  std::string out_bytes;
  std::string err_bytes;
  int wait_status = 0;
  bool reaped = false;
  bool hung = false;
};

// Where standard output goes: the descriptor the child gets as its standard
// output (-1: none), and the end the test reads, when it reads one.
struct OutputEnds {
  Descriptor child;
  Descriptor reader;
};

OutputEnds open_output(Output output) {
  switch (output) {
    case Output::captured: {
      Pipe pipe = make_pipe();
      return OutputEnds{std::move(pipe.write), std::move(pipe.read)};
    }
    case Output::closed:
      return OutputEnds{};
    case Output::reader_gone: {
      Pipe pipe = make_pipe();
      return OutputEnds{std::move(pipe.write), Descriptor()};
    }
    case Output::full: {
      const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (fd < 0) throw_errno("open /dev/full");
      return OutputEnds{Descriptor(fd), Descriptor()};
    }
  }
  return OutputEnds{};
}

// Everything the child needs, made before the fork: after it, the child only
// calls what is safe there.
struct Launch {
  std::string binary = ANNOTATE_BINARY;
  std::string dir;
  std::vector<std::string> args;
  bool as_other = false;
  uid_t uid = 0;
  gid_t gid = 0;
  std::optional<rlim_t> file_size_limit;
  std::optional<mode_t> umask;
  std::vector<int> ignored_signals;
  bool traced = false;
  bool own_pid_namespace = false;
  std::vector<std::string> environment;  // "NAME=VALUE", the program's whole environment
};

// This process's environment for the program. LeakSanitizer cannot work in
// a traced process and ends it with a fatal error, so a traced run (held
// where it would die by a signal, or traced to its end) has the leak check
// of a sanitized build off; the others keep it.
std::vector<std::string> environment_for(bool traced) {
  std::vector<std::string> environment;
  bool asan_options = false;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    std::string entry = *variable;
    if (traced && entry.starts_with("ASAN_OPTIONS=")) {
      entry += ":detect_leaks=0";
      asan_options = true;
    }
    environment.push_back(std::move(entry));
  }
  if (traced && !asan_options) environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  return environment;
}

Launch launch_of(const fs::path& drive, const RunOptions& options) {
  Launch launch;
  launch.dir = drive.string();
  launch.args = options.args;
  launch.as_other = options.uid.has_value();
  launch.uid = options.uid.value_or(0);
  launch.gid = launch.as_other ? static_cast<gid_t>(group_of_user(launch.uid)) : 0;
  if (options.file_size_limit) launch.file_size_limit = static_cast<rlim_t>(*options.file_size_limit);
  if (options.umask) launch.umask = static_cast<mode_t>(*options.umask);
  launch.ignored_signals = options.ignored_signals;
  launch.traced = options.signal_while_writing.has_value() || options.directory_flags_while_held.has_value() ||
                  options.watch_temporary_files;
  launch.own_pid_namespace = options.own_pid_namespace;
  launch.environment = environment_for(launch.traced);
  return launch;
}

// In the child: makes the rest of it, and the program, the first process of
// a new PID namespace. The child itself waits for it and ends as it ended.
void become_first_of_pid_namespace() {
  if (::unshare(CLONE_NEWPID) != 0) ::_exit(126);
  const pid_t first = ::fork();
  if (first < 0) ::_exit(126);
  if (first == 0) {
    // Killed with the child, should the test kill it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ::_exit(126);
    return;
  }
  int status = 0;
  if (!wait_for(first, status)) ::_exit(126);
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  ::signal(WTERMSIG(status), SIG_DFL);
  ::kill(::getpid(), WTERMSIG(status));
  ::_exit(126);
}

// Starts one copy of the program with standard input from /dev/null, its
// standard output going to `out_fd` (none when negative) and its standard
// error to `err_fd`.
pid_t spawn(const Launch& launch, int out_fd, int err_fd) {
  std::vector<char*> argv{const_cast<char*>(launch.binary.c_str())};
  for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : launch.environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw_errno("fork");
  if (pid != 0) return pid;
  if (launch.own_pid_namespace) become_first_of_pid_namespace();
  const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (::chdir(launch.dir.c_str()) != 0 || null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0 ||
      ::dup2(err_fd, STDERR_FILENO) < 0) {
    ::_exit(126);
  }
  if (out_fd >= 0 ? ::dup2(out_fd, STDOUT_FILENO) < 0 : ::close(STDOUT_FILENO) != 0) ::_exit(126);
  if (launch.umask) ::umask(*launch.umask);
  if (launch.file_size_limit) {
    const rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  // A signal that dumps a core leaves none in the run's directory.
  const rlimit no_core{0, 0};
  if (::setrlimit(RLIMIT_CORE, &no_core) != 0) ::_exit(126);
  if (launch.as_other && (::setgroups(0, nullptr) != 0 || ::setgid(launch.gid) != 0 || ::setuid(launch.uid) != 0)) {
    ::_exit(126);
  }
  for (const int signal : launch.ignored_signals) ::signal(signal, SIG_IGN);
  // A traced program stops at its start, once it is the program.
  if (launch.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
  ::execve(launch.binary.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

Child start_child(const Launch& launch, Output output) {
  OutputEnds out = open_output(output);
  Pipe err = make_pipe();
  Child child;
  child.pid = spawn(launch, out.child.get(), err.write.get());
  child.out = std::move(out.reader);
  child.err = std::move(err.read);
  return child;
}

// Reads what `from` holds now into `to`; closes it at its end.
void drain(Descriptor& from, std::string& to) {
  char chunk[65536];
  const ssize_t n = ::read(from.get(), chunk, sizeof chunk);
  if (n < 0 && errno == EINTR) return;
  if (n <= 0) {
    from.reset();
    return;
  }
  to.append(chunk, static_cast<std::size_t>(n));
}

void reap(Child& child) {
  if (child.reaped) return;
  const pid_t got = ::waitpid(child.pid, &child.wait_status, WNOHANG);
  if (got < 0 && errno != EINTR) throw_errno("waitpid");
  child.reaped = got == child.pid;
}

void kill_all(std::vector<Child>& children) {
  for (Child& child : children) {
    if (child.reaped) continue;
    ::kill(child.pid, SIGKILL);
    child.hung = true;
  }
}

// Reads the children's pipes until every child has ended and closed them;
// kills those still running once `seconds` have gone by.
void wait_all(std::vector<Child>& children, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool killed = false;
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<std::pair<Descriptor*, std::string*>> ends;
    bool running = false;
    for (Child& child : children) {
      reap(child);
      running = running || !child.reaped;
      for (auto [end, to] : {std::pair{&child.out, &child.out_bytes}, std::pair{&child.err, &child.err_bytes}}) {
        if (end->get() < 0) continue;
        fds.push_back(pollfd{end->get(), POLLIN, 0});
        ends.emplace_back(end, to);
      }
    }
    if (!running && fds.empty()) return;
    if (!killed && std::chrono::steady_clock::now() >= deadline) {
      kill_all(children);
      killed = true;
    }
    if (::poll(fds.data(), fds.size(), 5) < 0 && errno != EINTR) throw_errno("poll");
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents != 0) drain(*ends[i].first, *ends[i].second);
    }
  }
}

// Whether the descriptor `fd` of the process `pid` is open on a temporary
// file of the program ("....tmp").
bool is_temporary_file(pid_t pid, std::uint64_t fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char target[4096];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  return n > 0 && std::string_view(target, static_cast<std::size_t>(n)).ends_with(".tmp");
}

// Whether the system call the traced process `pid` enters is where it is to
// be held.
bool is_hold(pid_t pid, const __ptrace_syscall_info& info, HoldAt hold_at) {
  switch (hold_at) {
    case HoldAt::first_temporary_write:
      return info.entry.nr == SYS_write && is_temporary_file(pid, info.entry.args[0]);
    case HoldAt::truncation:
      return info.entry.nr == SYS_ftruncate;
    case HoldAt::handler_installation:
      return false;  // held as the call returns (is_hold_on_return)
  }
  return false;
}

// Whether the system call the traced process returns from, which it entered
// as `entered` says, is where it is to be held before it is sent `signal`.
bool is_hold_on_return(const __ptrace_syscall_info& entered, const __ptrace_syscall_info& info, HoldAt hold_at,
                       int signal) {
  // A call that puts in a handler names one (its second argument); one that
  // only asks what stands names none.
  return hold_at == HoldAt::handler_installation && entered.entry.nr == SYS_rt_sigaction &&
         entered.entry.args[0] == static_cast<std::uint64_t>(signal) && entered.entry.args[1] != 0 &&
         !info.exit.is_error;
}

// Lets the traced process `pid`, stopped at its start or not yet, run from
// one system call to the next, noting in `temporary_made` whether it opens
// a temporary file. With `hold_at`, keeps it stopped once it enters (or, for
// a handler's installation of `signal`, returns from) the system call there
// and gives true; false when it ended first (`status` says how). None:
// traced to its end.
bool trace(pid_t pid, int& status, const HoldAt* hold_at, int signal, bool& temporary_made) {
  if (!wait_for(pid, status)) throw_errno("waitpid");
  if (!WIFSTOPPED(status)) return false;
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, options) != 0) throw_errno("PTRACE_SETOPTIONS");
  long pass_on = 0;  // a signal the process got, handed on to it
  __ptrace_syscall_info entered{};  // the system call it last entered
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, pass_on) != 0) throw_errno("PTRACE_SYSCALL");
    pass_on = 0;
    if (!wait_for(pid, status)) throw_errno("waitpid");
    if (!WIFSTOPPED(status)) return false;
    if (status >> 16 != 0) continue;  // an event of the tracing (an exec)
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_on = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) throw_errno("PTRACE_GET_SYSCALL_INFO");
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      entered = info;
      if (hold_at && is_hold(pid, info, *hold_at)) return true;
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      if (hold_at && is_hold_on_return(entered, info, *hold_at, signal)) return true;
      if ((entered.entry.nr == SYS_openat || entered.entry.nr == SYS_open) && !info.exit.is_error &&
          info.exit.rval >= 0) {
        temporary_made = temporary_made || is_temporary_file(pid, static_cast<std::uint64_t>(info.exit.rval));
      }
    }
  }
}

Descriptor scratch_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw_errno("open " + path.string());
  return Descriptor(fd);
}

// Waits for `child` to end, killing it after `seconds`.
void wait_or_kill(Child& child, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!child.reaped) {
    reap(child);
    if (child.reaped) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child.pid, SIGKILL);
      child.hung = true;
      stop(child.pid);
      break;
    }
    ::usleep(1000);
  }
}

// One traced copy of the program, its standard output and error going to
// files in `scratch`. With a signal or directory flags: held where the
// options say, where `run.left_while_held` takes what the run's directory
// holds, the directory is given its flags and the signal is sent, then let
// go to its end; without either, traced to its end.
Child run_traced(const Launch& launch, const fs::path& scratch, const RunOptions& options, const fs::path& drive,
                 ProgramRun& run) {
  Child child;
  {
    const Descriptor out = scratch_file(scratch / "out");
    const Descriptor err = scratch_file(scratch / "err");
    child.pid = spawn(launch, out.get(), err.get());
  }
  try {
    const bool held = options.signal_while_writing || options.directory_flags_while_held;
    const HoldAt* hold_at = held ? &options.hold_at : nullptr;
    if (trace(child.pid, child.wait_status, hold_at, options.signal_while_writing.value_or(0), run.temporary_made)) {
      run.left_while_held = entries_of(drive);
      if (options.directory_flags_while_held) set_directory_flags(drive, *options.directory_flags_while_held);
      if (options.signal_while_writing) ::kill(child.pid, *options.signal_while_writing);
      if (::ptrace(PTRACE_DETACH, child.pid, nullptr, 0) != 0) throw_errno("PTRACE_DETACH");
      wait_or_kill(child, options.kill_after_seconds);
    }
    child.reaped = true;
  } catch (...) {
    stop(child.pid);
    throw;
  }
  child.out_bytes = read_file(scratch / "out").value_or("");
  child.err_bytes = read_file(scratch / "err").value_or("");
  return child;
}

// For each reader, whether it may read each output file that stands in the
// run's directory `drive` as a regular file.
std::vector<std::map<std::string, bool>> readable(const fs::path& drive, const std::vector<Reader>& readers) {
  std::vector<std::map<std::string, bool>> all;
  for (const Reader& reader : readers) {
    std::map<std::string, bool>& of_reader = all.emplace_back();
    for (const std::string_view output : {kAnnotatedFile, kParametersFile, kResponseFile}) {
      const std::string name(output);
      if (fs::is_regular_file(fs::symlink_status(drive / fs::path(name)))) {
        of_reader[name] = may_read(drive, name, reader.uid, reader.groups);
      }
    }
  }
  return all;
}

std::optional<std::string> bytes_at(const std::map<std::string, Entry>& left, std::string_view name) {
  const auto it = left.find(std::string(name));
  if (it == left.end() || it->second.type != fs::file_type::regular) return std::nullopt;
  return it->second.bytes;
}

// A copy's exit status; -1 when a signal ended it or it was killed.
int status_of(const Child& child) {
  return !child.hung && WIFEXITED(child.wait_status) ? WEXITSTATUS(child.wait_status) : -1;
}

// What the copies gave, put together as ProgramRun says.
void put_together(ProgramRun& run, const std::vector<Child>& children) {
  std::vector<int> statuses;
  for (const Child& child : children) {
    run.out += child.out_bytes;
    run.err += child.err_bytes;
    run.hung = run.hung || child.hung;
    if (!child.hung && WIFSIGNALED(child.wait_status) && run.term_signal == 0) {
      run.term_signal = WTERMSIG(child.wait_status);
    }
    statuses.push_back(status_of(child));
  }
  const auto [low, high] = std::minmax_element(statuses.begin(), statuses.end());
  run.status = low == statuses.end() || *low < 0 ? -1 : *high;
}

// Starts the copies of the program and reads what they print until every
// one has ended.
std::vector<Child> run_copies(const Launch& launch, const RunOptions& options) {
  std::vector<Child> children;
  try {
    for (int i = 0; i < options.copies; ++i) children.push_back(start_child(launch, options.output));
    wait_all(children, options.kill_after_seconds);
  } catch (...) {
    kill_all(children);
    for (const Child& child : children) {
      if (!child.reaped) stop(child.pid);
    }
    throw;
  }
  return children;
}

}  // namespace

ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared,
                       const RunOptions& options) {
  // Flags that keep the directory's names are taken away with it by
  // TempDir.
  const TempDir root = options.parent ? TempDir(*options.parent) : TempDir();
  const fs::path drive = root / "drive";
  fs::create_directory(drive);
  if (input) write_file(drive / fs::path(kInputFile), *input);
  prepare(drive, prepared);
  if (options.uid) give_to(drive, *options.uid, prepared);
  set_owners_and_acls(drive, prepared);
  if (options.fill_file_system) fill_file_system(root.path());
  if (options.directory_flags != DirectoryFlags::none) set_directory_flags(drive, options.directory_flags);

  ProgramRun run;
  run.readable_before = readable(drive, options.readers);
  std::vector<Child> children;
  {
    const FifoWriters writers(drive, prepared);
    const Launch launch = launch_of(drive, options);
    if (!launch.traced) {
      children = run_copies(launch, options);
    } else {
      if (options.copies != 1 || options.output != Output::captured || options.own_pid_namespace) {
        throw std::invalid_argument("a traced run is one copy, its output captured, in the test's PID namespace");
      }
      children.push_back(run_traced(launch, root.path(), options, drive, run));
    }
  }

  put_together(run, children);
  run.readable_after = readable(drive, options.readers);
  run.left = entries_of(drive);
  run.annotated = bytes_at(run.left, kAnnotatedFile);
  run.parameters = bytes_at(run.left, kParametersFile);
  run.response = bytes_at(run.left, kResponseFile);
  return run;
}

}  // namespace annotate::test_support
