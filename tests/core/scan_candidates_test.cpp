// The engine's shortcuts against plain code: the offsets where a test's anchor
// byte stands are found eight bytes at a time for a dense byte and by memchr
// for a rarer one, and an offset is first tried on the bytes every
// alternative fixes among its first eight. Patterns with dense and sparse anchors, with
// none, with windows and with heads longer than a word are held against the
// reference matcher on random texts that often end inside a match; the one
// pass of a row set over the same patterns too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/scan.h"
#include "tests/support/fragment_texts.h"
#include "tests/support/reference_matcher.h"

namespace annotate {
namespace {

using test_support::printable;
using test_support::read_reference_pattern;
using test_support::reference_find;
using test_support::ReferencePattern;

// A compiled pattern beside its texts as written, for the reference matcher.
struct Case {
  scan::PatternView compiled;
  int shift;
  std::vector<std::string_view> texts;
};

constexpr auto kSlash = scan::compile(0, "/");
constexpr auto kDollar = scan::compile(0, "$");
constexpr auto kMark = scan::compile(0, "$[2-7]$");
constexpr auto kSlashWj = scan::compile(1, "/wj");
constexpr auto kItem = scan::compile(0, "[\xC5-\xD8]/m$[2-6]$");
constexpr auto kThreeSpace = scan::compile(0, "A/x$$$<11-20>[2-6]$");
constexpr auto kBrackets = scan::compile(0, "wfy", "wfz", "wiz");
constexpr auto kNoAnchor = scan::compile(0, "[ab]x", "[cd]");
constexpr auto kEightBytes = scan::compile(7, "/@@@@@@n");
constexpr auto kNineBytes = scan::compile(8, "/@@@@@@@n");
constexpr auto kSparse = scan::compile(0, "q");
constexpr auto kDenseWindow = scan::compile(1, "$$<2-4>[0-9]");
constexpr auto kDenseLater = scan::compile(1, "[ab]/");

std::vector<Case> cases() {
  return {
      {kSlash.view(), 0, {"/"}},
      {kDollar.view(), 0, {"$"}},
      {kMark.view(), 0, {"$[2-7]$"}},
      {kSlashWj.view(), 1, {"/wj"}},
      {kItem.view(), 0, {"[\xC5-\xD8]/m$[2-6]$"}},
      {kThreeSpace.view(), 0, {"A/x$$$<11-20>[2-6]$"}},
      {kBrackets.view(), 0, {"wfy", "wfz", "wiz"}},
      {kNoAnchor.view(), 0, {"[ab]x", "[cd]"}},
      {kEightBytes.view(), 7, {"/@@@@@@n"}},
      {kNineBytes.view(), 8, {"/@@@@@@@n"}},
      {kSparse.view(), 0, {"q"}},
      {kDenseWindow.view(), 1, {"$$<2-4>[0-9]"}},
      {kDenseLater.view(), 1, {"[ab]/"}},
  };
}

ReferencePattern reference_of(const Case& c) { return read_reference_pattern(c.shift, c.texts); }

// By hand: which anchors are dense.
static_assert(kSlash.anchor_dense && kMark.anchor_dense && kDenseWindow.anchor_dense);
static_assert(kDenseLater.anchor_dense && kDenseLater.anchor_offset == 1);
static_assert(!kSparse.anchor_dense && !kItem.anchor_dense && !kSlashWj.anchor_dense && !kBrackets.anchor_dense);
static_assert(kNoAnchor.anchor_byte < 0);

// By hand: the bytes each pattern fixes in its first eight, and whether they
// are its whole test.
static_assert(kSlash.fixed_key == '/' && kSlash.fixed_mask == 0xFF && kSlash.fixed_decides);
static_assert(kMark.fixed_key == ('$' | '$' << 16) && kMark.fixed_mask == 0xFF00FF && !kMark.fixed_decides);
static_assert(kSlashWj.fixed_key == ('/' | 'w' << 8 | 'j' << 16) && kSlashWj.fixed_mask == 0xFFFFFF &&
              kSlashWj.fixed_decides);
static_assert(kBrackets.fixed_key == 'w' && kBrackets.fixed_mask == 0xFF && !kBrackets.fixed_decides);
static_assert(kThreeSpace.fixed_mask == 0xFFFFFFFFFFFFull && !kThreeSpace.fixed_decides);
static_assert(kNoAnchor.fixed_mask == 0 && !kNoAnchor.fixed_decides);
static_assert(kEightBytes.fixed_mask == ~std::uint64_t{0} && kEightBytes.fixed_decides);
static_assert(kNineBytes.fixed_mask == ~std::uint64_t{0} && !kNineBytes.fixed_decides);

// A text of `length` bytes drawn from `alphabet`, copied into a block of its
// own size: a read past its end is a fault the sanitizer build reports.
Text random_text(std::string_view alphabet, std::size_t length, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  Text text(length);
  for (Byte& b : text) b = static_cast<Byte>(alphabet[pick(rng)]);
  return text;
}

std::string as_string(TextView text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

void expect_agrees(const std::vector<Case>& all, const std::vector<ReferencePattern>& refs, TextView text) {
  std::vector<scan::PatternView> rows;
  for (const Case& c : all) rows.push_back(c.compiled);
  const std::vector<Positions> one_pass = scan::RowSet(rows).find_all(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Positions expected = reference_find(refs[i], text);
    ASSERT_EQ(scan::find_all(all[i].compiled, text), expected)
        << all[i].texts[0] << " on " << printable(as_string(text));
    ASSERT_EQ(scan::count_all(all[i].compiled, text), static_cast<int>(expected.size())) << all[i].texts[0];
    ASSERT_EQ(one_pass[i], expected) << "row " << i << " on " << printable(as_string(text));
  }
}

TEST(ScanCandidates, AgreeWithTheReferenceOnDenseAndSparseTexts) {
  const std::vector<Case> all = cases();
  std::vector<ReferencePattern> refs;
  for (const Case& c : all) refs.push_back(reference_of(c));
  // Dense: "/", "$" and "@" stand every few bytes; sparse: long runs of one
  // byte with the pattern bytes among them now and then.
  const std::string_view alphabets[] = {
      "/$@wfyzijn23A/x$$$ab09",
      "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@/n",
      "\xC5\xD8\xC4/m$26$$$$$",
      "abcdxq@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@",
  };
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> length(0, 90);
  for (const std::string_view alphabet : alphabets) {
    for (int round = 0; round < 400; ++round) expect_agrees(all, refs, random_text(alphabet, length(rng), rng));
  }
  // Fragment texts favour each pattern in turn: its matches, cut short at the
  // text's end or spoiled by one byte.
  std::vector<const ReferencePattern*> others;
  for (const ReferencePattern& r : refs) others.push_back(&r);
  test_support::FragmentTexts fragments(5);
  for (const ReferencePattern& favoured : refs) {
    for (int round = 0; round < 300; ++round) {
      const std::string s = fragments.text(favoured, others, 120);
      expect_agrees(all, refs, Text(s.begin(), s.end()));
    }
  }
}

TEST(ScanCandidates, HandWorkedEdges) {
  struct Edge {
    const char* what;
    scan::PatternView pattern;
    std::string text;
    Positions expected;
  };
  const Edge edges[] = {
      {"the anchor on the last byte", kSlash.view(), "@@@@@@@@@/", {9}},
      {"anchors on both sides of a word's end", kSlash.view(), "@@@@@@@//@@@@@@/", {7, 8, 15}},
      {"every byte the anchor", kDollar.view(), "$$$$$$$$$$", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a marker cut at the end", kMark.view(), "@@@@@@@@$2$$3", {8}},
      {"a long gap, then dense anchors", kSlashWj.view(), std::string(40, '@') + "/wj/wj/w", {41, 44}},
      {"eight fixed bytes, the last one missing", kEightBytes.view(), "@@/@@@@@@", {}},
      {"eight fixed bytes at the very end", kEightBytes.view(), "@@/@@@@@@n", {9}},
      {"nine bytes, a word and one more", kNineBytes.view(), "/@@@@@@@n/@@@@@@@", {8}},
      {"a window reaching past the end", kThreeSpace.view(), "A/x$$$@@@@@@@@@@@@@@3", {}},
      {"a window at its farthest", kThreeSpace.view(), "A/x$$$@@@@@@@@@@@@@@4$", {0}},
      {"the first of several alternatives fails", kBrackets.view(), "wfxwfzwiywiz", {3, 9}},
      {"a sparse byte far from the start", kSparse.view(), std::string(100, 'a') + "q", {100}},
      {"no anchor: a one-byte alternative at the end", kNoAnchor.view(), "axbc", {0, 3}},
      {"a dense anchor after the first byte", kDenseLater.view(), "/a/b/c/a", {2, 4}},
      {"a dense anchor with a window, cut at the end", kDenseWindow.view(), "$$@@7$$@@9$$@", {1, 6}},
  };
  for (const Edge& e : edges) {
    const Text text(e.text.begin(), e.text.end());
    EXPECT_EQ(scan::find_all(e.pattern, text), e.expected) << e.what;
  }
}

// The eight-byte helpers against byte-by-byte code.
TEST(ScanCandidates, WordHelpersAgreeWithPlainLoops) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> few(0, 3);
  for (int round = 0; round < 2000; ++round) {
    // Few distinct bytes, so that equal bytes are common.
    const Byte wanted = static_cast<Byte>(byte(rng));
    std::array<Byte, 8> bytes{};
    for (Byte& b : bytes) b = few(rng) == 0 ? wanted : static_cast<Byte>(byte(rng));
    std::uint64_t expected_equal = 0;
    std::uint64_t expected_word = 0;
    for (int i = 0; i < 8; ++i) {
      if (bytes[i] == wanted) expected_equal |= std::uint64_t{0x80} << (8 * i);
      expected_word |= std::uint64_t{bytes[i]} << (8 * i);
    }
    ASSERT_EQ(scan::detail::load_word(bytes.data()), expected_word);
    ASSERT_EQ(scan::detail::bytes_equal(expected_word, wanted), expected_equal) << round;
    const int len = few(rng) * 2 + 1;  // 1, 3, 5 or 7 bytes: a word cut short
    const int j = len / 2;
    std::uint64_t expected_cut = 0;
    for (int i = j; i < len; ++i) expected_cut |= std::uint64_t{bytes[i]} << (8 * (i - j));
    ASSERT_EQ(scan::detail::word_at(bytes.data(), len, j), expected_cut);
  }
}

}  // namespace
}  // namespace annotate
