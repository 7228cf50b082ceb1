#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>

#include "platform/file.h"

namespace annotate::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kFlushAt = 4096;
constexpr std::size_t kHighBytes = 128;  // the bytes from 0x80 up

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
      captured_(std::move(other.captured_)),
      singles_(std::move(other.singles_)),
      pairs_(std::move(other.pairs_)) {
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
  // The digits from the last, as "%d" writes them; the magnitude is taken
  // unsigned so that the lowest value has one too.
  char digits[24];
  char* at = std::end(digits);
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  append(std::string_view(at, static_cast<std::size_t>(std::end(digits) - at)));
}

namespace {

// What a byte from 0x80 up, or such a byte and the one after it, stands for;
// learnt from the converter the first time it is met.
enum Kind : std::uint32_t { kUnknown = 0, kCharacter = 1, kNoCharacter = 2, kLead = 3, kOther = 4 };

constexpr std::uint32_t entry(Kind kind, std::string_view utf8 = {}) {
  std::uint32_t e = static_cast<std::uint32_t>(kind) << 28 | static_cast<std::uint32_t>(utf8.size()) << 24;
  for (std::size_t i = 0; i < utf8.size(); ++i) e |= static_cast<std::uint32_t>(static_cast<Byte>(utf8[i])) << (8 * i);
  return e;
}
constexpr Kind kind_of(std::uint32_t e) { return static_cast<Kind>(e >> 28); }

void append_entry(std::string& out, std::uint32_t e) {
  const std::size_t n = (e >> 24) & 0xF;
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>((e >> (8 * i)) & 0xFF));
}

// Converts the `n` bytes at `bytes` as one run: what comes of them when they are
// exactly one character, or why not.
std::uint32_t ask(iconv_t cd, const Byte* bytes, std::size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t in_left = n;
  char utf8[8];
  char* dst = utf8;
  std::size_t dst_left = sizeof utf8;
  const std::size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
  const std::string_view made(utf8, sizeof utf8 - dst_left);
  if (rc != static_cast<std::size_t>(-1) && in_left == 0) {
    return made.size() <= 3 ? entry(kCharacter, made) : entry(kOther);
  }
  if (!made.empty()) return entry(kOther);
  if (errno == EILSEQ) return entry(kNoCharacter);
  if (errno == EINVAL) return entry(kLead);
  return entry(kOther);
}

}  // namespace

// Converts the bytes from `in` on, `in_left` of them, with the converter.
void Console::convert(const char* from, std::size_t in_left, std::string& out) {
  iconv(from_gbk_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(from);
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
}

void Console::text(TextView gbk) {
  if (lost_ && !keep_) return;
  std::string& out = keep_ ? captured_ : pending_;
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
    if (!keep_ && pending_.size() >= kFlushAt) flush();
    return;
  }
  // GBK keeps ASCII as it is and has no state: every character is converted
  // on its own, from what the converter said of it the first time. The
  // tables are made when a text first needs them.
  if (!singles_) {
    // calloc, not a vector: a large zeroed block comes from the system
    // already zero, with nothing to clear.
    singles_.reset(static_cast<std::uint32_t*>(std::calloc(kHighBytes, sizeof(std::uint32_t))));
    pairs_.reset(static_cast<std::uint32_t*>(std::calloc(kHighBytes * 256, sizeof(std::uint32_t))));
    if (!singles_ || !pairs_) throw std::bad_alloc();
  }
  const std::size_t len = gbk.size();
  std::size_t i = 0;
  while (i < len) {
    const Byte b = gbk[i];
    if (b < 0x80) {
      std::size_t run = i + 1;
      while (run < len && gbk[run] < 0x80) ++run;
      out.append(reinterpret_cast<const char*>(gbk.data()) + i, run - i);
      i = run;
      continue;
    }
    std::uint32_t& single = singles_[b - 0x80];
    if (single == kUnknown) single = ask(from_gbk_, &gbk[i], 1);
    std::uint32_t e = single;
    std::size_t width = 1;
    if (kind_of(single) == kLead && i + 1 < len) {
      std::uint32_t& pair = pairs_[static_cast<std::size_t>(b - 0x80) * 256 + gbk[i + 1]];
      if (pair == kUnknown) pair = ask(from_gbk_, &gbk[i], 2);
      e = pair;
      width = 2;
    }
    // A pair that still wants more bytes is no GBK this reading knows.
    if (width == 2 && kind_of(e) == kLead) e = entry(kOther);
    switch (kind_of(e)) {
      case kCharacter:
        append_entry(out, e);
        i += width;
        break;
      case kNoCharacter:
      case kLead:  // a lead byte that the text cuts
        out.append(kReplacement);
        ++i;
        break;
      default:
        // Something this reading does not know: the converter takes the rest.
        convert(reinterpret_cast<const char*>(gbk.data()) + i, len - i, out);
        i = len;
        break;
    }
  }
  if (!keep_ && pending_.size() >= kFlushAt) flush();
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
