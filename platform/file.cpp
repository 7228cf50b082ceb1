#include "platform/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace annotate::platform {

std::string drive_path(std::string_view name) { return "./" + std::string(name); }

namespace {

int system_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileCalls kSystemCalls{system_open, ::write, ::close, ::rename, ::fchown};

}  // namespace

const FileCalls& system_file_calls() { return kSystemCalls; }

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool File::fail(int error) {
  if (error_ == 0) error_ = error;
  return false;
}

bool File::open_with(const std::string& path, int flags, mode_t mode) {
  if (fd_ >= 0) close();
  error_ = 0;
  int fd;
  do {
    fd = calls_->open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  fd_ = fd;
  return fd_ >= 0 || fail(errno);
}

bool File::open_read(const std::string& path) { return open_with(path, O_RDONLY); }

bool File::create_new(const std::string& path, mode_t mode) {
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

bool File::check_single_regular() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    fail(errno);
  } else if (!S_ISREG(st.st_mode)) {
    fail(kNotRegularFile);
  } else if (st.st_nlink != 1) {
    fail(EMLINK);
  } else {
    return true;
  }
  close();
  return false;
}

bool File::open_in_place(const std::string& path) {
  // Not emptied by the opening: what the name holds is looked at first.
  if (!open_with(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK) || !check_single_regular()) return false;
  if (::ftruncate(fd_, 0) == 0) return true;
  fail(errno);
  close();
  return false;
}

bool File::set_group(gid_t group) {
  return fd_ >= 0 && calls_->chown(fd_, static_cast<uid_t>(-1), group) == 0;
}

bool File::set_mode(mode_t mode) {
  if (fd_ < 0) return fail(EBADF);
  return ::fchmod(fd_, mode & 0777) == 0 || fail(errno);
}

std::optional<std::size_t> File::read(Byte* buffer, std::size_t max) {
  if (fd_ < 0) {
    fail(EBADF);
    return std::nullopt;
  }
  std::size_t got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd_, buffer + got, max - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool File::write(TextView data) {
  if (fd_ < 0) return fail(EBADF);
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = calls_->write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return fail(ENOSPC);  // the file takes no more bytes
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::close() {
  if (fd_ < 0) return fail(EBADF);
  const int rc = calls_->close(fd_);
  fd_ = -1;
  return rc == 0 || fail(errno);
}

namespace {

// What stands at a name, seen without opening it or following a link.
struct AtName {
  enum Kind { kNothing, kRegular, kLink, kDirectory, kOther };
  Kind kind = kNothing;
  mode_t mode = 0;
  gid_t group = 0;
  nlink_t links = 0;
  int error = 0;  // why the name could not be looked at; 0 when it could
};

AtName look_at(const std::string& path) {
  AtName at;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) at.error = errno;
    return at;
  }
  at.mode = st.st_mode;
  at.group = st.st_gid;
  at.links = st.st_nlink;
  if (S_ISREG(st.st_mode)) {
    at.kind = AtName::kRegular;
  } else if (S_ISLNK(st.st_mode)) {
    at.kind = AtName::kLink;
  } else if (S_ISDIR(st.st_mode)) {
    at.kind = AtName::kDirectory;
  } else {
    at.kind = AtName::kOther;
  }
  return at;
}

// Why what stands at `path` may not be replaced by a new file; 0 when it
// may. A regular file the user may not write is kept as it is, though the
// directory would let it be replaced.
int refusal(const std::string& path, const AtName& at) {
  if (at.error != 0) return at.error;
  switch (at.kind) {
    case AtName::kDirectory: return EISDIR;
    case AtName::kOther: return kNotRegularFile;
    case AtName::kRegular: return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    default: return 0;
  }
}

// The signals that end a run from outside: the terminal's interrupt and
// hangup, and a plain kill.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};

sigset_t ending_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : kEndingSignals) ::sigaddset(&set, signal);
  return set;
}

// The name of the temporary file this process is writing, while it stands
// under that name; what the handler of the ending signals removes.
std::atomic<const char*> g_in_flight{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read by a signal handler");

// Keeps the ending signals waiting while it lives, so that a temporary file
// and what the handler knows of it change together: a signal comes before
// the file is made, or once the handler knows it, never in between.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    const sigset_t set = ending_signals();
    held_ = ::pthread_sigmask(SIG_BLOCK, &set, &before_) == 0;
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  sigset_t before_;
  bool held_;
};

// The handler of the ending signals: removes the temporary file in flight
// and ends the process by the signal, as its default action would have.
// Only calls that are safe in a signal handler.
void end_by_signal(int signal) {
  if (const char* name = g_in_flight.load()) ::unlink(name);
  ::signal(signal, SIG_DFL);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // The first process of a PID namespace is not ended by a signal it does
  // not handle: it ends with the status a shell gives a process the signal
  // ended.
  ::_exit(128 + signal);
}

// A number of 64 bits for a temporary file's name, another at every call:
// the process's random seed, taken once from the system, stepped and mixed
// (splitmix64; the steps and the mixing wrap by design). Processes that
// share a PID (in separate PID namespaces over one directory) still try
// different names.
std::uint64_t temporary_name_number() {
  static std::uint64_t state = [] {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
    // No random bytes to be had: the clock and the process stand in.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(::getpid()) << 20) ^ reinterpret_cast<std::uintptr_t>(&seed);
  }();
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The name of a temporary file beside `path`: "PATH.PID.NUMBER.tmp", NUMBER
// 16 hexadecimal digits, another at every call.
std::string temporary_name(const std::string& path) {
  char digits[16];
  const std::uint64_t number = temporary_name_number();
  for (std::size_t i = 0; i < sizeof digits; ++i) {
    digits[i] = "0123456789abcdef"[(number >> (4 * (sizeof digits - 1 - i))) & 0xF];
  }
  return path + "." + std::to_string(::getpid()) + "." + std::string(digits, sizeof digits) + ".tmp";
}

// A temporary file is given up after this many names that were taken.
constexpr int kTemporaryAttempts = 100;

// The temporary file a write goes through, beside the file it is to
// replace. While it stands under its name the handler of the ending signals
// knows it; it is removed when it goes, unless it was renamed over the file.
class TemporaryFile {
 public:
  explicit TemporaryFile(const FileCalls& calls) : calls_(calls), file_(calls) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { remove(); }

  // Creates it with the permissions `mode` leaves under the umask, under a
  // name of its own beside `path`; a name that is taken is passed over.
  // Gives 0, or why no file could be made.
  int create_beside(const std::string& path, mode_t mode);
  File& file() { return file_; }
  // Renames it over `path`; gives 0, or why it could not be.
  int rename_over(const std::string& path);
  // Removes it from the directory, if it stands there.
  void remove();

 private:
  const FileCalls& calls_;
  File file_;
  std::string name_;
  bool stands_ = false;
};

int TemporaryFile::create_beside(const std::string& path, mode_t mode) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string name = temporary_name(path);
    {
      const EndingSignalsHeld held;
      if (file_.create_new(name, mode)) {
        name_ = std::move(name);
        stands_ = true;
        g_in_flight.store(name_.c_str());
        return 0;
      }
    }
    if (file_.error() != EEXIST) break;
  }
  return file_.error();
}

int TemporaryFile::rename_over(const std::string& path) {
  const EndingSignalsHeld held;
  if (calls_.rename(name_.c_str(), path.c_str()) != 0) return errno;
  stands_ = false;
  g_in_flight.store(nullptr);
  return 0;
}

void TemporaryFile::remove() {
  if (!stands_) return;
  const EndingSignalsHeld held;
  ::unlink(name_.c_str());
  stands_ = false;
  g_in_flight.store(nullptr);
}

// The permissions a temporary file is created with: none that the regular
// file it replaces lacks, and none for other users before it has that
// file's group and mode; a file where nothing or a link stood gets those of
// a new file.
mode_t creation_mode(const AtName& at) { return at.kind == AtName::kRegular ? at.mode & 0600 : 0644; }

// `mode` with the group's permissions cut to those of others.
mode_t group_cut_to_others(mode_t mode) { return (mode & ~mode_t{0070}) | (mode & ((mode & 0007) << 3)); }

// Gives the new file the group and the permission bits of the regular file
// it replaces; where the user may not give it that group, the group gets no
// permission that others lack. A file where nothing or a link stood keeps
// the mode it was made with.
bool take_access_of(File& file, const AtName& at) {
  if (at.kind != AtName::kRegular) return true;
  return file.set_mode(file.set_group(at.group) ? at.mode : group_cut_to_others(at.mode));
}

// Gives the new file its access, writes `content` and closes it.
bool fill(File& file, const AtName& at, TextView content) {
  bool ok = take_access_of(file, at) && file.write(content);
  return file.close() && ok;
}

// Whether the earlier file `at` may be rewritten in place: a regular file of
// one name (a link or a second name would be written through).
bool rewritable_in_place(const AtName& at) { return at.kind == AtName::kRegular && at.links == 1; }

int rewrite_in_place(const std::string& path, TextView content, const FileCalls& calls) {
  File file(calls);
  bool ok = file.open_in_place(path) && file.write(content);
  ok = file.close() && ok;
  return ok ? 0 : file.error();
}

}  // namespace

WriteResult write_whole_file(const std::string& path, TextView content, const FileCalls& calls) {
  const AtName at = look_at(path);
  if (const int refused = refusal(path, at)) return {refused};
  TemporaryFile temporary(calls);
  if (const int error = temporary.create_beside(path, creation_mode(at))) {
    // The directory may not be written.
    if (error == EACCES && rewritable_in_place(at)) return {rewrite_in_place(path, content, calls)};
    return {error, true};
  }
  if (!fill(temporary.file(), at, content)) return {temporary.file().error()};
  const int error = temporary.rename_over(path);
  if (error == 0) return {};
  temporary.remove();
  // Another user's file in a sticky directory: this user may write it, not
  // replace it.
  if (error == EPERM && rewritable_in_place(at)) return {rewrite_in_place(path, content, calls)};
  return {error};
}

void remove_temporary_file_on_ending_signals() {
  struct sigaction action {};
  action.sa_handler = end_by_signal;
  action.sa_mask = ending_signals();
  for (const int signal : kEndingSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

std::string reason(int error) { return error == kNotRegularFile ? "not a regular file" : std::strerror(error); }

void report_problem(std::string_view message) {
  std::fprintf(stderr, "annotate: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace annotate::platform
