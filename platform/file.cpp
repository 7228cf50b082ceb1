#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace annotate::platform {

std::string drive_path(std::string_view name) { return "./" + std::string(name); }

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
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  fd_ = fd;
  return fd_ >= 0 || fail(errno);
}

bool File::open_read(const std::string& path) { return open_with(path, O_RDONLY); }

bool File::open_write(const std::string& path) { return open_with(path, O_WRONLY | O_CREAT | O_TRUNC); }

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
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return fail(ENOSPC);  // the file takes no more bytes
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::close() {
  if (fd_ < 0) return fail(EBADF);
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 || fail(errno);
}

std::string reason(int error) { return std::strerror(error); }

void report_problem(std::string_view message) {
  std::fprintf(stderr, "annotate: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace annotate::platform
