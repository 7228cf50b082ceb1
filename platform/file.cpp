#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace annotate::platform {

std::string drive_path(std::string_view name) { return "./" + std::string(name); }

namespace {

int system_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileCalls kSystemCalls{system_open, ::write, ::close, ::rename};

}  // namespace

const FileCalls& system_file_calls() { return kSystemCalls; }

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool File::fail(int error) {
  if (error_ == 0) error_ = error;
  return false;
}

bool File::open_with(const std::string& path, int flags) {
  if (fd_ >= 0) close();
  error_ = 0;
  int fd;
  do {
    fd = calls_->open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  fd_ = fd;
  return fd_ >= 0 || fail(errno);
}

bool File::open_read(const std::string& path) { return open_with(path, O_RDONLY); }

bool File::create_new(const std::string& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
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

// A temporary file is given up after this many names that were taken.
constexpr int kTemporaryAttempts = 100;

// Creates in `file` a new file beside `path`, named after it, the process
// and a count, so that no two runs and no two files of one run meet; a name
// that is taken is passed over. Gives the name; none when no file could be
// made (file.error() says why).
std::optional<std::string> create_temporary(File& file, const std::string& path) {
  static unsigned count = 0;
  const std::string stem = path + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string name = stem + std::to_string(count++) + ".tmp";
    if (file.create_new(name)) return name;
    if (file.error() != EEXIST) break;
  }
  return std::nullopt;
}

// Whether the earlier file `at` is rewritten in place when no temporary file
// could be made beside it, for `error`: when the directory may not be
// written and the earlier file is a regular file of one name (a link or a
// second name would be written through).
bool rewrites_in_place(const AtName& at, int error) {
  return error == EACCES && at.kind == AtName::kRegular && at.links == 1;
}

int rewrite_in_place(const std::string& path, TextView content, const FileCalls& calls) {
  File file(calls);
  bool ok = file.open_in_place(path) && file.write(content);
  ok = file.close() && ok;
  return ok ? 0 : file.error();
}

// Gives the new file the mode of the regular file it replaces (a new file
// keeps the mode it was made with), writes `content` and closes it.
bool fill(File& file, const AtName& at, TextView content) {
  bool ok = (at.kind != AtName::kRegular || file.set_mode(at.mode)) && file.write(content);
  return file.close() && ok;
}

}  // namespace

int write_whole_file(const std::string& path, TextView content, const FileCalls& calls) {
  const AtName at = look_at(path);
  if (const int refused = refusal(path, at)) return refused;
  File file(calls);
  const std::optional<std::string> temporary = create_temporary(file, path);
  if (!temporary) {
    return rewrites_in_place(at, file.error()) ? rewrite_in_place(path, content, calls) : file.error();
  }
  int error = fill(file, at, content) ? 0 : file.error();
  if (error == 0 && calls.rename(temporary->c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary->c_str());
  return error;
}

std::string reason(int error) { return error == kNotRegularFile ? "not a regular file" : std::strerror(error); }

void report_problem(std::string_view message) {
  std::fprintf(stderr, "annotate: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace annotate::platform
