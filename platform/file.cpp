#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace annotate::platform {

std::string drive_path(std::string_view name) { return "./" + std::string(name); }

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool File::open_with(const std::string& path, int flags) {
  if (fd_ >= 0) close();
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  fd_ = fd;
  return fd_ >= 0;
}

bool File::open_read(const std::string& path) { return open_with(path, O_RDONLY); }

bool File::open_read_deny_write(const std::string& path) { return open_with(path, O_RDONLY); }

bool File::open_write(const std::string& path) { return open_with(path, O_WRONLY | O_CREAT | O_TRUNC); }

std::optional<std::size_t> File::read(Byte* buffer, std::size_t max) {
  if (fd_ < 0) return std::nullopt;
  std::size_t got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd_, buffer + got, max - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool File::write(TextView data) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::close() {
  if (fd_ < 0) return false;
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0;
}

void report_problem(std::string_view message) {
  std::fprintf(stderr, "annotate: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace annotate::platform
