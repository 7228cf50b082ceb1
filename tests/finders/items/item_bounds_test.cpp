// No item finder reads past its text. A view that stops early hides the bytes
// after it, even when they would complete an item; and every item, put at the
// very end of a heap block of exactly its length and cut at every length, is
// found only whole (under AddressSanitizer any read past the block is
// reported).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/items/item_classes.h"
#include "finders/items/items.h"
#include "tests/finders/items/item_reference.h"

namespace annotate {
namespace {

// The first `length` bytes of text in a heap block of exactly that size.
std::vector<Byte> exact_block(const std::string& text, std::size_t length) {
  std::vector<Byte> block(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  return block;
}

struct Probe {
  scan::FinderEntry finder;
  std::string text;  // the finder lists `at` here and nothing else
  int at;
};

// For every pair of every item class: its item at the end of a text, the
// three-space window's digit and "$" being the text's last two bytes at
// K = 11 and at K = 20; and the four lists with what they list at the end.
std::vector<Probe> probes() {
  std::vector<Probe> out;
  for (const ItemClass& c : item_classes()) {
    const item_reference::RefClass& r = item_reference::ref_class(c.number);
    const int at = item_reference::item_offset(r);
    for (int k : {11, 20}) {
      out.push_back({c.aggregate,
                     item_reference::item_text(r, r.bytes.back(), r.aggregate_tag, r.aggregate_run, k), at});
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        out.push_back({c.items[i], item_reference::item_text(r, r.bytes[i], r.item_tag, r.item_run, k), at});
      }
      if (r.form == item_reference::Form::direct) break;  // no window to place
    }
  }
  const struct {
    const char* find_name;
    const char* text;
    int at;
  } kLists[] = {
      {"find_mark2to7_for_items", "n$7$", 1},         {"find_end_punct_dollar3", "\xA1\xA3/wj$$$", 3},
      {"find_end_punct_dollar3", "?/ww$$$", 2},       {"find_colon_wm_mark2to7", ":/wm$7$", 1},
      {"find_colon_wm_dollar3", "\xA3\xBA/wm$$$", 2},
  };
  for (const auto& list : kLists) {
    for (const scan::FinderEntry& e : enumeration_lists_finders()) {
      if (std::string(e.find_name) == list.find_name) out.push_back({e, list.text, list.at});
    }
  }
  // Each pair of the direct form once, each of the three-space form twice.
  EXPECT_EQ(out.size(), (9u + 148u) + 2u * (9u + 148u) + 5u);
  return out;
}

TEST(ItemBounds, AViewThatStopsEarlyHidesTheBytesAfterIt) {
  const Text buffer = to_text("A/x$$$\xBC\xD7/n$3$");
  const TextView whole(buffer);
  EXPECT_EQ(find_upper_a_x_dollar3_mark2to6(whole), Positions{0});
  EXPECT_EQ(find_any_upper_x_dollar3_mark2to6(whole), Positions{0});
  for (std::size_t cut : {std::size_t{1}, std::size_t{2}}) {
    const TextView early = whole.first(buffer.size() - cut);
    EXPECT_EQ(find_upper_a_x_dollar3_mark2to6(early), Positions{}) << "cut " << cut;
    EXPECT_EQ(count_upper_a_x_dollar3_mark2to6(early), 0) << "cut " << cut;
    EXPECT_EQ(find_any_upper_x_dollar3_mark2to6(early), Positions{}) << "cut " << cut;
  }
  for (const Probe& p : probes()) {
    const Text text = to_text(p.text);
    ASSERT_EQ(p.finder.find(TextView(text)), Positions{p.at}) << p.finder.find_name << " on " << p.text;
    for (std::size_t cut : {std::size_t{1}, std::size_t{2}}) {
      const TextView early = TextView(text).first(text.size() - cut);
      EXPECT_EQ(p.finder.find(early), Positions{})
          << p.finder.find_name << " cut " << cut << " on " << p.text;
      EXPECT_EQ(p.finder.count(early), 0) << p.finder.find_name << " cut " << cut << " on " << p.text;
    }
  }
}

TEST(ItemBounds, AnItemAtTheEndOfAnExactBlockIsFoundOnlyWhole) {
  for (const Probe& p : probes()) {
    for (std::size_t length = 0; length <= p.text.size(); ++length) {
      const std::vector<Byte> block = exact_block(p.text, length);
      ASSERT_EQ(block.capacity(), block.size());
      const bool whole = length == p.text.size();
      EXPECT_EQ(p.finder.find(TextView(block)), whole ? Positions{p.at} : Positions{})
          << p.finder.find_name << " on the first " << length << " bytes of " << p.text;
      EXPECT_EQ(p.finder.count(TextView(block)), whole ? 1 : 0)
          << p.finder.find_name << " on the first " << length << " bytes of " << p.text;
    }
  }
}

}  // namespace
}  // namespace annotate
