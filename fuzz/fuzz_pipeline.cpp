// A whole run in memory on any input bytes, as main makes it: the load step
// (the 1000-byte cut, a zero byte), every step, and the output files' bytes.
// Nothing may crash, read or write outside its data, and for every input
//   - the response file is "1";
//   - the parameter file is token count fields, digits each followed by ",";
//   - a text with no "/" (no word/tag token) gives an empty annotated file
//     and an empty parameter file;
//   - the trace is valid UTF-8;
//   - standard error says only what the input calls for: a zero byte in the
//     first 1000 bytes at its offset, or else the cut when the input is
//     longer than 1000 bytes, that the text seems to be UTF-16 (it begins with
//     a byte order mark), UTF-8 with a byte order mark (EF BB BF) or UTF-8,
//     or else which of its bytes is the first that the C library's converter
//     does not take as GBK; then, for a text with a "/" that is not UTF-16,
//     the first tab or line end after the "/" of its token (tokens are split
//     at spaces only) with something beyond blanks and line ends after it,
//     and the first run of one or two spaces between two tokens that hold a
//     "/"; that it holds no token (something beyond blanks and line ends,
//     but no "/"; not said of UTF-16), and at most once, last, that a
//     sentence is too long for its query numbers.
// Run it with -max_len=1100 so that the cut is reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/load.h"
#include "driver/pipeline.h"
#include "driver/sentence_features.h"
#include "platform/console.h"
#include "tests/support/gbk.h"

namespace {

const std::string kPath = "./" + std::string(annotate::kInputName);

void check(bool holds) {
  if (!holds) std::abort();
}

// Digits and "," only, every field nonempty and followed by ",".
bool are_count_fields(std::string_view fields) {
  bool in_field = false;
  for (const char c : fields) {
    if (c >= '0' && c <= '9') {
      in_field = true;
    } else if (c == ',' && in_field) {
      in_field = false;
    } else {
      return false;
    }
  }
  return !in_field;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut at the end.
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned lowest_second = 0x80;
    unsigned highest_second = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lowest_second = 0xA0;
      if (lead == 0xED) highest_second = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lowest_second = 0x90;
      if (lead == 0xF4) highest_second = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      const unsigned low = k == 1 ? lowest_second : 0x80;
      const unsigned high = k == 1 ? highest_second : 0xBF;
      if (next < low || next > high) return false;
    }
    i += length;
  }
  return true;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether at most three continuation bytes after `tail` make it one
// well-formed character. The first byte after a lead is 0x80, 0x90 or 0xA0 in
// some character of every lead that UTF-8 has.
bool completes(std::string_view tail) {
  constexpr char kAfter[] = {'\x80', '\x90', '\xA0'};
  std::vector<std::string> tried = {std::string(tail)};
  for (int missing = 1; missing <= 3; ++missing) {
    std::vector<std::string> longer;
    for (const std::string& t : tried) {
      for (const char c : kAfter) {
        longer.push_back(t + c);
        if (is_utf8(longer.back())) return true;
      }
    }
    tried = std::move(longer);
  }
  return false;
}

// Whether `text` (the loaded text; the 1000-byte cut ended it when `cut`)
// reads as UTF-8: well-formed, or well-formed up to a character at its end
// that the cut split, and with a whole character from U+0080 up before that
// one.
bool reads_as_utf8(std::string_view text, bool cut) {
  std::size_t whole = text.size();
  if (!is_utf8(text)) {
    if (!cut) return false;
    // The split character begins at the last byte that is no continuation
    // byte.
    std::size_t start = text.size();
    while (start > 0 && is_continuation(text[start - 1])) --start;
    if (start == 0) return false;
    --start;
    const std::string_view tail = text.substr(start);
    if (tail.size() > 3 || !is_utf8(text.substr(0, start)) || !completes(tail)) return false;
    whole = start;
  }
  return std::any_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(whole),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether `text` begins with FF FE or FE FF.
bool begins_with_utf16_mark(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// Whether `text` has a byte other than space, tab, CR and LF, and no "/".
bool lacks_tokens(std::string_view text) {
  return text.find('/') == std::string_view::npos && text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// A run of bytes of `text` between spaces: its offset and its bytes.
struct Piece {
  std::size_t at;
  std::string_view bytes;
};

// Every run of bytes other than a space, in order.
std::vector<Piece> pieces_between_spaces(std::string_view text) {
  std::vector<Piece> pieces;
  std::size_t from = text.find_first_not_of(' ');
  while (from != std::string_view::npos) {
    const std::size_t to = std::min(text.find(' ', from), text.size());
    pieces.push_back({from, text.substr(from, to - from)});
    from = text.find_first_not_of(' ', to);
  }
  return pieces;
}

// The offset of the first tab, CR or LF of `text` that comes after a "/" of
// its piece and that a byte other than space, tab, CR and LF follows, however
// far after it.
std::optional<std::size_t> first_separator_inside(std::string_view text) {
  for (const Piece& piece : pieces_between_spaces(text)) {
    const std::size_t slash = piece.bytes.find('/');
    if (slash == std::string_view::npos) continue;
    const std::size_t in_piece = piece.bytes.find_first_of("\t\r\n", slash);
    if (in_piece == std::string_view::npos) continue;
    // Any later one is as far from the text's end, or nearer.
    const std::size_t at = piece.at + in_piece;
    if (text.find_first_not_of(" \t\r\n", at + 1) == std::string_view::npos) return std::nullopt;
    return at;
  }
  return std::nullopt;
}

// The offset and length of the first run of one or two spaces of `text`
// between two pieces that both hold a "/".
std::optional<std::pair<std::size_t, std::size_t>> first_short_gap(std::string_view text) {
  const std::vector<Piece> pieces = pieces_between_spaces(text);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const Piece& before = pieces[k - 1];
    const Piece& after = pieces[k];
    const std::size_t gap_at = before.at + before.bytes.size();
    const std::size_t blanks = after.at - gap_at;
    if (blanks <= 2 && before.bytes.find('/') != std::string_view::npos &&
        after.bytes.find('/') != std::string_view::npos) {
      return std::make_pair(gap_at, blanks);
    }
  }
  return std::nullopt;
}

// "0x" and the byte in two hexadecimal digits.
std::string hex(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte / 16] + kDigits[byte % 16];
}

// The messages standard error must give for `input`, in order, without the
// one of a too long sentence (which only the run can tell).
void check_problems(const std::vector<std::string>& problems, const annotate::Text& input) {
  std::size_t next = 0;
  const std::size_t read = std::min(input.size(), annotate::kReadLimit);
  const auto zero = std::find(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(read), annotate::Byte{0});
  if (zero != input.begin() + static_cast<std::ptrdiff_t>(read)) {
    const std::string said = "the input file " + kPath + " holds a zero byte at byte " +
                             std::to_string(zero - input.begin() + 1) + ";";
    check(next < problems.size() && problems[next].starts_with(said));
    ++next;
  }
  // A zero byte cut the text before the 1000-byte limit could.
  if (zero == input.begin() + static_cast<std::ptrdiff_t>(read) && input.size() > annotate::kReadLimit) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath + " is longer than 1000 bytes; only its first 1000 bytes were read");
    ++next;
  }
  // The text the run reads, and whether the 1000-byte cut ended it; the
  // byte after the cut completes a GBK character that the cut split.
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  const std::string_view loaded = bytes.substr(0, static_cast<std::size_t>(zero - input.begin()));
  const bool cut = zero == input.begin() + static_cast<std::ptrdiff_t>(read) && input.size() > annotate::kReadLimit;
  const std::optional<std::size_t> stop =
      annotate::test_support::first_stop_as_gbk(cut ? bytes.substr(0, loaded.size() + 1) : loaded);
  const bool utf16 = begins_with_utf16_mark(loaded);
  if (utf16) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath +
                                " seems to be UTF-16, but the program reads GBK; convert it first, e.g. with iconv "
                                "-f UTF-16 -t GBK");
    ++next;
  } else if (reads_as_utf8(loaded, cut) && loaded.starts_with("\xEF\xBB\xBF")) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath +
                                " seems to be UTF-8 with a byte order mark, but the program reads GBK; convert it "
                                "first, e.g. with sed '1s/^\\xEF\\xBB\\xBF//' " + kPath +
                                " | iconv -f UTF-8 -t GBK");
    ++next;
  } else if (reads_as_utf8(loaded, cut)) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath +
                                " seems to be UTF-8, but the program reads GBK; convert it first, e.g. with iconv "
                                "-f UTF-8 -t GBK");
    ++next;
  } else if (stop && *stop < loaded.size()) {
    check(next < problems.size() &&
          problems[next] == "the input file " + kPath + " is not all GBK: byte " + std::to_string(*stop + 1) + " (" +
                                hex(static_cast<unsigned char>(loaded[*stop])) +
                                ") begins no GBK character; the trace shows such bytes as U+FFFD");
    ++next;
  }
  if (loaded.find('/') != std::string_view::npos && !utf16) {
    if (const auto at = first_separator_inside(loaded)) {
      const std::string what = loaded[*at] == '\t' ? "a tab" : "a line end";
      check(next < problems.size() &&
            problems[next] == "the input file " + kPath + " holds " + what + " at byte " + std::to_string(*at + 1) +
                                  ", but only blanks separate tokens: the word after it is glued to the tag before "
                                  "it and its sentence is not found; write the text on one line, three blanks "
                                  "between tokens");
      ++next;
    }
    if (const auto gap = first_short_gap(loaded)) {
      check(next < problems.size() &&
            problems[next] == "the input file " + kPath + " has " + (gap->second == 1 ? "one blank" : "two blanks") +
                                  " between two tokens at byte " + std::to_string(gap->first + 1) +
                                  ", the first place with fewer than three, but the library's patterns have three "
                                  "blanks between tokens: a sentence with fewer is not found, or only by chance; "
                                  "write three blanks between tokens");
      ++next;
    }
  }
  if (lacks_tokens(loaded) && !utf16) {
    check(next < problems.size() &&
          problems[next] == "no word/tag token was found in the input file " + kPath +
                                " (a token is a word, an ASCII \"/\" and a tag, such as 我/rr); nothing could be "
                                "annotated");
    ++next;
  }
  if (next < problems.size() && problems[next] == annotate::kBeyondLimitMessage) ++next;
  check(next == problems.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const annotate::Text input(data, data + size);
  auto console = annotate::platform::Console::in_memory();
  const annotate::InMemoryRun result = annotate::run_in_memory(annotate::input_of_bytes(input), kPath, console);
  console.flush();

  check(!result.input_failed);
  check(result.run.str1.size() <= annotate::kReadLimit);
  check(result.run.files.response == "1");
  check(are_count_fields(result.run.files.str_003));
  const std::string_view str1(reinterpret_cast<const char*>(result.run.str1.data()), result.run.str1.size());
  if (str1.find('/') == std::string_view::npos) {
    check(result.run.files.annotated.empty() && result.run.files.str_003.empty());
  }
  check(is_utf8(console.captured()));
  check_problems(result.problems, input);
  return 0;
}
