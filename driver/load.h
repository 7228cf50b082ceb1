// Step 1: the input file's bytes become the loaded text `str1`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace annotate {

inline constexpr std::string_view kInputName = "分词文件d.txt";
inline constexpr std::size_t kReadLimit = 1000;

// The input file's bytes, read once: at most kReadLimit + 1 of them (a byte
// past the limit only shows that the file holds more).
struct InputFile {
  bool opened = false;
  bool read_ok = false;
  int error = 0;  // the system's error number when the file could not be read
  Text bytes;
};

// The edge of the load step: opens `path` once and reads it. A file that can
// be read only once (a FIFO, a pipe) gives the same as a regular file; the
// plain reading and the one that keeps others from writing are both taken
// from these bytes.
InputFile read_input_file(const std::string& path);

// Input that was read already (in memory, as a test or the fuzzer hands it).
InputFile input_of_bytes(Text bytes);

// An encoding other than GBK that the loaded text seems to be written in.
enum class OtherEncoding : unsigned char {
  none,
  // Valid UTF-8 with a whole character from U+0080 up (a character cut by
  // the 1000-byte cut may end it): most likely a UTF-8 file, not GBK.
  utf8,
  // The text begins with a UTF-16 byte order mark, FF FE (little-endian) or
  // FE FF (big-endian), as a Windows editor writes a file saved as "Unicode".
  // Its ASCII characters hold a zero byte each, so the first of them cut it.
  utf16,
  // UTF-8 as `utf8` is, that begins with the UTF-8 byte order mark EF BB BF
  // (U+FEFF), as some Windows editors write a file saved as UTF-8. GBK has no
  // such character, so iconv stops at it: the mark must go first.
  utf8_with_mark,
};

// What the bytes of the loaded text say of the encoding it was written in.
struct TextEncoding {
  OtherEncoding seems = OtherEncoding::none;
  // The offset of the first byte the console shows as U+FFFD, one that
  // begins no GBK character; a lead byte that the 1000-byte cut left alone is
  // none.
  std::optional<std::size_t> not_gbk_at;
};

// A run of spaces between two tokens, shorter than the library's gap.
struct ShortGap {
  std::size_t at = 0;      // the offset of its first space
  std::size_t blanks = 0;  // its spaces: one or two
};

struct LoadedText {
  Text str1;
  bool unreadable = false;
  int error = 0;                       // why, when unreadable
  std::optional<std::size_t> zero_at;  // the offset of a zero byte that cut the text
  bool cut = false;                    // the input holds more than kReadLimit bytes
  TextEncoding encoding;
  // The text holds a byte other than a blank (space or tab) or a line end
  // (CR or LF), but no "/": not one word/tag token, so nothing of it can be
  // annotated.
  bool no_token = false;
  // The offset of the first tab or line end (CR or LF) that stands in a token
  // after its "/" (the bytes since the last space hold one) and has a byte
  // other than a blank or a line end after it. Only spaces separate tokens,
  // so it is a byte of the tag, which takes in the word after it. One before
  // the "/" is a byte of the word, as is one after a space (of the next
  // token's word); tabs and line ends at the end of the text separate
  // nothing.
  std::optional<std::size_t> glued_at;
  // The first run of fewer spaces than the library's patterns have between
  // tokens (three) that stands directly between two tokens (runs of bytes
  // between spaces that hold a "/"): the span of its sentence is shorter
  // than the library's, and the sentence is found only where its span is
  // another pattern's (its template then does not line up with its words).
  std::optional<ShortGap> short_gap;
};

// The loaded text of the input's bytes: at most the first kReadLimit, up to
// the first zero byte, what its bytes say of its encoding and whether it
// holds a token. An unreadable input gives an empty text; the run goes on.
LoadedText load_text(const InputFile& input);

// What the bytes of the loaded text `str1` say of its encoding. `read` is
// the input's bytes as they were read, from which `str1` was taken; when
// `cut_at_limit` (the text is the first kReadLimit bytes of a longer input),
// the byte after the cut shows whether a lead byte before it begins a
// character, which the cut then split.
TextEncoding read_encoding(TextView read, TextView str1, bool cut_at_limit);

// What standard error says of the loaded text taken from the input at `path`,
// in order: that it could not be read (with the system's reason), that a zero
// byte cut it, or else that it was cut at 1000 bytes, then at most one line of
// its encoding: that it seems to be UTF-16, UTF-8 or UTF-8 with a byte order
// mark, with the command that converts it, or else which byte is the first
// that is no GBK; then which tab or line end is the first to stand after the
// "/" of its token, and where the first gap of fewer than three blanks between
// two tokens is; last, that it holds no word/tag token. A text that seems to be
// UTF-16 gets neither of the last three lines (its first ASCII character cut
// it, so the line of its encoding says all); a text with no token has no "/"
// for the two before the last. None when all went well.
std::vector<std::string> load_problem_messages(const LoadedText& loaded, const std::string& path);

}  // namespace annotate
