#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/text_case.h"

namespace annotate::platform {
namespace {

// Three bytes in UTF-8; the converter loop below counts on that length when it takes 3 off the
// room left.
constexpr const char* kNotUnderstood = "\xEF\xBF\xBD";  // U+FFFD

// A new console is made for each call, so nothing left over from one text can affect the next.
std::string shown(std::string_view gbk) {
  Console console = Console::in_memory();
  console.text(as_bytes(gbk));
  return console.captured();
}

using ConversionCase = test_support::TextCase;

class ConsoleConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConsoleConversionTest, ShowsGbkAsUtf8) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(shown(c.text), c.expected) << c.what;
}

// Some literals are joined from two parts because a hex escape takes as many hex digits as follow
// it: "\xFFb" would be read as one escape, since b is a hex digit. A blank or a slash ends the
// escape by itself. The expected column is UTF-8, the text column raw GBK bytes.
const ConversionCase kConversions[] = {
    {"ASCII passes", "a/n$b/v$7$\r\n\t", "a/n$b/v$7$\r\n\t"},
    {"two-byte characters", "\xCE\xD2/rr$\xC6\xBB\xB9\xFB/n$\xA1\xA3/wj", "我/rr$苹果/n$。/wj"},
    {"the two-byte blank", "\xA1\xA1", "\u3000"},
    {"the one-byte euro sign of code page 936", "\x80", "€"},
    {"a byte that starts no character", std::string("a\xFF") + "b", std::string("a") + kNotUnderstood + "b"},
    {"two of them", "\xFF\xFF", std::string(kNotUnderstood) + kNotUnderstood},
    {"a lead byte before a blank: the blank stays", "\x81 b", std::string(kNotUnderstood) + " b"},
    {"the last character cut", "\xCE\xD2\xCE", std::string("我") + kNotUnderstood},
    {"nothing but a lead byte", "\xCE", kNotUnderstood},
    {"format directives are text", "%s%n%d/x", "%s%n%d/x"},
    {"the empty text", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleConversionTest, ::testing::ValuesIn(kConversions));

// The text converted by the C library's converter in one run, kept apart
// from the console's own reading: a byte where the converter stops (one that
// starts no character, or a character cut by the end of the text) shows as
// U+FFFD, and the run goes on after it from the converter's initial state.
std::string converted_in_one_run(std::string_view gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  // The words returned here match no conversion wanted, so a system without the converter makes
  // the tests fail instead of passing unseen.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "no converter";
  std::string out(3 * gbk.size() + 4, '\0');  // a GBK byte shows as three bytes at most
  // iconv takes a pointer to non-const input by its signature, though it only reads the bytes.
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  while (in_left > 0) {
    // iconv moves the pointers and lowers both counts as it goes, also when it stops early. Any
    // result but -1 means that the whole input was taken, so the loop then ends by its own
    // condition.
    if (iconv(cd, &in, &in_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) continue;
    // EILSEQ stands for bytes that form no character, EINVAL for a character cut by the end.
    // Another error would not go away by skipping a byte, so the loop gives up.
    if (errno != EILSEQ && errno != EINVAL) break;
    for (const char c : std::string_view(kNotUnderstood)) *dst++ = c;
    dst_left -= 3;
    // One byte is skipped, not two, so the byte after a bad lead byte is read afresh. For "\x81 b"
    // the converter stops at 0x81, the mark is written, and " b" then converts as ASCII.
    ++in;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  // The room left tells how much was written. For "\xFF" the buffer has 3 + 4 = 7 bytes, the mark
  // takes 3, 4 are left, and the text is cut to 3.
  out.resize(out.size() - dst_left);
  return out;
}

// Texts of GBK-ish chunks: ASCII (NUL among it), two-byte characters whose
// second byte is drawn from the whole range (so some are no character),
// lone lead bytes, 0x80 and 0xFF, and now and then a lead byte at the end.
std::string random_gbkish(std::mt19937& rng, std::size_t chunks) {
  // Ten equally likely kinds: three of them give ASCII runs, three give pairs with a second byte
  // from 0x40 to 0xFE, and one each gives a pair with any second byte, a lone lead byte, 0x80 with
  // 0xFF, and NUL.
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> ascii(0, 0x7F);
  std::uniform_int_distribution<int> lead(0x81, 0xFE);
  std::uniform_int_distribution<int> any_trail(0x00, 0xFF);
  std::uniform_int_distribution<int> trail(0x40, 0xFE);
  std::string s;
  for (std::size_t i = 0; i < chunks; ++i) {
    switch (kind(rng)) {
      case 0:
      case 1:
      case 2: {  // a run of ASCII, long enough at times to be read in words
        const int n = std::uniform_int_distribution<int>(1, 20)(rng);
        for (int k = 0; k < n; ++k) s.push_back(static_cast<char>(ascii(rng)));
        break;
      }
      case 3:
      case 4:
      case 5:
        s.push_back(static_cast<char>(lead(rng)));
        s.push_back(static_cast<char>(trail(rng)));
        break;
      case 6:
        s.push_back(static_cast<char>(lead(rng)));
        s.push_back(static_cast<char>(any_trail(rng)));
        break;
      case 7:
        s.push_back(static_cast<char>(lead(rng)));
        // A lone lead byte may still form a character with the first byte of the next chunk, so
        // chunk borders are not character borders.
        break;
      case 8:
        s.push_back('\x80');
        s.push_back('\xFF');
        break;
      default:
        s.push_back('\0');
        break;
    }
  }
  // About three texts in ten get a lead byte as their last byte, which makes the cut character at
  // the end a common case.
  if (std::bernoulli_distribution(0.3)(rng)) s.push_back(static_cast<char>(lead(rng)));
  return s;
}

TEST(Console, ShowsRandomGbkAsTheConverterDoesInOneRun) {
  // The fixed seed repeats the same texts on each run with one standard library. The distributions
  // may draw differently in another library, so a round number in a failure is tied to the library
  // in use.
  std::mt19937 rng(20261226);
  for (int round = 0; round < 3000; ++round) {
    // Rounds 0, 100, 200 and so on use 2000 chunks, the others 0 to 40, so both the empty text and
    // texts far longer than usual occur.
    const std::size_t chunks = round % 100 == 0 ? 2000 : std::uniform_int_distribution<std::size_t>(0, 40)(rng);
    const std::string gbk = random_gbkish(rng, chunks);
    ASSERT_EQ(shown(gbk), converted_in_one_run(gbk)) << "round " << round << ", " << gbk.size() << " bytes";
  }
}

// The console's table holds what the converter says of every byte and pair:
// each byte from 0x80 up, alone, before an ASCII byte and at the end of a
// text, and each such byte with every byte after it, shows as the converter
// shows it.
TEST(Console, ShowsEveryByteAndPairAsTheConverterDoes) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    const char l = static_cast<char>(lead);
    // std::string(1, l) needs its parentheses: with braces it would hold two characters, the byte
    // 1 and l.
    for (const std::string& gbk : {std::string(1, l), std::string{l, 'a'}, std::string{'a', l}}) {
      ASSERT_EQ(shown(gbk), converted_in_one_run(gbk)) << "byte " << lead;
    }
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      // The closing 'a' shows what happens after a pair that is no character: its second byte is
      // read again and may itself be a lead byte that takes the 'a'.
      const std::string gbk{l, static_cast<char>(trail), 'a'};
      ASSERT_EQ(shown(gbk), converted_in_one_run(gbk)) << "pair " << lead << " " << trail;
    }
  }
}

// --- the first byte that is no GBK ------------------------------------------

struct NotGbkCase {
  // An expected value of nullopt says that the whole text is GBK; a number is a byte offset, not a
  // count of characters. PrintTo makes googletest name the case by its words instead of dumping
  // the object's bytes.
  const char* what;
  std::string gbk;
  std::optional<std::size_t> expected;
  friend void PrintTo(const NotGbkCase& c, std::ostream* os) { *os << c.what; }
};

class FirstByteNotGbkTest : public ::testing::TestWithParam<NotGbkCase> {};

TEST_P(FirstByteNotGbkTest, IsTheFirstByteShownAsNotUnderstood) {
  const NotGbkCase& c = GetParam();
  EXPECT_EQ(first_byte_not_gbk(as_bytes(c.gbk)), c.expected) << c.what;
}

// Offsets count bytes: in "\xCE\xD2\x81 " the good pair takes 0 and 1, so the answer is 2. A bad
// pair is reported at its lead byte. Runs of 8, 16 and 17 ASCII bytes put the bad byte right after
// whole groups of eight and one byte beyond them. A text with a NUL is given its length, as a
// plain literal would end there.
const NotGbkCase kNotGbk[] = {
    {"the empty text", "", std::nullopt},
    {"ASCII", "a/n b/v$7$\r\n", std::nullopt},
    {"NUL is ASCII", std::string("a\0b", 3), std::nullopt},
    {"two-byte characters", "\xCE\xD2/rr$\xC6\xBB\xB9\xFB/n", std::nullopt},
    {"the two-byte blank", "\xA1\xA1", std::nullopt},
    {"the lowest pair, 0x81 0x40", "\x81\x40", std::nullopt},
    {"the one-byte euro sign of code page 936", "\x80", std::nullopt},
    {"a byte that starts no character", "a\xFF" "b", 1},
    {"two of them: the first", "\xFF\xFF", 0},
    {"a lead byte before a blank", "\x81 b", 0},
    {"a lead byte before DEL", "\x81\x7F", 0},
    {"a lead byte before 0xFF", "\x81\xFF", 0},
    {"a pair that is no character after one that is", "\xCE\xD2\x81 ", 2},
    {"the last character cut", "\xCE\xD2\xCE", 2},
    {"nothing but a lead byte", "\xCE", 0},
    {"after eight ASCII bytes", "abcdefgh\xFF", 8},
    {"after seventeen ASCII bytes", "abcdefghijklmnopq\xFF", 17},
    {"after a long run, a lead byte cut", "abcdefghijklmnop\xCE", 16},
    {"the first of two places", "a\x81 \xFF", 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, FirstByteNotGbkTest, ::testing::ValuesIn(kNotGbk));

TEST(Console, NamesTheByteWhereTheConverterFirstStopsInRandomGbk) {
  std::mt19937 rng(20260101);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t chunks = round % 100 == 0 ? 2000 : std::uniform_int_distribution<std::size_t>(0, 40)(rng);
    const std::string gbk = random_gbkish(rng, chunks);
    // The wanted offset comes from a test helper, not from the console's own conversion, so an
    // error common to showing and checking would still be noticed.
    ASSERT_EQ(first_byte_not_gbk(as_bytes(gbk)), test_support::first_stop_as_gbk(gbk))
        << "round " << round << ", " << gbk.size() << " bytes";
  }
}

TEST(Console, ShowsATextCutIntoChunksAsEachChunkOnItsOwn) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const std::string gbk = random_gbkish(rng, 30);
    Console console = Console::in_memory();
    std::string expected;
    for (std::size_t from = 0; from < gbk.size();) {
      // A chunk may be empty, which must neither print anything nor disturb the next one. A chunk
      // may also split a pair, and then its two halves are converted separately on both sides of
      // the comparison.
      const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 9)(rng);
      const std::string_view chunk = std::string_view(gbk).substr(from, n);
      console.text(as_bytes(chunk));
      expected += converted_in_one_run(chunk);
      // The chunk's own size is added because substr shortens the last chunk when n reaches past
      // the end.
      from += chunk.size();
    }
    ASSERT_EQ(console.captured(), expected) << "round " << round;
  }
}

const ConversionCase kMoreConversions[] = {
    {"NUL passes", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"the euro sign then a byte that starts nothing", "\x80\xFF", std::string("€") + kNotUnderstood},
    {"a lead byte before DEL: DEL stays", "\x81\x7F", std::string(kNotUnderstood) + "\x7F"},
    {"a byte that starts nothing before a character", "\xFF\xCE\xD2", std::string(kNotUnderstood) + "我"},
    {"eight ASCII bytes, then a character", "/n$ab/v$\xCE\xD2", "/n$ab/v$我"},
    {"nine ASCII bytes, a character, sixteen more", "abcdefghi\xCE\xD2jklmnopqrstuvwxy",
     "abcdefghi我jklmnopqrstuvwxy"},
    {"a long run cut by a lead byte", "abcdefghijklmnop\xCE", std::string("abcdefghijklmnop") + kNotUnderstood},
    {"three characters and nothing else", "\xCE\xD2\xB3\xD4\xA1\xA3", "我吃。"},
};
// A second instantiation of the same fixture needs a prefix of its own, or its test names would
// clash with the first.
INSTANTIATE_TEST_SUITE_P(MoreCases, ConsoleConversionTest, ::testing::ValuesIn(kMoreConversions));

TEST(Console, WritesNumbersAsPrintfDoes) {
  const auto printed = [](long long v) {
    // The longest value, the lowest long long, takes 20 characters and a NUL, so 32 bytes are
    // enough.
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%lld", v);
    return std::string(buffer, static_cast<std::size_t>(n));
  };
  const auto written = [](long long v) {
    Console console = Console::in_memory();
    console.number(v);
    return console.captured();
  };
  // The limits are written out as text and so are checked without printf. The lowest value matters
  // because its negation does not fit in a long long; code that negates first and prints the
  // digits after would go wrong there.
  const std::vector<std::pair<long long, std::string>> cases = {
      {0, "0"},
      {-1, "-1"},
      {9, "9"},
      {10, "10"},
      {-100, "-100"},
      {std::numeric_limits<long long>::max(), "9223372036854775807"},
      {std::numeric_limits<long long>::min(), "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(written(value), text) << value;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 2000; ++i) {
    // Shifting by a random 0 to 62 bits keeps the sign and spreads the values over all lengths;
    // unshifted 64-bit numbers would nearly all have 18 or 19 digits.
    const long long v = static_cast<long long>(rng()) >> std::uniform_int_distribution<int>(0, 62)(rng);
    ASSERT_EQ(written(v), printed(v)) << v;
  }
}

TEST(Console, ACutCharacterDoesNotReachIntoTheNextOutput) {
  Console console = Console::in_memory();
  // The first text ends in a lead byte, shown as U+FFFD at once. If it were held back, it would
  // pair with whatever came next, here the dashes of the label.
  console.text(as_bytes("\xB3\xD4\xCE"));
  console.label("----------000---------");
  console.text(as_bytes("\xCE\xD2"));
  console.text(as_bytes("\xCE"));
  console.text(as_bytes("\xD2"));  // with the byte before it this would be 我
  console.text(as_bytes("/rr"));
  EXPECT_EQ(console.captured(), std::string("吃") + kNotUnderstood + "----------000---------我" + kNotUnderstood +
                                    kNotUnderstood + "/rr");
}

TEST(Console, KeepsLabelsTextsAndNumbersInOrder) {
  Console console = Console::in_memory();
  // A label is UTF-8 already and comes out as it is given, percent signs included, while text()
  // converts from GBK. The value 4294967295 further down would come out as -1 if it passed through
  // a 32-bit int.
  console.label("-----------分词文件（str1）---%s%d---");
  console.text(as_bytes("\xCE\xD2/rr"));
  console.number(0);
  console.label(",");
  console.number(-12);
  console.label(",");
  console.number(4294967295);
  console.label("\n");
  console.flush();
  EXPECT_EQ(console.captured(), "-----------分词文件（str1）---%s%d---我/rr0,-12,4294967295\n");
}

// What `body` writes to standard output, caught in a file.
std::string standard_output_of(const std::function<void()>& body) {
  test_support::TempDir dir;
  const auto path = dir / "stdout";
  // Whatever stdio still holds must go out before the switch, or earlier output of the test
  // program would land in the file.
  std::fflush(stdout);
  // The duplicate keeps the real standard output open while descriptor 1 points to the file, and
  // is what the stream is restored from.
  const int saved = ::dup(STDOUT_FILENO);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (saved < 0 || fd < 0) return "cannot redirect standard output";
  ::dup2(fd, STDOUT_FILENO);
  ::close(fd);
  // A console made in the body also ends in it, so what it still holds goes out while descriptor 1
  // is the file.
  body();
  // Output left in stdio's buffer by the body has to reach the file before descriptor 1 is
  // switched back.
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return test_support::read_file(path).value_or("");
}

TEST(Console, WritesEverythingToStandardOutput) {
  std::string gbk_text;
  std::string utf8_text;
  // 3000 characters make 6000 bytes of GBK and 9000 bytes of UTF-8.
  for (int i = 0; i < 3000; ++i) {  // more than the console holds back at once
    gbk_text += "\xCE\xD2";
    utf8_text += "我";
  }
  std::string held;
  const std::string out = standard_output_of([&] {
    Console console = Console::to_stdout();
    console.label("☆标签☆");
    console.text(as_bytes(gbk_text));
    console.number(7);
    console.text(as_bytes("\xCE"));
    // Read inside the body because the console no longer exists after it; the comparison waits
    // until standard output is restored.
    held = console.captured();
  });
  EXPECT_EQ(out, "☆标签☆" + utf8_text + "7" + kNotUnderstood) << "all of it, once the console is gone";
  EXPECT_EQ(held, "") << "a console on standard output keeps nothing";
}

// How many bytes standard output, a regular file, holds now.
long long bytes_on_standard_output() {
  struct stat st {};
  return ::fstat(STDOUT_FILENO, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The console hands on what it holds once it holds 4 KiB, before it is
// finished, and holds less back until then.
TEST(Console, HandsOnWhatItHoldsAtFourKibibytes) {
  struct Case {
    const char* what;
    std::function<void(Console&)> write;
    long long handed_on;  // what reached standard output while the console lived
    std::string whole;    // what it holds once the console is gone
  };
  const std::string a4095(4095, 'a');
  const std::string a4096(4096, 'a');
  const Case cases[] = {
      {"a label of 4,096 bytes", [&](Console& c) { c.label(a4096); }, 4096, a4096},
      {"a label of 4,095 bytes", [&](Console& c) { c.label(a4095); }, 0, a4095},
      {"a label of 4,095 bytes and a digit",
       [&](Console& c) {
         c.label(a4095);
         c.number(7);
       },
       4096, a4095 + "7"},
      {"a text of 4,096 bytes", [&](Console& c) { c.text(as_bytes(a4096)); }, 4096, a4096},
  };
  for (const Case& c : cases) {
    long long handed_on = -1;
    const std::string out = standard_output_of([&] {
      Console console = Console::to_stdout();
      c.write(console);
      handed_on = bytes_on_standard_output();
    });
    EXPECT_EQ(handed_on, c.handed_on) << c.what << ", while the console lives";
    EXPECT_EQ(out, c.whole) << c.what << ", once it is gone";
  }
}

// What `body` writes to standard error while standard output is the
// descriptor `out`, which this closes; caught in a file.
std::string standard_error_with_output_fd(int out, const std::function<void()>& body) {
  test_support::TempDir dir;
  const auto path = dir / "stderr";
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = ::dup(STDOUT_FILENO);
  const int saved_err = ::dup(STDERR_FILENO);
  const int err = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (saved_out < 0 || saved_err < 0 || out < 0 || err < 0) {
    if (out >= 0) ::close(out);
    return "cannot redirect the standard streams";
  }
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  body();
  std::fflush(stderr);
  ::dup2(saved_out, STDOUT_FILENO);
  ::dup2(saved_err, STDERR_FILENO);
  ::close(saved_out);
  ::close(saved_err);
  return test_support::read_file(path).value_or("");
}

// What `body` writes to standard error while standard output is `output`
// opened with `flags`, caught in a file.
std::string standard_error_with_output(const char* output, int flags, const std::function<void()>& body) {
  return standard_error_with_output_fd(::open(output, flags), body);
}

constexpr const char* kTraceLostOnFullDisk =
    "annotate: the console trace could not be written to standard output (No space left on device); the run goes "
    "on without it\n";

TEST(Console, AStandardOutputWithNoRoomIsSaidOnce) {
  // /dev/full is a Linux device on which a write fails with ENOSPC, which stands in for a full
  // disk.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  std::string held;
  const std::string err = standard_error_with_output("/dev/full", O_WRONLY, [&] {
    Console console = Console::to_stdout();
    for (int i = 0; i < 3; ++i) {  // three flushes, each of which fails
      console.label(std::string(5000, 'a'));
      console.flush();
    }
    // Text given after the failure must be taken quietly: no second message, and nothing kept for
    // captured() either.
    console.text(as_bytes("\xCE\xD2"));
    held = console.captured();
  });
  EXPECT_EQ(err, kTraceLostOnFullDisk);
  EXPECT_EQ(held, "");
}

TEST(Console, GivingUpIsSaidOnceWithItsReasonAndDropsTheTrace) {
  std::string written = "(not read)";
  test_support::TempDir dir;
  const auto out_path = dir / "stdout";
  // The helper opens the file without creating it, so it is made here first, empty.
  test_support::write_file(out_path, "");
  const std::string err = standard_error_with_output(out_path.c_str(), O_WRONLY, [&] {
    Console console = Console::to_stdout();
    console.label("before");
    // "before" is still held back at this point, so giving up has something to drop. The second
    // give_up, with EPIPE, must not replace or repeat the first reason.
    console.give_up(EBADF);
    console.label("after");
    console.flush();
    console.give_up(EPIPE);
  });
  written = test_support::read_file(out_path).value_or("(no file)");
  EXPECT_EQ(err,
            "annotate: the console trace could not be written to standard output (Bad file descriptor); the run "
            "goes on without it\n");
  EXPECT_EQ(written, "") << "nothing held back is written after giving up";
}

// A label and a text longer than the console holds at once reach standard
// output whole and in their place, after what it held before them.
TEST(Console, KeepsTheOrderAroundWhatIsLongerThanItHolds) {
  const std::string long_label(40000, 'b');
  std::string gbk_text;
  std::string utf8_text;
  for (int i = 0; i < 9000; ++i) {
    gbk_text += "\xCE\xD2";
    utf8_text += "我";
  }
  const auto write = [&](Console& console) {
    console.label("a");
    console.label(long_label);
    console.number(1);
    console.text(as_bytes(gbk_text));
    console.label("c");
  };
  const std::string expected = "a" + long_label + "1" + utf8_text + "c";
  const std::string out = standard_output_of([&] {
    Console console = Console::to_stdout();
    write(console);
  });
  EXPECT_EQ(out, expected) << "on standard output";
  Console memory = Console::in_memory();
  write(memory);
  EXPECT_EQ(memory.captured(), expected) << "in memory";
}

// What write_standard_output gives, and what reaches standard output, when
// it is `output` opened with `flags`.
struct WriteCase {
  const char* what;
  const char* output;  // a path; none: a file of the test's own
  int flags;
  int error;
  bool written;  // whether every byte reached the file
};

class WriteStandardOutputTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteStandardOutputTest, WritesEveryByteOrSaysWhyNot) {
  const WriteCase& c = GetParam();
  if (c.output != nullptr && ::access(c.output, W_OK) != 0) GTEST_SKIP() << "no " << c.output << " here";
  test_support::TempDir dir;
  const auto path = dir / "stdout";
  test_support::write_file(path, "");
  const std::string bytes(100000, 'a');  // more than a pipe or a first write may take
  // -1 is neither success nor an error expected here, so the test fails if the streams could not
  // be switched and the body never ran.
  int error = -1;
  standard_error_with_output(c.output != nullptr ? c.output : path.c_str(), c.flags,
                             [&] { error = write_standard_output(bytes); });
  EXPECT_EQ(error, c.error);
  // read_file gives an optional, so a missing file differs from an empty one. In the /dev/full
  // case this file is not the output at all and simply stays empty.
  EXPECT_EQ(test_support::read_file(path), c.written ? bytes : "");
}

// The rows cover success, given as 0, a device that refuses the bytes, and a descriptor without
// write access, where write fails with EBADF.
const WriteCase kWrites[] = {
    {"a file", nullptr, O_WRONLY, 0, true},
    {"a disk with no room", "/dev/full", O_WRONLY, ENOSPC, false},
    {"a stream open only for reading", nullptr, O_RDONLY, EBADF, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, WriteStandardOutputTest, ::testing::ValuesIn(kWrites));

// What reached standard output and standard error.
struct Written {
  std::string out;
  std::string err;
};

// What `body` writes while standard output is a pipe of one page (4 KiB)
// whose write end does not block and whose reader is slow: it reads a little
// at a time on a thread of its own and rests after each read, so that a
// writer finds the pipe full again and again and a write takes only part of
// what it is given.
Written through_slow_pipe(const std::function<void()>& body) {
  constexpr int kPipeSize = 4096;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {"", "cannot make a pipe"};
  const int flags = ::fcntl(ends[1], F_GETFL);
  if (::fcntl(ends[1], F_SETPIPE_SZ, kPipeSize) < 0 || ::fcntl(ends[1], F_GETPIPE_SZ) != kPipeSize || flags < 0 ||
      ::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK) != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return {"", "cannot make the pipe a page that does not block"};
  }
  Written written;
  std::thread reader([&] {
    char sip[256];
    for (;;) {
      const ssize_t n = ::read(ends[0], sip, sizeof sip);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written.out.append(sip, static_cast<std::size_t>(n));
      ::usleep(2000);
    }
  });
  written.err = standard_error_with_output_fd(ends[1], body);
  reader.join();  // the last write end went with standard output
  ::close(ends[0]);
  return written;
}

TEST(Console, WritingStandardOutputWaitsForASlowPipeAndGoesOnWithTheRest) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>(i % 251));  // no two pages alike
  int error = -1;
  const Written written = through_slow_pipe([&] { error = write_standard_output(bytes); });
  EXPECT_EQ(error, 0);
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(written.out.size(), bytes.size());
  EXPECT_TRUE(written.out == bytes) << "every byte once, in order";
}

TEST(Console, TheTraceReachesASlowPipeWhole) {
  std::string expected;
  const Written written = through_slow_pipe([&] {
    Console console = Console::to_stdout();
    for (int i = 0; i < 6000; ++i) {  // about 40 KB, handed on many times
      console.text(as_bytes("\xCE\xD2"));
      console.number(i);
      expected += "我" + std::to_string(i);
    }
  });
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(written.out.size(), expected.size());
  EXPECT_TRUE(written.out == expected) << "every byte once, in order";
}

}  // namespace
}  // namespace annotate::platform
