#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file.h"

namespace annotate::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kFlushAt = 4096;

}  // namespace

Console::Console(int fd, bool keep)
    : fd_(fd), keep_(keep), from_gbk_(iconv_open("UTF-8", "GBK")) {}

Console Console::to_stdout() { return Console(STDOUT_FILENO, false); }

Console Console::in_memory() { return Console(-1, true); }

Console::Console(Console&& other) noexcept
    : fd_(other.fd_),
      keep_(other.keep_),
      lost_(other.lost_),
      from_gbk_(other.from_gbk_),
      pending_(std::move(other.pending_)),
      captured_(std::move(other.captured_)) {
  other.from_gbk_ = reinterpret_cast<iconv_t>(-1);
  other.fd_ = -1;
}

Console::~Console() {
  flush();
  if (from_gbk_ != reinterpret_cast<iconv_t>(-1)) iconv_close(from_gbk_);
}

void Console::append(std::string_view utf8) {
  if (keep_) {
    captured_.append(utf8);
    return;
  }
  pending_.append(utf8);
  if (pending_.size() >= kFlushAt) flush();
}

void Console::label(std::string_view utf8) { append(utf8); }

void Console::number(long long value) {
  char digits[32];
  const int n = std::snprintf(digits, sizeof digits, "%lld", value);
  append(std::string_view(digits, static_cast<std::size_t>(n)));
}

void Console::text(TextView gbk) {
  std::string out;
  if (from_gbk_ == reinterpret_cast<iconv_t>(-1)) {
    // No converter on this system: ASCII passes, every other byte is shown
    // as not understood.
    for (Byte b : gbk) {
      if (b < 0x80) {
        out.push_back(static_cast<char>(b));
      } else {
        out.append(kReplacement);
      }
    }
    append(out);
    return;
  }
  iconv(from_gbk_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(gbk.data()));
  std::size_t in_left = gbk.size();
  char chunk[1024];
  while (in_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    const std::size_t rc = iconv(from_gbk_, &in, &in_left, &dst, &dst_left);
    out.append(chunk, sizeof chunk - dst_left);
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ: a byte that starts no character; EINVAL: a character cut by
    // the end of the text. Either way one byte is shown as U+FFFD and the
    // conversion goes on after it.
    out.append(kReplacement);
    ++in;
    --in_left;
    iconv(from_gbk_, nullptr, nullptr, nullptr, nullptr);
  }
  append(out);
}

namespace {

// Waits until `fd`, which would block, takes bytes again.
void wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

void Console::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  if (lost_) {
    pending_.clear();
    return;
  }
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd_);
      continue;
    }
    if (n <= 0) {
      give_up(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void Console::give_up(int error) {
  pending_.clear();
  if (lost_) return;
  lost_ = true;
  report_problem("the console trace could not be written to standard output (" + reason(error) +
                 "); the run goes on without it");
}

ClosedStreams hold_standard_streams() {
  const auto closed = [](int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; };
  ClosedStreams streams{closed(STDIN_FILENO), closed(STDOUT_FILENO), closed(STDERR_FILENO)};
  // open gives the lowest free number, so the closed ones are filled in order.
  const int count = int{streams.input} + int{streams.output} + int{streams.error};
  for (int i = 0; i < count; ++i) {
    if (::open("/dev/null", O_RDWR) < 0) break;
  }
  return streams;
}

}  // namespace annotate::platform
