// Writes the console's GBK table: what the C library's converter says of
// every byte from 0x80 up and of every pair such a byte begins, as code
// points, so that the program shows GBK without opening the converter.
//
//   gbk_table_gen OUTPUT
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gbk_answer.h"

namespace {

using annotate::Byte;
namespace gbk = annotate::platform::gbk;

// The code point of `utf8` when it is exactly one character an entry can
// hold, else kEntryAsk.
std::uint16_t code_point(const gbk::Answer& a) {
  // Going through Byte first keeps a char that is signed from spreading its sign bit: 0xE4 must
  // become 0xE4, not 0xFFFFFFE4, or the shifts below go wrong.
  const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<Byte>(a.utf8[i])); };
  std::uint32_t c = 0;
  if (a.size == 1 && b(0) < 0x80) {
    c = b(0);
  } else if (a.size == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) {
    c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    // A value this small fits in one byte, so the two-byte form is overlong: C1 BF would give
    // 0x7F.
    if (c < 0x80) return gbk::kEntryAsk;
  } else if (a.size == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    // E4 B8 80 gives 0x4000 | 0x0E00 | 0x00 = 0x4E00.
    c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (c < 0x800) return gbk::kEntryAsk;
  } else {
    return gbk::kEntryAsk;
  }
  // A character whose code point equals a marker would be read back as that marker, so it is left
  // to the converter.
  if (c == gbk::kEntryNotUnderstood || c == gbk::kEntryLead || c == gbk::kEntryAsk) return gbk::kEntryAsk;
  return static_cast<std::uint16_t>(c);
}

// A byte that wants more becomes kEntryLead, which is what main checks to decide whether its row
// of pairs is asked for.
std::uint16_t single_entry(const gbk::Answer& a) {
  switch (a.kind) {
    case gbk::Answer::kShown: return code_point(a);
    case gbk::Answer::kNotUnderstood: return gbk::kEntryNotUnderstood;
    case gbk::Answer::kWantsMore: return gbk::kEntryLead;
    default: return gbk::kEntryAsk;
  }
}

// Two bytes that still want a third have no marker here, so they fall to kEntryAsk with the other
// odd answers.
std::uint16_t pair_entry(const gbk::Answer& a) {
  switch (a.kind) {
    case gbk::Answer::kShown: return code_point(a);
    case gbk::Answer::kNotUnderstood: return gbk::kEntryNotUnderstood;
    default: return gbk::kEntryAsk;
  }
}

void write_entry(std::FILE* out, std::uint16_t e, int i) {
  std::fprintf(out, "0x%04X,%s", static_cast<unsigned>(e), i % 16 == 15 ? "\n" : " ");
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
  const std::string path = argv[1];
  // The table grows under this name and takes the final one only in the rename at the end, so a
  // run that stops midway leaves an earlier output as it was.
  const std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (out == nullptr) {
    std::perror(partial.c_str());
    return 1;
  }
  std::fprintf(out, "// Made by gbk_table_gen from the C library's converter; not edited by hand.\n");
  std::fprintf(out, "// What each byte from 0x80 up shows as.\n");
  std::fprintf(out, "constexpr std::uint16_t kSingles[128] = {\n");
  std::uint16_t singles[128];
  for (int i = 0; i < 128; ++i) {
    const Byte b = static_cast<Byte>(0x80 + i);
    singles[i] = single_entry(gbk::ask(cd, &b, 1));
    write_entry(out, singles[i], i);
  }
  std::fprintf(out, "};\n// What each such byte with the byte after it shows as (rows of bytes\n");
  std::fprintf(out, "// that begin no pair are all kEntryAsk, never read).\n");
  std::fprintf(out, "constexpr std::uint16_t kPairs[128][256] = {\n");
  for (int i = 0; i < 128; ++i) {
    std::fprintf(out, "{\n");
    for (int t = 0; t < 256; ++t) {
      const Byte pair[2] = {static_cast<Byte>(0x80 + i), static_cast<Byte>(t)};
      // The row is the first byte less 0x80, the column the second byte as it is: B0 A1 lands in
      // kPairs[0x30][0xA1].
      write_entry(out, singles[i] == gbk::kEntryLead ? pair_entry(gbk::ask(cd, pair, 2)) : gbk::kEntryAsk, t);
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  iconv_close(cd);
  // Closing flushes what is still buffered, so it comes before the rename, which is skipped when
  // the close fails.
  if (std::fclose(out) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
