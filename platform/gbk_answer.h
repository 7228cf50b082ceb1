// What the C library's converter from GBK says of a few bytes, and how the
// console's GBK table, made from those answers when the program is built,
// writes them down.
#pragma once

#include <errno.h>
#include <iconv.h>

#include <cstddef>
#include <cstdint>

#include "core/text.h"

namespace annotate::platform::gbk {

// What converting `n` bytes as one run gave.
struct Answer {
  enum Kind : std::uint8_t {
    kShown,          // the bytes are exactly the UTF-8 bytes in `utf8`
    kNotUnderstood,  // the first byte starts no character
    kWantsMore,      // the bytes begin a character that wants more
    kOther,          // anything else: more than three bytes made, or a part
  };
  Kind kind = kOther;
  std::uint8_t size = 0;  // kShown: how many bytes of utf8
  char utf8[3] = {0, 0, 0};
};

// Converts the `n` bytes at `bytes` as one run with `cd` (in its initial
// state), and leaves `cd` in its initial state again.
inline Answer ask(iconv_t cd, const Byte* bytes, std::size_t n) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t in_left = n;
  char made[8];
  char* dst = made;
  std::size_t dst_left = sizeof made;
  const std::size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
  const int error = errno;
  const bool stopped = rc == static_cast<std::size_t>(-1);
  if (stopped) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t size = sizeof made - dst_left;
  Answer answer;
  if (!stopped && in_left == 0) {
    if (size > sizeof answer.utf8) return answer;
    answer.kind = Answer::kShown;
    answer.size = static_cast<std::uint8_t>(size);
    for (std::size_t i = 0; i < size; ++i) answer.utf8[i] = made[i];
    return answer;
  }
  if (size > 0) return answer;
  if (error == EILSEQ) answer.kind = Answer::kNotUnderstood;
  if (error == EINVAL) answer.kind = Answer::kWantsMore;
  return answer;
}

// An entry of the table: the code point of the one character the byte, or
// the pair, shows as, or one of these.
constexpr std::uint16_t kEntryNotUnderstood = 0x0000;  // no character: U+FFFD for one byte
constexpr std::uint16_t kEntryLead = 0xFFFF;           // a byte that begins a pair
constexpr std::uint16_t kEntryAsk = 0xFFFE;            // what the converter says fits no entry: ask it

}  // namespace annotate::platform::gbk
