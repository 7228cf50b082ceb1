#include "platform/file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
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

int system_directory_attributes(const char* path, std::uint64_t* attributes, std::uint64_t* reported) {
  struct statx status {};
  if (::statx(AT_FDCWD, path, 0, STATX_TYPE, &status) != 0) return -1;
  *attributes = status.stx_attributes;
  *reported = status.stx_attributes_mask;
  return 0;
}

int system_directory_flags(const char* path, int* flags) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // The system writes an int, where the sanitizers take the room of a long
  // to be written: room for both.
  std::array<unsigned char, sizeof(long)> value{};
  const int rc = ::ioctl(fd, FS_IOC_GETFLAGS, value.data());
  const int error = errno;
  ::close(fd);
  std::memcpy(flags, value.data(), sizeof *flags);
  errno = error;
  return rc;
}

constexpr FileCalls kSystemCalls{system_open,   ::write,       ::close,         ::rename,
                                 ::fchown,      ::lgetxattr,   ::fsetxattr,     ::fremovexattr,
                                 ::getrandom,   ::unlink,      system_directory_attributes,
                                 system_directory_flags,       ::fallocate,     ::ftruncate};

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

bool File::check_single_regular(const FileIdentity* looked_at) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    fail(errno);
  } else if (looked_at != nullptr && (st.st_dev != looked_at->device || st.st_ino != looked_at->inode)) {
    fail(kReplacedMeanwhile);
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

bool File::open_in_place(const std::string& path, const FileIdentity* looked_at) {
  return open_with(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK) && check_single_regular(looked_at);
}

bool File::reserve(std::size_t size) {
  if (fd_ < 0) return fail(EBADF);
  // No room is asked for no byte (the system refuses a length of 0).
  if (size == 0) return true;
  struct stat before {};
  if (::fstat(fd_, &before) != 0) return fail(errno);
  int rc;
  do {
    rc = calls_->reserve(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  // A file system that reserves no room.
  if (rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return true;
  const int error = errno;
  give_back_room(before.st_blocks, before.st_size);
  return fail(error);
}

void File::give_back_room(blkcnt_t blocks, off_t size) {
  // A file system may keep the blocks a failed reservation took beyond the
  // file's end (ext4 does) until the file is cut; cutting it to its own size
  // frees them. Only then, so that a file that took nothing keeps its times.
  struct stat now {};
  if (::fstat(fd_, &now) == 0 && now.st_blocks > blocks) calls_->truncate(fd_, size);
}

bool File::cut(std::size_t size) {
  if (fd_ < 0) return fail(EBADF);
  int rc;
  do {
    rc = calls_->truncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0 || fail(errno);
}

bool File::set_owner(uid_t owner, gid_t group) { return fd_ >= 0 && calls_->chown(fd_, owner, group) == 0; }

bool File::set_attribute(const char* name, TextView value) {
  return fd_ >= 0 && calls_->set_attribute(fd_, name, value.data(), value.size(), 0) == 0;
}

bool File::remove_attribute(const char* name) {
  return fd_ >= 0 && (calls_->remove_attribute(fd_, name) == 0 || errno == ENODATA || errno == ENOTSUP);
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
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;
  FileIdentity identity;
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
  at.owner = st.st_uid;
  at.group = st.st_gid;
  at.links = st.st_nlink;
  at.identity = FileIdentity{st.st_dev, st.st_ino};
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

// The directory the last name of `path` stands in.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the sticky directory of `path` keeps what stands there from this
// user: there only the owner of the entry, the owner of the directory and
// the superuser may replace it.
bool sticky_directory_refuses(const std::string& path, const AtName& at) {
  if (at.kind != AtName::kRegular && at.kind != AtName::kLink) return false;
  const uid_t user = ::geteuid();
  if (user == 0 || at.owner == user) return false;
  struct stat directory {};
  return ::stat(directory_of(path).c_str(), &directory) == 0 && (directory.st_mode & S_ISVTX) != 0 &&
         directory.st_uid != user;
}

// The attributes of a directory that keep its names.
constexpr std::uint64_t kKeepingAttributes = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;

// Whether the attributes of `directory` say that it keeps its names: yes
// where one of the two that its file system reports is set, no where it
// reports both and neither is set; none where they cannot tell (one of them
// not reported and the other not set, or no attributes to be read).
std::optional<bool> attributes_keep_names(const std::string& directory, const FileCalls& calls) {
  std::uint64_t attributes = 0;
  std::uint64_t reported = 0;
  if (calls.directory_attributes(directory.c_str(), &attributes, &reported) != 0) return std::nullopt;
  if ((attributes & reported & kKeepingAttributes) != 0) return true;
  if ((reported & kKeepingAttributes) == kKeepingAttributes) return false;
  return std::nullopt;
}

// Whether the inode flags of `directory` say that it keeps its names; not
// where they cannot be read (a file system that has none, a directory this
// user may not read).
bool flags_keep_names(const std::string& directory, const FileCalls& calls) {
  int flags = 0;
  return calls.directory_flags(directory.c_str(), &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// Whether the directory of `path` keeps every name it holds, for every
// user, the superuser too: an append-only directory, where no name may be
// taken away by a rename or a removal, or an immutable one, where no name
// may be made either. Its attributes tell it, which a user who may reach
// the directory may read though not allowed to list it (a drop box);
// where they cannot, its inode flags.
bool directory_keeps_its_names(const std::string& path, const FileCalls& calls) {
  const std::string directory = directory_of(path);
  const std::optional<bool> said = attributes_keep_names(directory, calls);
  return said ? *said : flags_keep_names(directory, calls);
}

// Whether a rename over what stands at `path` (or, where nothing does, to
// it) is sure to be refused.
bool rename_sure_to_be_refused(const std::string& path, const AtName& at, const FileCalls& calls) {
  return sticky_directory_refuses(path, at) || directory_keeps_its_names(path, calls);
}

// The signals whose default action ends the process and that a process may
// catch: the terminal's interrupt, quit and hangup, a plain kill, the
// user's own, the timers, the CPU time limit, I/O and power, and those of a
// crash; with them the real-time signals (for_each_ending_signal). SIGPIPE
// and SIGXFSZ are not among them: the program ignores them, so that a
// failed write is said and the run goes on.
constexpr std::array kEndingSignals{SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,
                                    SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,   SIGSTKFLT,
                                    SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

template <class Each>
void for_each_ending_signal(Each each) {
  for (const int signal : kEndingSignals) each(signal);
  // The real-time signals the C library leaves to programs.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

const sigset_t& ending_signals() {
  static const sigset_t set = [] {
    sigset_t signals;
    ::sigemptyset(&signals);
    for_each_ending_signal([&](int signal) { ::sigaddset(&signals, signal); });
    return signals;
  }();
  return set;
}

// The temporary file this process is writing, while it stands under its
// name: what the handler of the ending signals removes, and the call it
// removes it with.
struct InFlight {
  const char* name;
  int (*unlink)(const char* path);
};
std::atomic<const InFlight*> g_in_flight{nullptr};
static_assert(std::atomic<const InFlight*>::is_always_lock_free, "read by a signal handler");

// What starts every line said on standard error.
constexpr std::string_view kProblemPrefix = "annotate: ";
// What is said of a temporary file that could not be removed, around its
// name and why.
constexpr std::string_view kLeftBeforeName = "the temporary file ";
constexpr std::string_view kLeftAfterName = " could not be removed (";
constexpr std::string_view kLeftEnd = ")";

// The error numbers a removal may give (but ENOENT: a file that is gone is
// not left), and the system's words for each, taken when the handlers of
// the ending signals are put in: the handler may not ask for them. The
// words are the C library's own, untranslated, as strerror gives them in
// the program's locale (it never sets one); they stay where they are for
// the life of the process.
constexpr std::array kRemovalErrors{EPERM, EACCES, EROFS,  EBUSY,        EIO,    EISDIR,
                                    ENOTDIR, ELOOP, ENOMEM, ENAMETOOLONG, ESTALE, EINTR};
std::array<const char*, kRemovalErrors.size()> g_removal_reasons{};

// "error N" for the error number `error`, written at the end of `room`.
// Only calls that are safe in a signal handler.
std::string_view error_number_words(int error, std::array<char, 24>& room) {
  constexpr std::string_view kError = "error ";
  std::size_t at = room.size();
  auto number = static_cast<unsigned>(error);
  do {
    room[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  at -= kError.size();
  kError.copy(room.data() + at, kError.size());
  return std::string_view(room.data() + at, room.size() - at);
}

// The system's words for `error` where they were taken, else "error N"
// (written in `room`). Only calls that are safe in a signal handler.
std::string_view removal_reason(int error, std::array<char, 24>& room) {
  for (std::size_t i = 0; i < kRemovalErrors.size(); ++i) {
    if (kRemovalErrors[i] == error && g_removal_reasons[i] != nullptr) return g_removal_reasons[i];
  }
  return error_number_words(error, room);
}

// Says on standard error, in one write, that the temporary file `name`
// could not be removed and why, in the words of the run's own line for
// such a file. Only calls that are safe in a signal handler.
void say_left_from_handler(const char* name, int error) {
  std::array<char, 24> room{};
  const std::string_view why = removal_reason(error, room);
  const auto part = [](std::string_view text) { return iovec{const_cast<char*>(text.data()), text.size()}; };
  const std::array parts{part(kProblemPrefix), part(kLeftBeforeName), part(name), part(kLeftAfterName), part(why),
                         part(kLeftEnd),       part("\n")};
  // Nothing more can be done where standard error takes nothing.
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts.data(), static_cast<int>(parts.size()));
}

// Keeps the ending signals waiting while it lives, so that a temporary file
// and what the handler knows of it change together: a signal comes before
// the file is made, or once the handler knows it, never in between.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() { held_ = ::pthread_sigmask(SIG_BLOCK, &ending_signals(), &before_) == 0; }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  sigset_t before_;
  bool held_;
};

// The handler of the ending signals: removes the temporary file in flight,
// says so where it cannot, and ends the process by the signal, as its
// default action would have (a core included). Only calls that are safe in
// a signal handler.
void end_by_signal(int signal) {
  if (const InFlight* file = g_in_flight.load()) {
    if (file->unlink(file->name) != 0 && errno != ENOENT) say_left_from_handler(file->name, errno);
  }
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

// A number of 64 bits for a temporary file's name, drawn afresh from the
// system's random source at every call, so that no name tells another.
// Where the system gives none, a number of the process's own stands in:
// a seed of the clock, the process and an address, stepped and mixed at
// every call (splitmix64; the steps and the mixing wrap by design), so
// that processes which share a PID (in separate PID namespaces over one
// directory) still try different names.
std::uint64_t temporary_name_number(const FileCalls& calls) {
  std::uint64_t number = 0;
  if (calls.random(&number, sizeof number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof number)) return number;
  static std::uint64_t state = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t seed = (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec);
    return seed ^ (static_cast<std::uint64_t>(::getpid()) << 20) ^ reinterpret_cast<std::uintptr_t>(&seed);
  }();
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The name of a temporary file beside `path`: "PATH.PID.NUMBER.tmp", NUMBER
// 16 hexadecimal digits, drawn afresh at every call.
std::string temporary_name(const std::string& path, const FileCalls& calls) {
  char digits[16];
  const std::uint64_t number = temporary_name_number(calls);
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
  const std::string& name() const { return name_; }
  // Renames it over `path`; gives 0, or why it could not be.
  int rename_over(const std::string& path);
  // Removes it from the directory, if it stands there; gives 0, or why it
  // could not be removed. Either way the handler of the ending signals no
  // longer knows it.
  int remove();

 private:
  const FileCalls& calls_;
  File file_;
  std::string name_;
  bool stands_ = false;
  InFlight in_flight_{};
};

int TemporaryFile::create_beside(const std::string& path, mode_t mode) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string name = temporary_name(path, calls_);
    {
      const EndingSignalsHeld held;
      if (file_.create_new(name, mode)) {
        name_ = std::move(name);
        stands_ = true;
        in_flight_ = InFlight{name_.c_str(), calls_.unlink};
        g_in_flight.store(&in_flight_);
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

int TemporaryFile::remove() {
  if (!stands_) return 0;
  const EndingSignalsHeld held;
  const int error = calls_.unlink(name_.c_str()) == 0 ? 0 : errno;
  stands_ = false;
  g_in_flight.store(nullptr);
  return error;
}

// The extended attribute that holds a file's access ACL, in the system's
// form: a version of 4 bytes, then entries of 8 bytes each, a tag of 2
// bytes, permissions of 2 and an id of 4, little-endian.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::size_t kAclHead = 4;
constexpr std::size_t kAclEntry = 8;
constexpr unsigned kAclGroupObject = 0x04;  // the file's group
constexpr unsigned kAclNamedGroup = 0x08;   // a group named by its id
constexpr unsigned kAclMask = 0x10;         // what the group and named entries may have at most
constexpr unsigned kAclOther = 0x20;

// The access ACL of the regular file a new file replaces.
struct EarlierAcl {
  enum Kind { kNone, kSome, kUnreadable };
  Kind kind = kNone;
  Text value;
};

// Reads the access ACL of the file at `path`, not following a link.
EarlierAcl read_acl(const std::string& path, const FileCalls& calls) {
  EarlierAcl acl;
  // Room for 63 entries at once; a larger ACL is asked for its size first.
  acl.value.resize(kAclHead + 63 * kAclEntry);
  ssize_t got = calls.get_attribute(path.c_str(), kAccessAcl, acl.value.data(), acl.value.size());
  if (got < 0 && errno == ERANGE) {
    const ssize_t size = calls.get_attribute(path.c_str(), kAccessAcl, nullptr, 0);
    if (size > 0) {
      acl.value.resize(static_cast<std::size_t>(size));
      got = calls.get_attribute(path.c_str(), kAccessAcl, acl.value.data(), acl.value.size());
    }
  }
  if (got >= 0) {
    acl.kind = EarlierAcl::kSome;
    acl.value.resize(static_cast<std::size_t>(got));
  } else {
    // None, or none this file system keeps.
    acl.kind = errno == ENODATA || errno == ENOTSUP ? EarlierAcl::kNone : EarlierAcl::kUnreadable;
    acl.value.clear();
  }
  return acl;
}

// `acl` for a file that has the user's own group in place of the group it
// could not be given: the group's permissions (as its mask leaves them) cut
// to what others had and to what every named group had (each as the mask
// leaves it), and others' cut to what both the group and others had; the
// named users and the mask as they were. None when it is not of the
// system's form. A member of the new group whom a named group's entry kept
// out stays out, as does a member of the earlier group, now one of others.
std::optional<Text> acl_group_cut_to_others_and_named_groups(TextView acl) {
  if (acl.size() < kAclHead || (acl.size() - kAclHead) % kAclEntry != 0) return std::nullopt;
  const auto tag_at = [&](std::size_t at) { return unsigned{acl[at]} | unsigned{acl[at + 1]} << 8; };
  unsigned group = 0;
  unsigned mask = 07;
  unsigned other = 0;
  unsigned named_groups = 07;  // what every named group had
  int found = 0;
  for (std::size_t at = kAclHead; at < acl.size(); at += kAclEntry) {
    const unsigned permissions = acl[at + 2] & 07u;
    switch (tag_at(at)) {
      case kAclGroupObject: group = permissions; ++found; break;
      case kAclNamedGroup: named_groups &= permissions; break;
      case kAclMask: mask = permissions; break;
      case kAclOther: other = permissions; ++found; break;
      default: break;
    }
  }
  if (found != 2) return std::nullopt;
  const unsigned both = group & mask & other;
  const Byte group_cut = static_cast<Byte>(both & named_groups & mask);
  const Byte other_cut = static_cast<Byte>(both);
  Text cut(acl.begin(), acl.end());
  for (std::size_t at = kAclHead; at < cut.size(); at += kAclEntry) {
    const unsigned tag = tag_at(at);
    if (tag == kAclGroupObject || tag == kAclOther) {
      cut[at + 2] = tag == kAclGroupObject ? group_cut : other_cut;
      cut[at + 3] = 0;
    }
  }
  return cut;
}

// The permissions a temporary file is created with: none that the regular
// file it replaces lacks, and none for other users before it has that
// file's access; a file where nothing or a link stood gets those of a new
// file.
mode_t creation_mode(const AtName& at) { return at.kind == AtName::kRegular ? at.mode & 0600 : 0644; }

// `mode` with the group's and others' permissions both cut to what both
// had: a group that the new file could not be given no longer shuts out
// its members (who are now others), nor lets in the user's own group.
mode_t group_cut_to_others(mode_t mode) {
  const mode_t both = (mode >> 3) & mode & 07;
  return (mode & ~mode_t{077}) | both << 3 | both;
}

// Gives the new file the owner of the file it replaces, where the user may
// (the superuser may), and its group in the same call; else its group only.
// False when the group cannot be given.
bool take_owner_and_group_of(File& file, const AtName& at) {
  constexpr auto kKept = static_cast<uid_t>(-1);
  const uid_t owner = at.owner == ::geteuid() ? kKept : at.owner;
  return file.set_owner(owner, at.group) || (owner != kKept && file.set_owner(kKept, at.group));
}

// Gives the new file the access of the regular file it replaces: its owner
// and group, then its access ACL, every entry as it was (the ACL gives the
// file its permission bits), or no ACL where it had none (a default ACL of
// the directory gives a new file one), then its permission bits (no set-id
// or sticky bit). Where the group cannot be given, the group's and others'
// permissions are cut to what both had, and in an ACL the group's also to
// what every named group had; where the ACL cannot be carried over, the
// group and others get none. A file where nothing or a link stood
// keeps the access it was made with.
bool take_access_of(File& file, const AtName& at, const EarlierAcl& acl) {
  if (at.kind != AtName::kRegular) return true;
  const bool grouped = take_owner_and_group_of(file, at);
  const mode_t mode = grouped ? at.mode : group_cut_to_others(at.mode);
  if (acl.kind == EarlierAcl::kSome) {
    const std::optional<Text> value = grouped ? acl.value : acl_group_cut_to_others_and_named_groups(acl.value);
    // The ACL gives the file its permission bits.
    if (value && file.set_attribute(kAccessAcl, *value)) return true;
    return file.set_mode(mode & 0700);
  }
  const bool carried = file.remove_attribute(kAccessAcl) && acl.kind == EarlierAcl::kNone;
  return file.set_mode(carried ? mode : mode & 0700);
}

// Gives the new file its access, writes `content` and closes it.
bool fill(File& file, const AtName& at, const EarlierAcl& acl, TextView content) {
  bool ok = take_access_of(file, at, acl) && file.write(content);
  return file.close() && ok;
}

// Whether the earlier file `at` may be rewritten in place: a regular file of
// one name (a link or a second name would be written through).
bool rewritable_in_place(const AtName& at) { return at.kind == AtName::kRegular && at.links == 1; }

// Whether a file of `size` bytes is over the size this process may write
// (RLIMIT_FSIZE, `ulimit -f`).
bool over_file_size_limit(std::size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// Writes `content` over the file `at` at `path` from its start and cuts it
// after its last byte. Nothing is changed of a file whose new bytes could
// not all be written for its size or its room: its size is checked against
// the limit, and its room reserved, first; nor of another file put at the
// name since it was looked at (by a user who may rename entries there),
// which is never written.
int rewrite_in_place(const std::string& path, const AtName& at, TextView content, const FileCalls& calls) {
  if (over_file_size_limit(content.size())) return EFBIG;
  File file(calls);
  bool ok = false;
  {
    // A signal that ends the run waits until the file is whole again: its
    // new bytes written and its end cut.
    const EndingSignalsHeld held;
    ok = file.open_in_place(path, &at.identity) && file.reserve(content.size()) && file.write(content) &&
         file.cut(content.size());
  }
  ok = file.close() && ok;
  return ok ? 0 : file.error();
}

// Removes the temporary file of a write that went no further, and names it
// in `result` where it could not be removed (one that is gone already is
// not left).
WriteResult given_up(TemporaryFile& temporary, WriteResult result) {
  const int error = temporary.remove();
  if (error != 0 && error != ENOENT) {
    result.left_temporary = temporary.name();
    result.left_temporary_error = error;
  }
  return result;
}

}  // namespace

WriteResult write_whole_file(const std::string& path, TextView content, const FileCalls& calls) {
  const AtName at = look_at(path);
  if (const int refused = refusal(path, at)) return {refused};
  if (rename_sure_to_be_refused(path, at, calls)) {
    // This user may write the file, not replace it: no temporary file is
    // made for a rename that cannot be.
    return {rewritable_in_place(at) ? rewrite_in_place(path, at, content, calls) : EPERM};
  }
  const EarlierAcl acl = at.kind == AtName::kRegular ? read_acl(path, calls) : EarlierAcl{};
  TemporaryFile temporary(calls);
  if (const int error = temporary.create_beside(path, creation_mode(at))) {
    // The directory may not be written.
    if (error == EACCES && rewritable_in_place(at)) return {rewrite_in_place(path, at, content, calls)};
    return {error, true};
  }
  if (!fill(temporary.file(), at, acl, content)) return given_up(temporary, {temporary.file().error()});
  const int error = temporary.rename_over(path);
  if (error == 0) return {};
  WriteResult result = given_up(temporary, {error});
  // A rename refused all the same (by a rule of the file system not
  // foreseen): this user may write the file, not replace it.
  if (error == EPERM && rewritable_in_place(at)) result.error = rewrite_in_place(path, at, content, calls);
  return result;
}

void remove_temporary_file_on_ending_signals() {
  struct sigaction action {};
  action.sa_handler = end_by_signal;
  action.sa_mask = ending_signals();
  // One call a signal puts the handler in and says what stood before; a
  // signal that was ignored is given back its SIG_IGN at once. The signals
  // are held meanwhile, so that none comes to the handler in between: one
  // that was ignored is dropped when SIG_IGN is given back.
  const EndingSignalsHeld held;
  for (std::size_t i = 0; i < kRemovalErrors.size(); ++i) g_removal_reasons[i] = ::strerrordesc_np(kRemovalErrors[i]);
  for_each_ending_signal([&](int signal) {
    struct sigaction before {};
    if (::sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      ::sigaction(signal, &before, nullptr);
    }
  });
}

namespace {

// The words for the error numbers of this program's own.
struct OwnReason {
  int error;
  const char* words;
};
constexpr std::array kOwnReasons{
    OwnReason{kNotRegularFile, "not a regular file"},
    OwnReason{kReplacedMeanwhile, "the file at the name was replaced before it could be written"},
};

}  // namespace

std::string reason(int error) {
  for (const OwnReason& own : kOwnReasons) {
    if (own.error == error) return own.words;
  }
  return std::strerror(error);
}

std::string left_temporary_message(const std::string& name, int error) {
  return std::string(kLeftBeforeName) + name + std::string(kLeftAfterName) + reason(error) + std::string(kLeftEnd);
}

void report_problem(std::string_view message) {
  std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(kProblemPrefix.size()), kProblemPrefix.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace annotate::platform
