#include "driver/load.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "core/strings.h"
#include "platform/console.h"
#include "platform/file.h"

namespace annotate {
namespace {

// The two UTF-16 byte order marks: little-endian, big-endian.
constexpr std::array<std::array<Byte, 2>, 2> kUtf16Marks = {{{0xFF, 0xFE}, {0xFE, 0xFF}}};

// The UTF-8 byte order mark, U+FEFF.
constexpr std::array<Byte, 3> kUtf8Mark = {0xEF, 0xBB, 0xBF};

bool begins_with(TextView str1, std::span<const Byte> mark) {
  return str1.size() >= mark.size() && std::equal(mark.begin(), mark.end(), str1.begin());
}

bool begins_with_utf16_mark(TextView str1) {
  return std::any_of(kUtf16Marks.begin(), kUtf16Marks.end(),
                     [&](const auto& mark) { return begins_with(str1, mark); });
}

// Whether `str1` is UTF-8 with a whole character from U+0080 up.
bool seems_utf8(TextView str1, bool cut_at_limit) {
  if (!is_utf8(str1, cut_at_limit)) return false;
  // Every character from U+0080 up has one lead byte, from 0xC0 up. The lead
  // of a character that the cut split is not counted: a text whose only such
  // byte is the one the cut left (which may as well be the lead of a GBK
  // character) is not taken for UTF-8.
  const auto leads = std::count_if(str1.begin(), str1.end(), [](Byte b) { return b >= 0xC0; });
  const bool split = cut_at_limit && !is_utf8(str1, false);
  return leads > (split ? 1 : 0);
}

// What standard error says of each OtherEncoding, in the order of its
// values: the words it names the encoding by, the name iconv knows it by,
// and the command (if any) that the file must go through before iconv, as
// it is pasted into a shell; the file's path follows it. sed reads "\xEF" as
// the byte EF; the quotes keep the shell from reading the backslashes.
struct EncodingAdvice {
  std::string_view name;
  std::string_view iconv_name;
  std::string_view filter;
};
constexpr EncodingAdvice kEncodingAdvice[] = {
    {"", "", ""},
    {"UTF-8", "UTF-8", ""},
    {"UTF-16", "UTF-16", ""},
    {"UTF-8 with a byte order mark", "UTF-8", R"(sed '1s/^\xEF\xBB\xBF//')"},
};

// The bytes that stand between tokens or end a line: no part of a token.
constexpr std::string_view kBlanksAndLineEnds = " \t\r\n";

// The bytes of kBlanksAndLineEnds that separate no tokens: each belongs to
// the word or tag next to it. With the words standard error names each by.
struct GluingByte {
  Byte byte;
  std::string_view name;
};
constexpr std::array<GluingByte, 3> kGluingBytes = {{{'\t', "a tab"}, {'\r', "a line end"}, {'\n', "a line end"}}};

// The one byte that separates tokens.
constexpr Byte kTokenSeparator = ' ';

// The gap between tokens that the library's patterns are laid out with.
constexpr std::string_view kPatternGap = "   ";

// The words standard error gives a gap shorter than kPatternGap, by its
// number of blanks less one.
constexpr std::array<std::string_view, kPatternGap.size() - 1> kShortGapNames = {"one blank", "two blanks"};

// The bytes of `bytes` as a table over every byte value, looked at once a
// byte of the text.
constexpr std::array<bool, 256> byte_set(std::string_view bytes) {
  std::array<bool, 256> set{};
  for (const char c : bytes) set[static_cast<Byte>(c)] = true;
  return set;
}

constexpr std::array<bool, 256> kSeparating = byte_set(kBlanksAndLineEnds);
constexpr std::array<bool, 256> kGluing = [] {
  std::array<bool, 256> set{};
  for (const GluingByte& g : kGluingBytes) set[g.byte] = true;
  return set;
}();

bool is_blank_or_line_end(Byte b) { return kSeparating[b]; }

bool glues(Byte b) { return kGluing[b]; }

// The words standard error names the byte `b` of kGluingBytes by.
std::string_view gluing_name(Byte b) {
  const auto it =
      std::find_if(kGluingBytes.begin(), kGluingBytes.end(), [&](const GluingByte& g) { return g.byte == b; });
  return it != kGluingBytes.end() ? it->name : std::string_view("a separator");
}

// The first byte `byte` of [from, to), or `to`; memchr passes over the
// bytes before it many at a time.
const Byte* find_byte(const Byte* from, const Byte* to, Byte byte) {
  if (from == to) return to;
  const void* at = std::memchr(from, byte, static_cast<std::size_t>(to - from));
  return at == nullptr ? to : static_cast<const Byte*>(at);
}

bool holds_slash(const Byte* from, const Byte* to) { return find_byte(from, to, '/') != to; }

// Whether `str1` holds a byte other than a blank or a line end, but no "/".
bool holds_no_token(TextView str1) {
  return !holds_slash(str1.data(), str1.data() + str1.size()) &&
         !std::all_of(str1.begin(), str1.end(), is_blank_or_line_end);
}

// The offset of the first byte of kGluingBytes that stands after the "/"
// of its token (the bytes since the last kTokenSeparator hold one) and before
// the last byte of `str1` that is no blank or line end.
std::optional<std::size_t> first_glued(TextView str1) {
  const Byte* const begin = str1.data();
  // Past the last such byte; the text's beginning when it has none.
  const Byte* const end = begin + (std::find_if_not(str1.rbegin(), str1.rend(), is_blank_or_line_end).base() -
                                   str1.begin());
  // Most texts hold none: the byte-by-byte walk starts at the token of the
  // first.
  const Byte* first = end;
  for (const GluingByte& g : kGluingBytes) first = find_byte(begin, first, g.byte);
  if (first == end) return std::nullopt;
  const Byte* it = std::find(std::make_reverse_iterator(first), std::make_reverse_iterator(begin), kTokenSeparator).base();
  bool after_slash = false;  // the bytes since the last separator hold a "/"
  for (; it != end; ++it) {
    if (after_slash && glues(*it)) return static_cast<std::size_t>(it - begin);
    after_slash = (after_slash || *it == '/') && *it != kTokenSeparator;
  }
  return std::nullopt;
}

// The first run of kTokenSeparator shorter than kPatternGap between two
// tokens of `str1`: two runs of other bytes that both hold a "/".
std::optional<ShortGap> first_short_gap(TextView str1) {
  const Byte* const begin = str1.data();
  const Byte* const end = begin + str1.size();
  const Byte* word = begin;  // the bytes from here to the next separator
  while (word != end) {
    const Byte* const gap = find_byte(word, end, kTokenSeparator);
    if (gap == end) break;
    const Byte* const next = std::find_if_not(gap, end, [](Byte b) { return b == kTokenSeparator; });
    const auto blanks = static_cast<std::size_t>(next - gap);
    if (blanks < kPatternGap.size() && holds_slash(word, gap) &&
        holds_slash(next, find_byte(next, end, kTokenSeparator))) {
      return ShortGap{static_cast<std::size_t>(gap - begin), blanks};
    }
    word = next;
  }
  return std::nullopt;
}

}  // namespace

InputFile read_input_file(const std::string& path) {
  InputFile input;
  platform::File file;
  input.opened = file.open_read(path);
  if (input.opened) {
    input.bytes.resize(kReadLimit + 1);
    const auto got = file.read(input.bytes.data(), input.bytes.size());
    input.read_ok = got.has_value();
    input.bytes.resize(got.value_or(0));
    file.close();
  }
  input.error = file.error();
  return input;
}

InputFile input_of_bytes(Text bytes) {
  InputFile input;
  input.opened = true;
  input.read_ok = true;
  input.bytes = std::move(bytes);
  return input;
}

LoadedText load_text(const InputFile& input) {
  LoadedText loaded;
  if (!input.opened || !input.read_ok) {
    loaded.unreadable = true;
    loaded.error = input.error;
    return loaded;
  }
  const auto begin = input.bytes.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(std::min(input.bytes.size(), kReadLimit));
  const auto zero = std::find(begin, end, Byte{0});
  loaded.str1.assign(begin, zero);
  if (zero != end) loaded.zero_at = static_cast<std::size_t>(zero - begin);
  loaded.cut = input.bytes.size() > kReadLimit;
  loaded.encoding = read_encoding(input.bytes, loaded.str1, loaded.cut && !loaded.zero_at);
  loaded.no_token = holds_no_token(loaded.str1);
  loaded.glued_at = first_glued(loaded.str1);
  loaded.short_gap = first_short_gap(loaded.str1);
  return loaded;
}

TextEncoding read_encoding(TextView read, TextView str1, bool cut_at_limit) {
  TextEncoding encoding;
  if (begins_with_utf16_mark(str1)) {
    encoding.seems = OtherEncoding::utf16;
  } else if (seems_utf8(str1, cut_at_limit)) {
    encoding.seems = begins_with(str1, kUtf8Mark) ? OtherEncoding::utf8_with_mark : OtherEncoding::utf8;
  }
  // With the byte after the cut, a character the cut split is whole again;
  // only what lies inside the text is named.
  const TextView checked = cut_at_limit ? read.first(std::min(read.size(), str1.size() + 1)) : str1;
  const auto not_gbk = platform::first_byte_not_gbk(checked);
  if (not_gbk && *not_gbk < str1.size()) encoding.not_gbk_at = not_gbk;
  return encoding;
}

std::vector<std::string> load_problem_messages(const LoadedText& loaded, const std::string& path) {
  std::vector<std::string> messages;
  if (loaded.unreadable) {
    messages.push_back("cannot read the input file " + path + " (" + platform::reason(loaded.error) +
                       "); the run goes on with an empty text");
    return messages;
  }
  if (loaded.zero_at) {
    const std::size_t kept = *loaded.zero_at;
    messages.push_back("the input file " + path + " holds a zero byte at byte " + std::to_string(kept + 1) +
                       "; the text was cut there (" + std::to_string(kept) + (kept == 1 ? " byte" : " bytes") +
                       " kept)");
  }
  // A zero byte before the 1000-byte limit cut the text first: the limit
  // cut nothing of it.
  if (loaded.cut && !loaded.zero_at) {
    messages.push_back("the input file " + path +
                       " is longer than 1000 bytes; only its first 1000 bytes were read");
  }
  if (loaded.encoding.seems != OtherEncoding::none) {
    const EncodingAdvice& advice = kEncodingAdvice[static_cast<std::size_t>(loaded.encoding.seems)];
    const std::string iconv = "iconv -f " + std::string(advice.iconv_name) + " -t GBK";
    const std::string command = advice.filter.empty() ? iconv : std::string(advice.filter) + " " + path + " | " + iconv;
    messages.push_back("the input file " + path + " seems to be " + std::string(advice.name) +
                       ", but the program reads GBK; convert it first, e.g. with " + command);
  } else if (loaded.encoding.not_gbk_at) {
    const std::size_t at = *loaded.encoding.not_gbk_at;
    constexpr char kHex[] = "0123456789ABCDEF";
    const Byte byte = loaded.str1[at];
    messages.push_back("the input file " + path + " is not all GBK: byte " + std::to_string(at + 1) + " (0x" +
                       kHex[byte >> 4] + kHex[byte & 0xF] +
                       ") begins no GBK character; the trace shows such bytes as U+FFFD");
  }
  // The first ASCII character of a UTF-16 text cut it, most often before its
  // first "/": the line of its encoding says all. A text with no token has
  // no "/", so neither `glued_at` nor `short_gap` is set.
  const bool utf16 = loaded.encoding.seems == OtherEncoding::utf16;
  if (!utf16 && loaded.glued_at) {
    const std::size_t at = *loaded.glued_at;
    messages.push_back("the input file " + path + " holds " + std::string(gluing_name(loaded.str1[at])) +
                       " at byte " + std::to_string(at + 1) +
                       ", but only blanks separate tokens: the word after it is glued to the tag before it and its "
                       "sentence is not found; write the text on one line, three blanks between tokens");
  }
  if (!utf16 && loaded.short_gap) {
    const ShortGap& gap = *loaded.short_gap;
    messages.push_back("the input file " + path + " has " + std::string(kShortGapNames[gap.blanks - 1]) +
                       " between two tokens at byte " + std::to_string(gap.at + 1) +
                       ", the first place with fewer than three, but the library's patterns have three blanks "
                       "between tokens: a sentence with fewer is not found, or only by chance; write three blanks "
                       "between tokens");
  }
  if (loaded.no_token && !utf16) {
    messages.push_back("no word/tag token was found in the input file " + path +
                       " (a token is a word, an ASCII \"/\" and a tag, such as 我/rr); nothing could be annotated");
  }
  return messages;
}

}  // namespace annotate
