#include "core/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/plain_replace.h"

namespace annotate {
namespace {

// A text in a heap block of exactly its length: a read one byte past it is
// caught by the address sanitizer, which a vector's spare capacity would hide.
class ExactText {
 public:
  // Every byte of the new block is overwritten by the copy, so none is left indeterminate. For an
  // empty text the block has length zero: its pointer is not null but must not be read through, so
  // a helper that looks at the first byte before checking the size is caught as well.
  explicit ExactText(std::string_view s) : bytes_(new Byte[s.size()]), size_(s.size()) {
    std::copy(s.begin(), s.end(), bytes_.get());
  }
  // The view borrows the block, so the ExactText must outlive it. That is why the tests keep a
  // named object instead of taking the view of a temporary they still need later.
  TextView view() const { return TextView(bytes_.get(), size_); }

 private:
  // The array form of unique_ptr releases the block with delete[], matching the new[] in the
  // constructor.
  std::unique_ptr<Byte[]> bytes_;
  std::size_t size_;
};

std::string dollars(std::size_t n) { return std::string(n, '$'); }

using test_support::replace_from_start;

// --- replace-all -----------------------------------------------------------

struct ReplaceCase {
  const char* what;
  std::string text;
  std::string old_text;
  std::string new_text;
  std::string expected;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
  // test is listed by its description and not by a dump of the struct's bytes.
  friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.what; }
};

// The fixture holds no state; it exists to tie the row type to the TEST_P bodies that use it, and
// each row runs in a fresh object.
class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

// Both forms of replace-all are held to the same expected text, so a change to one that is not
// made to the other fails here.
TEST_P(ReplaceAllTest, InPlaceAndInCopy) {
  const ReplaceCase& c = GetParam();
  Text s = to_text(c.text);
  // Comparing addresses checks that the in-place form returns the very object it was given, not an
  // equal copy. The call also does the replacement that the next check looks at.
  EXPECT_EQ(&replace_all_in_place(s, c.old_text, c.new_text), &s) << c.what;
  EXPECT_EQ(to_string(s), c.expected) << c.what;

  const ExactText data(c.text);
  EXPECT_EQ(to_string(replace_all_in_copy(data.view(), c.old_text, c.new_text)), c.expected) << c.what;
  EXPECT_EQ(as_chars(data.view()), c.text) << c.what << ": the copy's source is not changed";
}

// Unless the replacement holds the pattern, a result is searched again. With "ab" to "bba", "aab"
// becomes "abba", then "bbaba", then "bbbbaa". With " $" deleted, "  $$" becomes " $", then
// nothing. Each step of 11 to 10 dollars removes one byte, so 25 dollars take 15 steps to reach
// 10. Rows with a NUL pass an explicit length, because building a string from a bare literal stops
// at the first NUL.
const ReplaceCase kReplaceCases[] = {
    {"three slashes: two ~ and one /", "a///b", "//", "~/", "a~~/b"},
    {"k slashes give k - 1 ~ and one /", "//////", "//", "~/", "~~~~~/"},
    {"a run of 25 $ shrinks to exactly 10", dollars(25), dollars(11), dollars(10), dollars(10)},
    {"every run of 11 or more shrinks, shorter runs stay",
     "a" + dollars(11) + "b" + dollars(10) + "c" + dollars(33) + "d", dollars(11), dollars(10),
     "a" + dollars(10) + "b" + dollars(10) + "c" + dollars(10) + "d"},
    {"deletions that bring occurrences together", "  $$", " $", "", ""},
    {"deleting, with bytes on both sides", "x   $$$y", " $", "", "xy"},
    {"two blanks become $$", "a  b", " ", "$", "a$$b"},
    {"no occurrence", "abc", "//", "~/", "abc"},
    {"the empty text", "", " ", "$", ""},
    {"an occurrence that ends the text", "ab/", "/", "~", "ab~"},
    {"a replacement makes an occurrence to its left", "aaab", "ab", "b", "b"},
    {"a longer replacement cascades and grows the text", "aab", "ab", "bba", "bbbbaa"},
    {"same length, cascading backwards", "aaabbb", "ab", "ba", "bbbaaa"},
    {"GBK bytes are compared byte by byte", "\xCE\xD2\xB3\xD4", "\xD2\xB3", "!", "\xCE!\xD4"},
    // The replacement holds what it replaces: each occurrence of the text as
    // it was is replaced once instead of cascading without end.
    {"a replacement that holds the pattern", "aba", "a", "aa", "aabaa"},
    {"an empty pattern changes nothing", "abc", "", "x", "abc"},
    {"one byte removed wherever it stands", " a  b ", " ", "", "ab"},
    {"one byte by a longer text", "a b ", " ", "<>", "a<>b<>"},
    {"one byte by a text that holds it", "  ", " ", "$ $", "$ $$ $"},
    {"a NUL byte is a byte like any other", std::string("a\0b\0", 4), std::string("\0", 1), "$", "a$b$"},
    {"a text made only of the byte", dollars(5), "$", "", ""},
    {"two bytes whose first is everywhere", "//////a", "/a", "", "/////"},
    {"a two-byte removal that cascades", "??$$x", "?$", "", "x"},
    {"a two-byte pattern cut by the end of the text", "x.", "./", "^", "x."},
    {"dots before slashes, one replacement each", "././", "./", "^", "^^"},
};
// A TEST_P body has no cases until its suite is instantiated, and a row added to the table becomes
// a test without further code. The prefix can be the same for each table because the suite names
// differ.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest, ::testing::ValuesIn(kReplaceCases));

// The search may restart next to the last replacement instead of at the
// start of the text; on random texts the result is the same as restarting at
// the start every time.
TEST(ReplaceAll, CascadesAsIfEverySearchStartedAtTheStart) {
  struct Pair {
    std::string old_text, new_text;
  };
  // No replacement here contains its own pattern. The reference restarts at the start after each
  // step, so such a pair would match its own output for ever. Several pairs create matches that
  // begin left of the last replacement: with "$a$" to "a", "$$a$$" becomes "$a$" and then "a", so
  // a search resumed exactly at the replacement would miss the second match.
  const Pair pairs[] = {{"//", "~/"}, {dollars(11), dollars(10)}, {" $", ""}, {" ", "$"}, {"./", "^"},
                        {"ab", "ba"}, {"aab", "ba"}, {"$a$", "a"}, {"ba$", "$b"}};
  // A handful of letters makes short patterns frequent and lets replacements run into each other;
  // random bytes would seldom match.
  const std::string alphabet = "$/ .ab";
  std::mt19937 rng(1103);
  // Both bounds of this distribution are inclusive, hence the minus one: without it an index could
  // equal the alphabet's size.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int round = 0; round < 2000; ++round) {
    std::string text(length(rng), ' ');
    for (char& ch : text) ch = alphabet[pick(rng)];
    for (const Pair& pair : pairs) {
      // The text is converted anew for each pair, because the in-place call changes it and the
      // next pair must start from the same input.
      Text s = to_text(text);
      replace_all_in_place(s, pair.old_text, pair.new_text);
      ASSERT_EQ(to_string(s), replace_from_start(text, pair.old_text, pair.new_text))
          << "text \"" << text << "\", \"" << pair.old_text << "\" -> \"" << pair.new_text << "\"";
    }
  }
}

// Each occurrence of the text as it was replaced once, left to right: what
// replace-all does when the replacement holds what it replaces.
std::string replace_each_once(const std::string& s, const std::string& old_text, const std::string& new_text) {
  // For "aba" with "a" to "aa": the match at 0 gives "aa" and moves from to 1, the match at 2 adds
  // "b" and "aa", and the result is "aabaa". Inserted text goes only to out and is never searched.
  std::string out;
  std::size_t from = 0;
  // The pattern must not be empty: it would be found at from each time, from would not advance,
  // and the loop would not end.
  for (auto at = s.find(old_text); at != std::string::npos; at = s.find(old_text, from)) {
    out += s.substr(from, at - from) + new_text;
    from = at + old_text.size();
  }
  // After a match at the very end, from equals the length, which substr accepts and answers with
  // an empty string.
  return out + s.substr(from);
}

// Patterns of one and two bytes, on random texts of their own bytes, NUL and
// a high byte among them: every kind of replacement (one byte, none, longer,
// one that holds the pattern) gives what the definition gives.
TEST(ReplaceAll, ShortPatternsOnRandomTexts) {
  using namespace std::string_literals;
  struct Pair {
    std::string old_text, new_text;
  };
  // The s suffix keeps NUL bytes inside the literals; a plain literal converted to a string would
  // end at the first one and turn "\0" into an empty pattern.
  const Pair pairs[] = {{" ", "$"},      {" ", ""},         {" ", "$$"},       {" ", "$ "},  {"$", "$"},
                        {"\0"s, "\xFF"}, {"\xFF", "\0\0"s}, {"//", "~/"},      {"./", "^"},  {"?$", ""},
                        {"$$", "$"},     {"\0\0"s, "\0"s},  {"a\0"s, "\0a"s}, {"/$", "$/$"}, {"??", "a?"}};
  const std::string alphabet = "$/ .?a\0\xFF"s;
  std::mt19937 rng(2207);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 60);
  for (int round = 0; round < 3000; ++round) {
    std::string text(length(rng), ' ');
    for (char& ch : text) ch = alphabet[pick(rng)];
    for (const Pair& pair : pairs) {
      const std::string expected = pair.new_text.find(pair.old_text) == std::string::npos
                                       ? replace_from_start(text, pair.old_text, pair.new_text)
                                       : replace_each_once(text, pair.old_text, pair.new_text);
      const ExactText data(text);
      ASSERT_EQ(to_string(replace_all_in_copy(data.view(), pair.old_text, pair.new_text)), expected)
          << "text \"" << text << "\", \"" << pair.old_text << "\" -> \"" << pair.new_text << "\"";
    }
  }
}

// --- search ----------------------------------------------------------------

struct SearchCase {
  const char* what;
  std::string text;
  std::string pattern;
  // An empty optional means no occurrence, which keeps it distinct from a match at offset 0.
  std::optional<int> expected;
  friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }
};

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTest, FindsTheFirstOccurrence) {
  const SearchCase& c = GetParam();
  const ExactText text(c.text);
  EXPECT_EQ(search_substring(text.view(), c.pattern), c.expected) << c.what;
}

// The offsets count bytes, not characters. In the last row the match at 1 joins the second byte of
// one GBK character to the first byte of the next, and it still counts. An empty pattern matches
// at 0 even in an empty text.
const SearchCase kSearchCases[] = {
    {"first of several", "a/b/c", "/", 1},
    {"overlapping occurrences: the first", "$$$$", "$$$", 0},
    {"at the very end", "abc/wj", "wj", 4},
    {"none", "abc", "x", std::nullopt},
    {"pattern cut by the end of the text", "ab/w", "/wj", std::nullopt},
    {"pattern longer than the text", "ab", "abc", std::nullopt},
    {"empty pattern is found at 0", "abc", "", 0},
    {"empty pattern in the empty text", "", "", 0},
    {"any pattern in the empty text", "", "a", std::nullopt},
    {"across two GBK characters", "\xCE\xD2\xB3\xD4", "\xD2\xB3", 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, SearchTest, ::testing::ValuesIn(kSearchCases));

// --- copy ------------------------------------------------------------------

TEST(CopyStringToBuffer, KeepsEveryByteWhateverTheLength) {
  EXPECT_TRUE(copy_string_to_buffer("").empty());
  for (std::size_t n : {std::size_t{1}, std::size_t{7998}, std::size_t{7999}, std::size_t{8000},
                        std::size_t{20000}}) {
    std::string s(n, 'x');
    // Distinct end bytes show a lost or shifted first or last byte, which a run of equal letters
    // would not locate. At length 1 both assignments hit the same byte and the text is just ">".
    s.front() = '<';
    s.back() = '>';
    EXPECT_EQ(to_string(copy_string_to_buffer(s)), s) << n << " bytes";
  }
  EXPECT_EQ(to_string(copy_string_to_buffer("_ss00000000wj$\xCE\xD2")), "_ss00000000wj$\xCE\xD2");
}

// --- query digits ----------------------------------------------------------

struct DigitsCase {
  const char* what;
  std::uint32_t a, b, c;
  std::string expected;
  friend void PrintTo(const DigitsCase& d, std::ostream* os) { *os << d.what; }
};

class FormatThreeNumbersTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FormatThreeNumbersTest, TenDigitsEach) {
  const DigitsCase& d = GetParam();
  // The numbers sit at index 1 of their arrays, between others.
  const std::vector<std::uint32_t> a = {1111111111, d.a, 1222222222};
  const std::vector<std::uint32_t> b = {1333333333, d.b, 1444444444};
  const std::vector<std::uint32_t> c = {1555555555, d.c, 1666666666};
  // The neighbouring entries differ from one another and from the tested values, so reading a
  // wrong index or a wrong array changes the digits.
  const std::string digits = format_three_numbers(a, b, c, 1);
  EXPECT_EQ(digits.size(), 30u) << d.what;
  EXPECT_EQ(digits, d.expected) << d.what;
}

// Each number fills ten places, enough for the largest 32-bit value, 4294967295. The last row
// joins "0999999999", "0000000005" and "0000000000"; without the zeros the boundaries between the
// three numbers would be lost.
const DigitsCase kDigitsCases[] = {
    {"a key of the grammar library", 1000000000, 1083100000, 1060000000, "100000000010831000001060000000"},
    {"above the signed range: no sign", 2200000000, 1000000000, 1000000000,
     "220000000010000000001000000000"},
    {"the signed range's edges", 2147483647, 2147483648, 4294967295, "214748364721474836484294967295"},
    {"below 1,000,000,000: leading zeros keep the places", 999999999, 5, 0,
     "099999999900000000050000000000"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FormatThreeNumbersTest, ::testing::ValuesIn(kDigitsCases));

// The digits against a plain printf of each number, zero-padded to ten
// places, on random numbers of every length and at the edges.
TEST(FormatThreeNumbers, AgreesWithPrintingEachNumberToTenPlaces) {
  const auto ten_places = [](std::uint32_t value) {
    // Ten digits and the terminating NUL take eleven bytes, so the output is never truncated.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%010u", static_cast<unsigned>(value));
    return std::string(buffer);
  };
  std::mt19937 rng(3301);
  std::vector<std::uint32_t> values = {0, 1, 9, 10, 99, 100, 999999999, 1000000000, 4294967295u};
  // Shifting by 0 to 31 bits spreads the values over all digit counts; unshifted draws would
  // nearly all have nine or ten digits. The remainder keeps the shift below 32, where it would be
  // undefined for this type.
  for (int n = 0; n < 3000; ++n) values.push_back(static_cast<std::uint32_t>(rng()) >> (rng() % 32));
  // The bound leaves two more values after i, so each of the three shifted views below has an
  // entry at i.
  for (std::size_t i = 0; i + 2 < values.size(); ++i) {
    // One array seen from offsets 0, 1 and 2 serves as three: index i picks values[i], values[i +
    // 1] and values[i + 2].
    const std::string digits = format_three_numbers(values, std::span(values).subspan(1), std::span(values).subspan(2), i);
    ASSERT_EQ(digits, ten_places(values[i]) + ten_places(values[i + 1]) + ten_places(values[i + 2])) << i;
    // The fixed-size form must give the same characters as the string form, which was just checked
    // against printf.
    const QueryDigits fixed = three_number_digits(values, std::span(values).subspan(1), std::span(values).subspan(2), i);
    ASSERT_EQ(std::string(fixed.begin(), fixed.end()), digits) << i;
  }
}

TEST(FormatThreeNumbers, AnIndexPastAnArrayIsNeverRead) {
  const std::vector<std::uint32_t> one = {1000000001};
  const std::vector<std::uint32_t> two = {1000000002, 1000000003};
  // The middle array has one entry, so index 1 lies past it and yields ten zeros, while its
  // neighbours still give their own values. A missing entry thus looks the same as a stored 0.
  EXPECT_EQ(format_three_numbers(two, one, two, 1), "100000000300000000001000000003");
  EXPECT_EQ(format_three_numbers({}, {}, {}, 0), std::string(30, '0'));
}

// --- span splicer ----------------------------------------------------------

struct SpliceCase {
  const char* what;
  std::string str;
  std::string src;
  std::vector<int> p;
  std::vector<int> q;
  std::string expected;
  friend void PrintTo(const SpliceCase& c, std::ostream* os) { *os << c.what; }
};

class SpliceTest : public ::testing::TestWithParam<SpliceCase> {};

TEST_P(SpliceTest, WordsFromStrTheRestFromSrc) {
  const SpliceCase& c = GetParam();
  // Both texts get exact blocks, because a bad span could lead to a read past the end of either
  // one.
  const ExactText str(c.str);
  const ExactText src(c.src);
  EXPECT_EQ(to_string(splice_by_spans(str.view(), src.view(), c.p, c.q)), c.expected) << c.what;
}

// In the first row, str gives everything before the first slash at 2, and the two bytes that end
// at the next slash, 8, so [6, 8) is "gh"; src gives the rest. The first length is not used, as
// the 9 in the second row shows. Spans are clipped to the text: a length of 9 before slash 3 takes
// [0, 3), and [3, 9) in four bytes takes only byte 3. The extreme row includes INT_MIN minus
// INT_MAX, which does not fit in an int. The result is as long as the shorter text.
const SpliceCase kSpliceCases[] = {
    {"two slashes over twelve bytes", "abcdefghijkl", "ABCDEFGHIJKL", {2, 8}, {2, 2}, "abCDEFghIJKL"},
    {"a one-byte first word", "abcdefgh", "ABCDEFGH", {1, 5}, {9, 2}, "aBCdeFGH"},
    {"one slash: str before it, src from it on", "abcdefgh", "ABCDEFGH", {3}, {3}, "abcDEFGH"},
    {"no slash: src", "abcdefgh", "ABCDEFGH", {}, {}, "ABCDEFGH"},
    {"a word of length 0 takes nothing", "abcdefgh", "ABCDEFGH", {1, 4}, {1, 0}, "aBCDEFGH"},
    {"P longer than Q: the pairs that exist", "abcdefgh", "ABCDEFGH", {1, 4, 7}, {1, 1}, "aBCdEFGH"},
    // Malformed spans: only bytes inside both texts are ever read.
    {"a negative length", "abcdefgh", "ABCDEFGH", {1, 4}, {1, -3}, "aBCDEFGH"},
    {"a word that would start before the text", "abcdefgh", "ABCDEFGH", {0, 3}, {0, 9}, "abcDEFGH"},
    {"a first slash past the end", "abcd", "ABCD", {9}, {0}, "abcd"},
    {"a word that ends past the end", "abcd", "ABCD", {0, 9}, {0, 6}, "ABCd"},
    {"a negative first slash", "abcd", "ABCD", {-5, 2}, {0, 1}, "AbCD"},
    {"extreme values", "abcd", "ABCD", {INT_MIN, INT_MAX, INT_MIN, 2}, {INT_MIN, INT_MIN, INT_MAX, 1},
     "AbCD"},
    {"src shorter than str: as long as src", "abcdefgh", "ABC", {1, 5}, {1, 3}, "aBc"},
    {"src longer than str: as long as str", "abcd", "ABCDEFGH", {1, 3}, {1, 1}, "aBcD"},
    {"the empty str", "", "ABCD", {1, 3}, {1, 1}, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, SpliceTest, ::testing::ValuesIn(kSpliceCases));

// --- UTF-8 -----------------------------------------------------------------

struct Utf8Case {
  const char* what;
  std::string text;
  // When true, an incomplete last character is accepted, provided that the bytes present can still
  // begin a valid one; errors elsewhere are rejected as before.
  bool may_end_cut;
  bool expected;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, IsWellFormedUtf8) {
  const Utf8Case& c = GetParam();
  // In a block of exactly its length, so that a character cut at the end is
  // never completed by reading past it.
  const ExactText text(c.text);
  EXPECT_EQ(is_utf8(text.view(), c.may_end_cut), c.expected) << c.what;
}

const Utf8Case kUtf8Cases[] = {
    {"the empty text", "", false, true},
    {"ASCII", "a/n b/v", false, true},
    {"NUL is ASCII", std::string("a\0b", 3), false, true},
    {"two bytes: U+00E9", "\xC3\xA9", false, true},
    {"three bytes: U+6211", "\xE6\x88\x91", false, true},
    {"four bytes: U+1F600", "\xF0\x9F\x98\x80", false, true},
    {"the smallest of two bytes, U+0080", "\xC2\x80", false, true},
    {"U+007F in two bytes", "\xC1\xBF", false, false},
    {"\"/\" in two bytes", "\xC0\xAF", false, false},
    {"the smallest of three bytes, U+0800", "\xE0\xA0\x80", false, true},
    {"U+07FF in three bytes", "\xE0\x9F\xBF", false, false},
    {"the smallest of four bytes, U+10000", "\xF0\x90\x80\x80", false, true},
    {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", false, false},
    {"the last before the surrogates, U+D7FF", "\xED\x9F\xBF", false, true},
    {"the first surrogate, U+D800", "\xED\xA0\x80", false, false},
    {"the last surrogate, U+DFFF", "\xED\xBF\xBF", false, false},
    {"the first after the surrogates, U+E000", "\xEE\x80\x80", false, true},
    {"the highest code point, U+10FFFF", "\xF4\x8F\xBF\xBF", false, true},
    {"past it, U+110000", "\xF4\x90\x80\x80", false, false},
    {"a lead of F5", "\xF5\x80\x80\x80", false, false},
    {"a byte of FF", "a\xFF", false, false},
    {"a continuation byte alone", "\x80", false, false},
    {"a continuation byte after a whole character", "\xE6\x88\x91\x91", true, false},
    {"a lead before ASCII", "\xE6\x88" "a", false, false},
    {"a lead before another lead", "\xE6\xE6\x88\x91", true, false},
    {"GBK", "\xCE\xD2\xB3\xD4", false, false},
    {"cut at the end, not allowed", "a\xE6\x88", false, false},
    {"two of three bytes at the end", "a\xE6\x88", true, true},
    {"a lead alone at the end", "a\xE6", true, true},
    {"three of four bytes at the end", "\xF0\x9F\x98", true, true},
    {"a whole text that may have been cut", "\xE6\x88\x91", true, true},
    {"cut before more text", "\xE6\x88\xE6\x88\x91", true, false},
    {"the start of a form too long, cut", "\xE0\x80", true, false},
    {"the start of a surrogate, cut", "\xED\xA0", true, false},
    {"a lead that may begin U+D000 to U+D7FF, cut", "\xED", true, true},
    {"the start of a code point past U+10FFFF, cut", "\xF4\x90", true, false},
    {"C0 alone, cut", "\xC0", true, false},
    {"F5 alone, cut", "\xF5", true, false},
    // Leads from F8 up belong to no form: with only their low three bits
    // read, these would be U+100000 and U+10000.
    {"a lead of FC", "\xFC\x80\x80\x80", false, false},
    {"a lead of F8", "\xF8\x90\x80\x80", false, false},
    {"F8 alone, cut", "\xF8", true, false},
    // GBK pairs whose second byte is from 0xC0 up: they would pass for two
    // UTF-8 bytes if any byte from 0x80 up could follow a lead.
    {"GBK 书", "\xCA\xE9", false, false},
    {"GBK 书, the text may have been cut", "\xCA\xE9", true, false},
    {"GBK 书/n", "\xCA\xE9/n", false, false},
    {"GBK 我", "\xCE\xD2", false, false},
    // A character the cut split is allowed as long as some bytes after it
    // make it a character in its shortest form: E0 A0 80 is U+0800 and
    // F0 90 80 80 is U+10000.
    {"E0 alone at the end", "a\xE0", true, true},
    {"F0 alone at the end", "a\xF0", true, true},
    {"E0 A0 at the end", "a\xE0\xA0", true, true},
    {"F0 90 at the end", "a\xF0\x90", true, true},
    {"the start of U+FFFF in four bytes, cut", "a\xF0\x8F", true, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test, ::testing::ValuesIn(kUtf8Cases));

// Whether `text` is well-formed UTF-8 as the Unicode standard lists the
// well-formed byte sequences: the range of the second byte is given for each
// lead byte, every later byte is 0x80 to 0xBF. With `may_end_cut`, a
// sequence that is well-formed as far as the text goes may end it.
bool listed_as_utf8(std::string_view text, bool may_end_cut) {
  struct Sequence {
    unsigned lead_low, lead_high;
    std::size_t length;
    unsigned second_low, second_high;
  };
  constexpr Sequence kListed[] = {
      {0x00, 0x7F, 1, 0, 0},          {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
      {0xE1, 0xEC, 3, 0x80, 0xBF},    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
      {0xF0, 0xF0, 4, 0x90, 0xBF},    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const Sequence* seq = std::find_if(std::begin(kListed), std::end(kListed),
                                       [&](const Sequence& s) { return lead >= s.lead_low && lead <= s.lead_high; });
    if (seq == std::end(kListed)) return false;
    for (std::size_t k = 1; k < seq->length; ++k) {
      if (at + k == text.size()) return may_end_cut;
      const auto next = static_cast<unsigned char>(text[at + k]);
      if (next < (k == 1 ? seq->second_low : 0x80) || next > (k == 1 ? seq->second_high : 0xBF)) return false;
    }
    at += seq->length;
  }
  return true;
}

// Every text of up to four bytes drawn from the bytes where the forms of
// UTF-8 begin and end, cut or not, is judged as the listed sequences judge it.
TEST(Utf8, JudgesEveryShortTextOfBoundaryBytesAsTheListedSequencesDo) {
  constexpr char kBytes[] =
      "\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xCA\xDF\xE0\xE1\xE9\xEC\xED\xEE\xEF\xF0\xF1\xF3\xF4"
      "\xF5\xF7\xF8\xFB\xFC\xFF";
  const std::string_view bytes(kBytes, sizeof kBytes - 1);
  for (std::size_t length = 0; length <= 4; ++length) {
    std::vector<std::size_t> digit(length, 0);  // which of `bytes` stands at each place
    for (bool more = true; more;) {
      std::string text;
      for (const std::size_t d : digit) text.push_back(bytes[d]);
      const ExactText exact(text);
      for (const bool cut : {false, true}) {
        ASSERT_EQ(is_utf8(exact.view(), cut), listed_as_utf8(text, cut))
            << testing::PrintToString(text) << (cut ? ", may end cut" : "");
      }
      more = false;
      for (std::size_t place = 0; place < length && !more; ++place) {
        more = ++digit[place] < bytes.size();
        if (!more) digit[place] = 0;
      }
    }
  }
}

// A lead from F8 up begins no character, whatever follows it and wherever
// the text ends.
TEST(Utf8, RefusesEveryLeadFromF8Up) {
  for (int lead = 0xF8; lead <= 0xFF; ++lead) {
    for (const std::string_view after : {"", "\x80", "\x90\x80", "\x80\x80\x80", "\x90\x80\x80", "\x8F\xBF\xBF"}) {
      const std::string text = std::string("a") + static_cast<char>(lead) + std::string(after);
      const ExactText exact(text);
      for (const bool cut : {false, true}) {
        EXPECT_FALSE(is_utf8(exact.view(), cut)) << "lead " << lead << ", " << after.size() << " bytes after it"
                                                 << (cut ? ", may end cut" : "");
      }
    }
  }
}

}  // namespace
}  // namespace annotate
