#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/file.h"

namespace annotate::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kHighBytes = 128;  // the bytes from 0x80 up
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// What a byte from 0x80 up, or such a byte and the one after it, stands for,
// as the converter said the first time it was met. What is shown is held as
// the UTF-8 bytes to store, so that it is copied as it stands.
struct Reading {
  enum Kind : std::uint8_t {
    kUnknown = 0,  // not asked yet
    kShown,        // `width` bytes in show as the first `size` bytes of `utf8`
    kLead,         // a byte that begins a pair
    kOther,        // something this reading does not know
    kPending,      // a pair gathered to be learnt with others
  };
  char utf8[3];
  std::uint8_t size;
  std::uint8_t width;
  Kind kind;
};

constexpr Reading shown(std::string_view utf8, std::size_t width) {
  Reading r{};
  std::copy(utf8.begin(), utf8.end(), r.utf8);
  r.size = static_cast<std::uint8_t>(utf8.size());
  r.width = static_cast<std::uint8_t>(width);
  r.kind = Reading::kShown;
  return r;
}

constexpr Reading of_kind(Reading::Kind kind) {
  Reading r{};
  r.kind = kind;
  return r;
}

// One byte that is no character, or a lead byte the text cuts: U+FFFD, and
// the reading goes on with the byte after it.
constexpr Reading kNotUnderstood = shown(kReplacement, 1);

// Stores what `r` shows at `dst`, which has room for four bytes: the three of
// `utf8` are copied with the byte after them, which what comes next writes
// over or the end of the text leaves out. Gives the end of what was shown.
char* store(char* dst, const Reading& r) {
  static_assert(offsetof(Reading, utf8) == 0 && sizeof(Reading) >= 4);
  std::memcpy(dst, &r, 4);
  return dst + r.size;
}

// Where the first byte with its high bit set lies in a word loaded from
// memory, given the word's high bits (not all zero).
int first_high_byte(std::uint64_t high_bits) {
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
  const int bit = std::endian::native == std::endian::little ? std::countr_zero(high_bits)
                                                              : std::countl_zero(high_bits);
  return bit / 8;
}

// Copies the ASCII bytes from `from` on, up to the first other byte or `end`,
// to `dst`; gives how many there were. While eight bytes are left they are
// read and stored eight at a time, the bytes after the run with them (what
// comes next writes over them), so `dst` must have room for eight bytes from
// any of those words.
std::size_t copy_ascii(const Byte* from, const Byte* end, char* dst) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t n = 0;
  for (; end - (from + n) >= 8; n += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + n, sizeof word);
    std::memcpy(dst + n, &word, sizeof word);
    if (const std::uint64_t high = word & kHighBits) return n + static_cast<std::size_t>(first_high_byte(high));
  }
  for (; from + n < end && from[n] < 0x80; ++n) dst[n] = static_cast<char>(from[n]);
  return n;
}

// The converter from GBK with what it said of each character so far, one for
// the process. GBK keeps ASCII as it is and has no state, so every character
// is shown on its own from what the converter said of it the first time.
// The converter is in its initial state between calls: a call that
// succeeded leaves it so, one that stopped at a byte is followed by a reset.
class GbkReading {
 public:
  // The reading of this process, made when first needed; null when the
  // system has no converter from GBK.
  static GbkReading* shared() {
    static GbkReading reading;
    return reading.cd_ == kNoConverter ? nullptr : &reading;
  }

  GbkReading(const GbkReading&) = delete;
  GbkReading& operator=(const GbkReading&) = delete;
  ~GbkReading() {
    if (cd_ != kNoConverter) iconv_close(cd_);
  }

  // Appends `gbk` to `out` as UTF-8.
  void show(TextView gbk, std::string& out);

 private:
  GbkReading();
  Reading single(Byte b);
  Reading pair(const Byte* at, const Byte* end);
  Reading& pair_slot(const Byte* at);
  void learn_pairs(const Byte* from, const Byte* end);
  void learn_batch();
  bool learn_each(const Byte* pairs, std::size_t count, std::string_view made);
  Reading ask(const Byte* bytes, std::size_t n);
  void convert(const Byte* from, std::size_t n, std::string& out);
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  iconv_t cd_;
  // What each byte from 0x80 up stands for, all unknown at first.
  std::array<Reading, kHighBytes> singles_{};
  // What each such byte with the one after it stands for: a row of 256
  // readings per lead byte, made when a text first holds that lead byte. A
  // text holds few of the 128, so the rows take a few pages of the heap
  // rather than one large table the system maps and faults in page by page.
  struct FreeRow {
    void operator()(Reading* row) const { std::free(row); }
  };
  std::array<std::unique_ptr<Reading[], FreeRow>, kHighBytes> pair_rows_;
  // Where a text is shown before it is appended: as large as the largest
  // text so far needed.
  std::vector<char> scratch_;
  // The pairs learnt in one run of the converter, what it made of them, and
  // their readings before they are kept.
  std::vector<Byte> batch_;
  std::vector<char> made_;
  std::vector<Reading> learnt_;
};

GbkReading::GbkReading() : cd_(iconv_open("UTF-8", "GBK")) {}

Reading& GbkReading::pair_slot(const Byte* at) {
  auto& row = pair_rows_[static_cast<std::size_t>(at[0] - 0x80)];
  if (!row) {
    // calloc: a zeroed reading is unknown, and memory fresh from the system
    // is zero already, with nothing to clear.
    row.reset(static_cast<Reading*>(std::calloc(256, sizeof(Reading))));
    if (!row) throw std::bad_alloc();
  }
  return row[at[1]];
}

Reading GbkReading::single(Byte b) {
  Reading& r = singles_[b - 0x80];
  if (r.kind == Reading::kUnknown) r = ask(&b, 1);
  return r;
}

// The reading of the pair at `at`, before `end`; a pair not known yet is
// learnt together with the unknown pairs that follow it. A pair still
// pending was gathered by a learning that ran out of memory: it is asked on
// its own.
Reading GbkReading::pair(const Byte* at, const Byte* end) {
  Reading& r = pair_slot(at);
  if (r.kind == Reading::kUnknown) learn_pairs(at, end);
  if (r.kind == Reading::kPending) r = ask(at, 2);
  return r;
}

// Gathers the pairs from `from` on, before `end`, that are not known yet,
// each once, and learns them together: one run of the converter costs about
// as much as one character asked on its own. The gathering stops kLookAhead
// bytes after the last unknown pair, so that a text with few new characters
// is not read ahead for them. A pair whose lead byte is the second byte of a
// pair that turns out to be no character is learnt when it is met.
void GbkReading::learn_pairs(const Byte* from, const Byte* end) {
  constexpr std::ptrdiff_t kLookAhead = 32;
  batch_.clear();
  const Byte* stop = end;
  for (const Byte* at = from; end - at >= 2 && at < stop;) {
    if (*at < 0x80 || single(*at).kind != Reading::kLead) {
      ++at;
      continue;
    }
    Reading& p = pair_slot(at);
    if (p.kind == Reading::kUnknown) {
      batch_.insert(batch_.end(), at, at + 2);
      p = of_kind(Reading::kPending);
      stop = end - at > kLookAhead ? at + kLookAhead : end;
    }
    at += p.kind == Reading::kShown ? p.width : 2;
  }
  learn_batch();
}

// The length of the UTF-8 character that begins with `lead`, or 0 when it
// begins none.
std::size_t utf8_length(char lead) {
  const int ones = std::countl_one(static_cast<Byte>(lead));
  if (ones == 0) return 1;
  return ones >= 2 && ones <= 4 ? static_cast<std::size_t>(ones) : 0;
}

// Converts the pairs of the batch (each pending, each there once) in runs:
// each run goes as far as the converter takes it, and the pair it stops at is
// asked on its own. Should what a run made not split into one character per
// pair, the pairs left are asked on their own. No pair is left pending.
void GbkReading::learn_batch() {
  const std::size_t count = batch_.size() / 2;
  std::size_t k = 0;
  while (k < count) {
    const Byte* const first = batch_.data() + 2 * k;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(first));
    const std::size_t in_size = 2 * (count - k);
    std::size_t in_left = in_size;
    made_.resize(4 * (count - k));  // four bytes out for a pair at most
    char* dst = made_.data();
    std::size_t dst_left = made_.size();
    if (iconv(cd_, &in, &in_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) reset();
    const std::size_t taken = in_size - in_left;
    const std::string_view made(made_.data(), made_.size() - dst_left);
    if (taken % 2 != 0 || !learn_each(first, taken / 2, made)) break;
    k += taken / 2;
    if (k < count) {
      pair_slot(batch_.data() + 2 * k) = ask(batch_.data() + 2 * k, 2);
      ++k;
    }
  }
  for (; k < count; ++k) pair_slot(batch_.data() + 2 * k) = ask(batch_.data() + 2 * k, 2);
}

// Keeps, for each of the `count` pairs at `pairs`, its character in `made`,
// as asking it on its own would have: false, and nothing kept, when `made`
// is not one character per pair.
bool GbkReading::learn_each(const Byte* pairs, std::size_t count, std::string_view made) {
  learnt_.clear();
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t n = at < made.size() ? utf8_length(made[at]) : 0;
    if (n == 0 || n > made.size() - at) return false;
    learnt_.push_back(n <= 3 ? shown(made.substr(at, n), 2) : of_kind(Reading::kOther));
    at += n;
  }
  if (at != made.size()) return false;
  for (std::size_t i = 0; i < count; ++i) pair_slot(pairs + 2 * i) = learnt_[i];
  return true;
}

// Converts the `n` bytes at `bytes` as one run: what they show when they are
// exactly one character, or why not.
Reading GbkReading::ask(const Byte* bytes, std::size_t n) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t in_left = n;
  char utf8[8];
  char* dst = utf8;
  std::size_t dst_left = sizeof utf8;
  const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
  const int error = errno;
  if (rc == static_cast<std::size_t>(-1)) reset();
  const std::string_view made(utf8, sizeof utf8 - dst_left);
  if (rc != static_cast<std::size_t>(-1) && in_left == 0) {
    return made.size() <= 3 ? shown(made, n) : of_kind(Reading::kOther);
  }
  if (!made.empty()) return of_kind(Reading::kOther);
  if (error == EILSEQ) return kNotUnderstood;
  // A lone byte that wants another begins a pair; a pair that still wants
  // more bytes is no GBK this reading knows.
  if (error == EINVAL) return of_kind(n == 1 ? Reading::kLead : Reading::kOther);
  return of_kind(Reading::kOther);
}

// Appends the `n` bytes at `from` to `out`, converted with the converter.
void GbkReading::convert(const Byte* from, std::size_t n, std::string& out) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(from));
  std::size_t in_left = n;
  char chunk[1024];
  while (in_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
    const int error = errno;
    out.append(chunk, sizeof chunk - dst_left);
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (error == E2BIG) continue;  // the chunk is full: the run goes on
    reset();
    // EILSEQ: a byte that starts no character; EINVAL: a character cut by
    // the end of the text. Either way one byte is shown as U+FFFD and the
    // conversion goes on after it.
    out.append(kReplacement);
    ++in;
    --in_left;
  }
}

void GbkReading::show(TextView gbk, std::string& out) {
  // Each byte in shows as three bytes out at most (U+FFFD for one byte; a
  // character of two bytes in three), and a store writes at most one byte
  // past that: the text is shown in scratch room made for the worst case,
  // kept from text to text, and what was written is appended. An ASCII run
  // stored eight bytes at a time stays in that room, as eight bytes in have
  // room for 24 out.
  const std::size_t room = 3 * gbk.size() + 1;
  if (scratch_.size() < room) scratch_.resize(room);
  char* const begin = scratch_.data();
  char* dst = begin;
  const Byte* at = gbk.data();
  const Byte* const end = at + gbk.size();
  while (at < end) {
    if (*at < 0x80) {
      const std::size_t n = copy_ascii(at, end, dst);
      dst += n;
      at += n;
      continue;
    }
    Reading r = single(*at);
    if (r.kind == Reading::kLead) r = end - at >= 2 ? pair(at, end) : kNotUnderstood;
    if (r.kind == Reading::kOther) {
      // Something this reading does not know: the converter takes the rest.
      out.append(begin, static_cast<std::size_t>(dst - begin));
      convert(at, static_cast<std::size_t>(end - at), out);
      return;
    }
    dst = store(dst, r);
    at += r.width;
  }
  out.append(begin, static_cast<std::size_t>(dst - begin));
}

}  // namespace

Console::Console(int fd, bool keep)
    : fd_(fd),
      keep_(keep),
      out_(&sink()),
      flush_at_(keep ? std::numeric_limits<std::size_t>::max() : kFlushAt) {}

Console Console::to_stdout() { return Console(STDOUT_FILENO, false); }

Console Console::in_memory() { return Console(-1, true); }

Console::Console(Console&& other) noexcept
    : fd_(other.fd_),
      keep_(other.keep_),
      lost_(other.lost_),
      pending_(std::move(other.pending_)),
      captured_(std::move(other.captured_)),
      out_(&sink()),
      flush_at_(other.flush_at_) {
  other.fd_ = -1;
}

Console::~Console() { flush(); }

void Console::number(long long value) {
  // As "%d" writes it: the sign of a negative value, then the digits.
  char digits[std::numeric_limits<long long>::digits10 + 2];
  const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void Console::text(TextView gbk) {
  if (lost_ && !keep_) return;
  std::string& out = sink();
  if (GbkReading* reading = GbkReading::shared()) {
    reading->show(gbk, out);
  } else {
    // No converter on this system: ASCII passes, every other byte is shown
    // as not understood.
    for (Byte b : gbk) {
      if (b < 0x80) {
        out.push_back(static_cast<char>(b));
      } else {
        out.append(kReplacement);
      }
    }
  }
  if (out.size() >= flush_at_) flush();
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
