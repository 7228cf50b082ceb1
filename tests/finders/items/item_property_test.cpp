// The item finders on random texts that look like a normalised working
// string: tokens of items (two-byte ones after 0xA2 or another lead byte,
// letters), words and marks with tags, separated by "$", "$$", "$$$" and gap
// markers "$1$" to "$7$" (and, for the three-space stem list, "$$$$").
//
// Within a class the aggregate's list is the merge of its one-item lists (the
// stem list aside), no two aggregates share an offset, and every finder lists
// exactly what a plain byte-by-byte matcher (tests/finders/items/
// item_reference.h) finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "finders/items/item_classes.h"
#include "finders/items/items.h"
#include "tests/finders/items/item_reference.h"
#include "tests/support/gbk.h"

namespace annotate {
namespace {

class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : rng_(seed) {}

  // One to ten tokens, each a word, "/", a tag and a separator; now and then
  // a token without its tag, or a text that ends without its last separator.
  std::string next(bool with_four_dollars) {
    std::string s;
    const int tokens = 1 + pick(10);
    for (int i = 0; i < tokens; ++i) {
      const Kind kind = kKindDraws[static_cast<std::size_t>(pick(static_cast<int>(std::size(kKindDraws))))];
      s += word(kind);
      if (pick(10) != 0) s += '/' + tag(kind);
      if (i + 1 < tokens || pick(3) != 0) s += separator(with_four_dollars);
    }
    return s;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string one_of(const std::vector<std::string>& choices) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
  }

  enum class Kind { two_byte, letter, plain, mark };
  // Two-byte items come four times as often as words or marks, letters twice.
  static constexpr Kind kKindDraws[] = {Kind::two_byte, Kind::two_byte, Kind::two_byte, Kind::two_byte,
                                        Kind::letter,   Kind::letter,   Kind::plain,    Kind::mark};

  std::string word(Kind kind) {
    switch (kind) {
      case Kind::two_byte: {
        // A two-byte character: half the time after an item's lead byte 0xA2,
        // else after the lead byte of a numeral or a mark; the trail byte
        // anywhere in the rows the item classes use.
        std::string w = pick(2) == 0 ? std::string("\xA2") : one_of(kLeads);
        w += static_cast<char>(0xA0 + pick(0x5E));
        return w;
      }
      case Kind::letter: {
        const char first = pick(2) == 0 ? 'A' : 'a';
        std::string w(1, static_cast<char>(first + pick(26)));
        if (pick(4) == 0) w.insert(w.begin(), static_cast<char>('a' + pick(26)));
        return w;
      }
      case Kind::plain:
        return one_of(words());
      case Kind::mark:
        return one_of(kMarks);
    }
    return {};
  }

  // Mostly a tag that the kind of word takes as an item or a mark, else any.
  std::string tag(Kind kind) {
    if (pick(4) == 0) return one_of(kTags);
    switch (kind) {
      case Kind::two_byte:
        return one_of(kItemTags);
      case Kind::letter:
        return "x";
      case Kind::mark:
        return one_of(kMarkTags);
      case Kind::plain:
        break;
    }
    return one_of(kTags);
  }

  std::string separator(bool with_four_dollars) {
    if (with_four_dollars && pick(3) == 0) return "$$$$";
    return one_of(kSeparators);
  }

  static const std::vector<std::string>& words() {
    static const std::vector<std::string> w = {test_support::gbk("好"), test_support::gbk("项目"),
                                               test_support::gbk("张"), test_support::gbk("学习"), "ok"};
    return w;
  }

  inline static const std::vector<std::string> kLeads = {"\xB0", "\xD2", "\xBE", "\xC7", "\xA3",
                                                         "\xA1", "\xBC", "\xB1", "\xCE", "\x81"};
  inline static const std::vector<std::string> kMarks = {
      "?", ".", "!", ":", "\xA3\xBF", "\xA1\xA3", "\xA3\xA1", "\xA3\xBA", "\xA3\xAE"};
  inline static const std::vector<std::string> kItemTags = {"m", "m", "m", "r", "r", "rz"};
  inline static const std::vector<std::string> kMarkTags = {"ww", "wj", "wt", "wm"};
  inline static const std::vector<std::string> kTags = {"m",  "m",  "m",    "m",  "r",   "r",  "rz", "rz",
                                                        "x",  "x",  "x",    "n",  "nr2", "wm", "ww", "wj",
                                                        "wt", "mq", "ude2", "xx", "rr",  "M",  "X",  "a"};
  inline static const std::vector<std::string> kSeparators = {"$",   "$$",  "$$$", "$$$", "$$$", "$1$",
                                                              "$2$", "$3$", "$4$", "$5$", "$6$", "$7$"};

  std::mt19937 rng_;
};

constexpr int kTexts = 3000;

bool shares_an_offset(const Positions& a, const Positions& b) {
  for (int p : a) {
    if (std::binary_search(b.begin(), b.end(), p)) return true;
  }
  return false;
}

TEST(ItemProperty, AggregatesAreTheMergeOfTheirItemsAndNeverOverlap) {
  TextMaker maker(20260407);
  std::map<int, int> aggregate_hits;
  std::map<int, int> item_hits;
  for (int round = 0; round < kTexts; ++round) {
    const bool four = round % 2 == 1;
    const std::string text = maker.next(four);
    const TextView t = as_bytes(text);
    Positions every_aggregate;
    for (const ItemClass& c : item_classes()) {
      const Positions aggregate = c.aggregate.find(t);
      const int aggregate_count = c.aggregate.count(t);
      ASSERT_EQ(aggregate_count, static_cast<int>(aggregate.size()))
          << c.aggregate.find_name << " on " << text;
      aggregate_hits[c.number] += aggregate_count;
      every_aggregate.insert(every_aggregate.end(), aggregate.begin(), aggregate.end());

      std::vector<Positions> lists;
      Positions merged;
      int sum = 0;
      for (const scan::FinderEntry& row : c.items) {
        lists.push_back(row.find(t));
        const int n = row.count(t);
        ASSERT_EQ(n, static_cast<int>(lists.back().size())) << row.find_name << " on " << text;
        sum += n;
        merged.insert(merged.end(), lists.back().begin(), lists.back().end());
      }
      item_hits[c.number] += sum;
      std::sort(merged.begin(), merged.end());

      if (c.number == 30 || c.number == 40) {
        // Entries 3 and 10 share their byte.
        ASSERT_EQ(lists[2], lists[9]) << c.items[2].find_name << " on " << text;
      }
      if (c.number == 30) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
          ASSERT_FALSE(shares_an_offset(lists[i], aggregate)) << c.items[i].find_name << " on " << text;
        }
      } else if (c.number == 40) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
          ASSERT_TRUE(std::includes(aggregate.begin(), aggregate.end(), lists[i].begin(), lists[i].end()))
              << c.items[i].find_name << " on " << text;
        }
      } else {
        ASSERT_EQ(aggregate, merged) << c.aggregate.find_name << " on " << text;
        ASSERT_EQ(aggregate_count, sum) << c.aggregate.find_name << " on " << text;
      }
    }
    std::sort(every_aggregate.begin(), every_aggregate.end());
    ASSERT_TRUE(std::adjacent_find(every_aggregate.begin(), every_aggregate.end()) == every_aggregate.end())
        << "two aggregates share an offset on " << text;
  }
  // The texts reach every class, and the one-item pairs of every class.
  for (const ItemClass& c : item_classes()) {
    EXPECT_GT(aggregate_hits[c.number], 0) << c.aggregate.find_name;
    EXPECT_GT(item_hits[c.number], 0) << "the one-item pairs of class " << c.number;
  }
}

TEST(ItemProperty, EveryItemFinderListsWhatAPlainMatcherFinds) {
  std::map<std::string, scan::FinderEntry> by_name;
  for (const scan::FinderEntry& e : item_finders()) by_name.emplace(e.find_name, e);

  // Each finder with the plain matcher of its own test.
  struct Check {
    scan::FinderEntry finder;
    std::string name;
    std::vector<Byte> set;
    std::string tag;
    int run;
    bool is_list;
  };
  std::vector<Check> checks;
  const auto entry = [&](const std::string& name) {
    const auto it = by_name.find(name);
    EXPECT_NE(it, by_name.end()) << name;
    return it == by_name.end() ? scan::FinderEntry{} : it->second;
  };
  for (const item_reference::RefClass& r : item_reference::classes()) {
    const std::string aggregate = item_reference::aggregate_name(r);
    checks.push_back({entry(aggregate), aggregate, r.bytes, r.aggregate_tag, r.aggregate_run, false});
    for (std::size_t i = 0; i < r.bytes.size(); ++i) {
      const std::string item = item_reference::item_name(r, static_cast<int>(i) + 1);
      checks.push_back({entry(item), item, {r.bytes[i]}, r.item_tag, r.item_run, false});
    }
  }
  for (const std::string& name : item_reference::list_names())
    checks.push_back({entry(name), name, {}, "", 0, true});
  ASSERT_EQ(checks.size(), item_finders().size());
  for (const Check& c : checks) ASSERT_NE(c.finder.find, nullptr);

  TextMaker maker(777);
  std::vector<int> hits(checks.size(), 0);
  for (int round = 0; round < kTexts; ++round) {
    const std::string text = maker.next(round % 2 == 1);
    const TextView t = as_bytes(text);
    for (std::size_t i = 0; i < checks.size(); ++i) {
      const Check& c = checks[i];
      const Positions expected = c.is_list ? item_reference::find_list(t, c.name)
                                           : item_reference::find_items(t, c.set, c.tag, c.run);
      ASSERT_EQ(c.finder.find(t), expected) << c.name << " on " << text;
      ASSERT_EQ(c.finder.count(t), static_cast<int>(expected.size())) << c.name << " on " << text;
      hits[i] += static_cast<int>(expected.size());
    }
  }
  // The texts reach every aggregate and list, and nearly every one-item pair
  // (the three-space stem list's want "$$$$" and a window, which seldom meet).
  int reached = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const bool one_item = checks[i].name.rfind("find_any_", 0) != 0 && !checks[i].is_list;
    if (!one_item) {
      EXPECT_GT(hits[i], 0) << checks[i].name;
    }
    if (hits[i] > 0) ++reached;
  }
  EXPECT_GT(reached * 10, static_cast<int>(checks.size()) * 9);
}

}  // namespace
}  // namespace annotate
