// Writes the console's GBK table: what the C library's converter says of
// every byte from 0x80 up and of every pair such a byte begins, as code
// points, so that the program shows GBK without the converter. Where the
// converter says of a byte or a pair something no entry can hold (more than
// one character, a character past U+FFFD, or a pair that wants more bytes),
// the table is not written and the build stops: the console has no other
// way to show it.
//
//   gbk_table_gen OUTPUT
#include <errno.h>
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "core/text.h"
#include "platform/gbk_entries.h"

namespace {

using annotate::Byte;
namespace gbk = annotate::platform::gbk;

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
Answer ask(iconv_t cd, const Byte* bytes, std::size_t n) {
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

// The code point of `utf8` when it is exactly one character an entry can
// hold; none otherwise.
std::optional<std::uint16_t> code_point(const Answer& a) {
  const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<Byte>(a.utf8[i])); };
  std::uint32_t c = 0;
  if (a.size == 1 && b(0) < 0x80) {
    c = b(0);
  } else if (a.size == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) {
    c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (c < 0x80) return std::nullopt;
  } else if (a.size == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (c < 0x800) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // U+FFFE is no character; 0x0000 and 0xFFFF are the table's own entries.
  if (c == gbk::kEntryNotUnderstood || c == gbk::kEntryLead || c == 0xFFFE) return std::nullopt;
  return static_cast<std::uint16_t>(c);
}

std::optional<std::uint16_t> single_entry(const Answer& a) {
  switch (a.kind) {
    case Answer::kShown: return code_point(a);
    case Answer::kNotUnderstood: return gbk::kEntryNotUnderstood;
    case Answer::kWantsMore: return gbk::kEntryLead;
    default: return std::nullopt;
  }
}

std::optional<std::uint16_t> pair_entry(const Answer& a) {
  switch (a.kind) {
    case Answer::kShown: return code_point(a);
    case Answer::kNotUnderstood: return gbk::kEntryNotUnderstood;
    default: return std::nullopt;
  }
}

void write_entry(std::FILE* out, std::uint16_t e, int i) {
  std::fprintf(out, "0x%04X,%s", static_cast<unsigned>(e), i % 16 == 15 ? "\n" : " ");
}

// Says on standard error that the converter's answer for `bytes` fits no
// entry; gives the failing status.
int refuse(const Byte* bytes, std::size_t n) {
  std::fprintf(stderr, "gbk_table_gen: the C library's converter says of the bytes");
  for (std::size_t i = 0; i < n; ++i) std::fprintf(stderr, " %02X", static_cast<unsigned>(bytes[i]));
  std::fprintf(stderr,
               " something other than one character up to U+FFFD, a byte that is no character or a lead "
               "byte; the console's table cannot show it\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gbk_table_gen OUTPUT\n");
    return 2;
  }
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("gbk_table_gen: the C library has no converter from GBK to UTF-8");
    return 1;
  }
  // Every entry is found before anything is written: a converter the table
  // cannot hold leaves no table.
  std::uint16_t singles[128];
  static std::uint16_t pairs[128][256];
  for (int i = 0; i < 128; ++i) {
    const Byte b = static_cast<Byte>(0x80 + i);
    const auto single = single_entry(ask(cd, &b, 1));
    if (!single) return refuse(&b, 1);
    singles[i] = *single;
    for (int t = 0; t < 256; ++t) {
      if (singles[i] != gbk::kEntryLead) {
        pairs[i][t] = gbk::kEntryNotUnderstood;
        continue;
      }
      const Byte pair[2] = {b, static_cast<Byte>(t)};
      const auto entry = pair_entry(ask(cd, pair, 2));
      if (!entry) return refuse(pair, 2);
      pairs[i][t] = *entry;
    }
  }
  iconv_close(cd);

  const std::string path = argv[1];
  const std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (out == nullptr) {
    std::perror(partial.c_str());
    return 1;
  }
  std::fprintf(out, "// Made by gbk_table_gen from the C library's converter; not edited by hand.\n");
  std::fprintf(out, "// What each byte from 0x80 up shows as.\n");
  std::fprintf(out, "constexpr std::uint16_t kSingles[128] = {\n");
  for (int i = 0; i < 128; ++i) write_entry(out, singles[i], i);
  std::fprintf(out, "};\n// What each such byte with the byte after it shows as (rows of bytes\n");
  std::fprintf(out, "// that begin no pair are never read).\n");
  std::fprintf(out, "constexpr std::uint16_t kPairs[128][256] = {\n");
  for (int i = 0; i < 128; ++i) {
    std::fprintf(out, "{\n");
    for (int t = 0; t < 256; ++t) write_entry(out, pairs[i][t], t);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
