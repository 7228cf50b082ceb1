#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/gbk_entries.h"

namespace annotate::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What a byte from 0x80 up, or such a byte and the one after it, shows as.
// What is shown is held as the UTF-8 bytes to store, so that it is copied as
// it stands.
struct Reading {
  enum Kind : std::uint8_t {
    kShown,  // `width` bytes in show as the first `size` bytes of `utf8`
    kLead,   // a byte that begins a pair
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

// Stores the character `code` (below U+FFFE) at `dst` in UTF-8; gives the
// end of what was stored.
constexpr char* store_code(char* dst, std::uint32_t code) {
  if (code < 0x80) {
    *dst++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *dst++ = static_cast<char>(0xC0 | (code >> 6));
    *dst++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *dst++ = static_cast<char>(0xE0 | (code >> 12));
    *dst++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *dst++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return dst;
}

// Whether a table entry is a character.
constexpr bool is_character(std::uint16_t entry) {
  return entry != gbk::kEntryNotUnderstood && entry != gbk::kEntryLead;
}

// The character `code`, `width` bytes in.
constexpr Reading shown_code(std::uint32_t code, std::size_t width) {
  Reading r{};
  r.size = static_cast<std::uint8_t>(store_code(r.utf8, code) - r.utf8);
  r.width = static_cast<std::uint8_t>(width);
  r.kind = Reading::kShown;
  return r;
}

// The table of what every byte and pair shows as, made from the C library's
// converter when the program is built: kSingles and kPairs.
#include "gbk_table.inc"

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

// What the table entry `entry` of a byte (`width` 1) or a pair (2) shows.
constexpr Reading reading_of(std::uint16_t entry, std::size_t width) {
  switch (entry) {
    case gbk::kEntryNotUnderstood: return kNotUnderstood;
    case gbk::kEntryLead: return of_kind(Reading::kLead);
    default: return shown_code(entry, width);
  }
}

// Each byte in shows as three bytes out at most (U+FFFD for one byte; a
// character of two bytes in three), and a store writes at most one byte past
// that: the room a text of `n` bytes is shown in. An ASCII run stored eight
// bytes at a time stays in that room, as eight bytes in have room for 24 out.
constexpr std::size_t room_to_show(std::size_t n) { return 3 * n + 1; }

// Stores `gbk` as UTF-8 at `dst`, which has room_to_show(gbk.size()) bytes;
// gives the end of what was stored. GBK keeps ASCII as it is and has no
// state, so every character is shown on its own. Where `first_replaced` is
// given and holds nothing yet, it is given the offset of the first byte shown
// as U+FFFD.
char* show(TextView gbk, char* dst, std::optional<std::size_t>* first_replaced = nullptr) {
  const Byte* at = gbk.data();
  const Byte* const end = at + gbk.size();
  while (at < end) {
    if (*at < 0x80) {
      const std::size_t n = copy_ascii(at, end, dst);
      dst += n;
      at += n;
      continue;
    }
    const std::uint16_t first = kSingles[*at - 0x80];
    Reading r = reading_of(first, 1);
    if (r.kind == Reading::kLead) {
      if (end - at < 2) {
        r = kNotUnderstood;
      } else {
        const std::uint16_t entry = kPairs[at[0] - 0x80][at[1]];
        // Most pairs are a character: stored straight from the table.
        if (is_character(entry)) {
          dst = store_code(dst, entry);
          at += 2;
          continue;
        }
        r = reading_of(entry, 2);
      }
    }
    // Only here, past the ASCII runs and the characters of the table, is a
    // byte shown as U+FFFD.
    if (first_replaced != nullptr && !*first_replaced && std::string_view(r.utf8, r.size) == kReplacement) {
      *first_replaced = static_cast<std::size_t>(at - gbk.data());
    }
    dst = store(dst, r);
    at += r.width;
  }
  return dst;
}

// `gbk` shown as UTF-8 in a string of its own.
std::string shown_apart(TextView gbk, std::optional<std::size_t>* first_replaced = nullptr) {
  std::string shown(room_to_show(gbk.size()), '\0');
  shown.resize(static_cast<std::size_t>(show(gbk, shown.data(), first_replaced) - shown.data()));
  return shown;
}

}  // namespace

Console::Console(int fd, bool keep) : fd_(fd), keep_(keep), hand_on_at_(keep ? 1 : kFlushAt) {}

Console Console::to_stdout() { return Console(STDOUT_FILENO, false); }

Console Console::in_memory() { return Console(-1, true); }

Console::~Console() { flush(); }

void Console::append_apart(std::string_view utf8) {
  flush();
  pass_on(utf8);
}

void Console::number(long long value) {
  // As "%d" writes it: the sign of a negative value, then the digits.
  constexpr std::size_t kMost = std::numeric_limits<long long>::digits10 + 2;
  if (kRoom - held_ < kMost) flush();
  char* const at = buffer_ + held_;
  held_ += static_cast<std::size_t>(std::to_chars(at, at + kMost, value).ptr - at);
  if (held_ >= hand_on_at_) flush();
}

void Console::text(TextView gbk) {
  if (lost_ && !keep_) return;
  const std::size_t room = room_to_show(gbk.size());
  if (kRoom - held_ < room) flush();
  if (kRoom - held_ < room) {
    // Longer than the buffer holds: shown on its own and handed on whole.
    pass_on(shown_apart(gbk));
    return;
  }
  held_ = static_cast<std::size_t>(show(gbk, buffer_ + held_) - buffer_);
  if (held_ >= hand_on_at_) flush();
}

namespace {

// Waits until `fd`, which would block, takes bytes again.
void wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// Writes all of `bytes` to `fd` (write_standard_output); gives 0 or the
// error number.
int write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd);
      continue;
    }
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int write_standard_output(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }

void Console::flush() {
  const std::string_view held(buffer_, held_);
  held_ = 0;
  pass_on(held);
}

void Console::pass_on(std::string_view utf8) {
  if (keep_) {
    captured_.append(utf8);
    return;
  }
  if (fd_ < 0 || lost_ || utf8.empty()) return;
  if (const int error = write_all(fd_, utf8)) give_up(error);
}

void Console::give_up(int error) {
  held_ = 0;
  if (lost_) return;
  lost_ = true;
  report_problem("the console trace could not be written to standard output (" + reason(error) +
                 "); the run goes on without it");
}

namespace {

// How many bytes from the start of `text` are ASCII bytes and pairs that the
// table gives a character: what the console stores straight from the table,
// never as U+FFFD.
std::size_t table_characters(TextView text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const Byte byte = text[at];
    if (byte < 0x80) {
      ++at;
      continue;
    }
    if (kSingles[byte - 0x80] != gbk::kEntryLead || text.size() - at < 2 ||
        !is_character(kPairs[byte - 0x80][text[at + 1]])) {
      break;
    }
    at += 2;
  }
  return at;
}

}  // namespace

std::optional<std::size_t> first_byte_not_gbk(TextView gbk) {
  // What the table shows at once is passed over; the console shows the rest
  // (GBK has no state: from any character on it shows the same), and where
  // it first shows U+FFFD is the answer.
  const std::size_t passed = table_characters(gbk);
  if (passed == gbk.size()) return std::nullopt;
  std::optional<std::size_t> first;
  shown_apart(gbk.subspan(passed), &first);
  if (!first) return std::nullopt;
  return passed + *first;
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
