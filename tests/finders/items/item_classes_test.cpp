// The class table and the rows of the item tables: every class with its
// number, form, item bytes, tags and runs of "$"; every one-item row named
// and placed for its item, finding its own item byte and nothing else; the
// item codes the enumeration step gives; and every registered item finder
// accounted for.
#include "finders/items/item_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "finders/items/items.h"
#include "finders/registry.h"
#include "tests/finders/items/item_reference.h"

namespace annotate {
namespace {

using item_reference::Form;
using item_reference::RefClass;

std::vector<Byte> to_vector(std::span<const Byte> bytes) { return {bytes.begin(), bytes.end()}; }

Form form_of(const ItemClass& c) { return c.form == ItemForm::direct ? Form::direct : Form::three_space; }

// The item number a one-item name carries: the digits after the class word,
// or the letter after "lower_" / "upper_" (a = 1, ..., z = 26). -1 when the
// name has neither.
int number_in_name(const std::string& name, const std::string& word) {
  const std::string head = "find_" + word;
  if (name.rfind(head, 0) != 0) return -1;
  std::size_t at = head.size();
  if (word == "lower" || word == "upper") {
    if (at + 2 >= name.size() || name[at] != '_' || name[at + 2] != '_') return -1;
    const char letter = name[at + 1];
    return letter >= 'a' && letter <= 'z' ? letter - 'a' + 1 : -1;
  }
  int n = 0;
  const std::size_t digits_from = at;
  while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) != 0) {
    n = n * 10 + (name[at] - '0');
    ++at;
  }
  if (at == digits_from || at >= name.size() || name[at] != '_') return -1;
  return n;
}

// Texts one step away from an item of byte b with this tag and run: a longer
// tag, another last letter, the tag in capitals, the gap digits 1 and 7, the
// digit 10 or 21 bytes after the item byte, one "$" fewer, and the other form.
std::vector<std::string> near_misses(const RefClass& r, Byte b, const std::string& tag, int run, int k) {
  std::string capital = tag;
  for (char& ch : capital) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  std::vector<std::string> texts = {
      item_reference::item_text(r, b, tag + "q", run, k),
      item_reference::item_text(r, b, tag.substr(0, tag.size() - 1) + "q", run, k),
      item_reference::item_text(r, b, capital, run, k),
      item_reference::item_text(r, b, tag, run, k, '1'),
      item_reference::item_text(r, b, tag, run, k, '7'),
  };
  if (run > 0) {
    texts.push_back(item_reference::item_text(r, b, tag, run, 10));
    texts.push_back(item_reference::item_text(r, b, tag, run, 21));
    texts.push_back(item_reference::item_text(r, b, tag, run - 1, k));
    texts.push_back(item_reference::item_text(r, b, tag, 0, k));
  } else {
    texts.push_back(item_reference::item_text(r, b, tag, 3, 11));
  }
  return texts;
}

// The bytes after the item byte that an item test compares, with the values
// it accepts there: "/", the tag's letters, the "$" (direct form) or the run
// of "$" (three-space form), then the digit 2 to 6 and its "$" (in the
// three-space form k bytes after the item byte).
struct TestedByte {
  std::size_t at;
  std::string accepted;
};

std::vector<TestedByte> tested_bytes(const RefClass& r, const std::string& tag, int run, int k) {
  const std::size_t item = static_cast<std::size_t>(item_reference::item_offset(r));
  std::vector<TestedByte> out;
  std::size_t at = item + 1;
  out.push_back({at++, "/"});
  for (char letter : tag) out.push_back({at++, std::string(1, letter)});
  for (int i = 0; i < std::max(run, 1); ++i) out.push_back({at++, "$"});
  const std::size_t digit = run == 0 ? at : item + static_cast<std::size_t>(k);
  out.push_back({digit, "23456"});
  out.push_back({digit + 1, "$"});
  return out;
}

// On the text of an item, every tested byte replaced by every byte value:
// the finder lists the item exactly when the value is one the test accepts.
void expect_each_tested_byte(const scan::FinderEntry& finder, const RefClass& r, const std::string& text,
                             const std::string& tag, int run, int k) {
  for (const TestedByte& tested : tested_bytes(r, tag, run, k)) {
    ASSERT_LT(tested.at, text.size()) << text;
    for (int v = 0; v < 256; ++v) {
      std::string changed = text;
      changed[tested.at] = static_cast<char>(v);
      const bool accepted = tested.accepted.find(static_cast<char>(v)) != std::string::npos;
      ASSERT_EQ(finder.count(as_bytes(changed)), accepted ? 1 : 0)
          << finder.find_name << ": byte " << v << " at " << tested.at << " of " << text;
    }
  }
}

TEST(ItemClassTable, HoldsTheEighteenClassesInBlockOrder) {
  const auto table = item_classes();
  const auto& expected = item_reference::classes();
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ItemClass& c = table[i];
    const RefClass& r = expected[i];
    SCOPED_TRACE("class " + std::to_string(r.number));
    EXPECT_EQ(c.number, r.number);
    EXPECT_EQ(form_of(c), r.form);
    EXPECT_EQ(std::string(c.word), r.word);
    EXPECT_EQ(c.two_byte, r.two_byte);
    EXPECT_EQ(to_vector(c.item_bytes), r.bytes);
    EXPECT_EQ(std::string(c.aggregate_tag), r.aggregate_tag);
    EXPECT_EQ(c.aggregate_run, r.aggregate_run);
    EXPECT_EQ(std::string(c.item_tag), r.item_tag);
    EXPECT_EQ(c.item_run, r.item_run);
    EXPECT_EQ(c.items.size(), r.bytes.size());
    EXPECT_EQ(std::string(c.aggregate.find_name), item_reference::aggregate_name(r));
    EXPECT_EQ(std::string(c.aggregate.count_name),
              item_reference::count_name(item_reference::aggregate_name(r)));
    EXPECT_EQ(&item_class(r.number), &c);
  }
  EXPECT_EQ(kStemSingleSeparatorRun, 4);
}

// Every one-item row, walked in item order: its name carries its number, it
// finds its item byte at exactly the item's offset, it finds no other byte
// there (only the stem list's entries 3 and 10 share one, 0xFB), no other
// value of any byte its test compares, nor a near miss of its own item, and
// its count twin agrees.
TEST(ItemRows, EveryOneItemRowFindsItsOwnItemByteAndNoOther) {
  for (const ItemClass& c : item_classes()) {
    const RefClass& r = item_reference::ref_class(c.number);
    const int offset = item_reference::item_offset(r);
    ASSERT_EQ(c.items.size(), r.bytes.size()) << "class " << r.number;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      const scan::FinderEntry& row = c.items[i];
      const std::string name = row.find_name;
      SCOPED_TRACE(name);
      EXPECT_EQ(number_in_name(name, r.word), n);
      EXPECT_EQ(name, item_reference::item_name(r, n));
      ASSERT_NE(row.count, nullptr);
      EXPECT_EQ(std::string(row.count_name), item_reference::count_name(name));

      // Vary the gap digit (2 to 6) and, in the three-space form, the window
      // offset (11 to 20) over the rows.
      const char digit = static_cast<char>('2' + n % 5);
      const int k = 11 + n % 10;
      for (int b = 0; b < 256; ++b) {
        const std::string text =
            item_reference::item_text(r, static_cast<Byte>(b), r.item_tag, r.item_run, k, digit);
        const bool own = static_cast<Byte>(b) == r.bytes[i];
        const Positions expected = own ? Positions{offset} : Positions{};
        ASSERT_EQ(row.find(as_bytes(text)), expected) << "byte " << b;
        ASSERT_EQ(row.count(as_bytes(text)), own ? 1 : 0) << "byte " << b;
      }
      expect_each_tested_byte(row, r,
                              item_reference::item_text(r, r.bytes[i], r.item_tag, r.item_run, k, digit),
                              r.item_tag, r.item_run, k);
      for (const std::string& text : near_misses(r, r.bytes[i], r.item_tag, r.item_run, k)) {
        EXPECT_EQ(row.find(as_bytes(text)), Positions{}) << text;
        EXPECT_EQ(row.count(as_bytes(text)), 0) << text;
      }
    }
  }
}

// The stem list's repeated byte, written out: entries 3 and 10 both take 0xFB.
TEST(ItemRows, StemEntriesThreeAndTenTakeTheSameByte) {
  for (int number : {30, 40}) {
    const ItemClass& c = item_class(number);
    const RefClass& r = item_reference::ref_class(number);
    const std::string text = item_reference::item_text(r, 0xFB, r.item_tag, r.item_run);
    EXPECT_EQ(c.items[2].find(as_bytes(text)), Positions{1}) << c.items[2].find_name;
    EXPECT_EQ(c.items[9].find(as_bytes(text)), Positions{1}) << c.items[9].find_name;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      if (i != 2 && i != 9) {
        EXPECT_EQ(c.items[i].count(as_bytes(text)), 0) << c.items[i].find_name;
      }
    }
  }
}

// Every aggregate takes every byte of its class's item set, with its own tag
// and run of "$", and no byte outside the set; any other value of a byte its
// test compares, or a near miss, is no item.
TEST(ItemRows, EveryAggregateTakesExactlyItsItemSet) {
  for (const ItemClass& c : item_classes()) {
    const RefClass& r = item_reference::ref_class(c.number);
    SCOPED_TRACE(c.aggregate.find_name);
    const int offset = item_reference::item_offset(r);
    for (int b = 0; b < 256; ++b) {
      const std::string text =
          item_reference::item_text(r, static_cast<Byte>(b), r.aggregate_tag, r.aggregate_run, 11 + b % 10,
                                    static_cast<char>('2' + b % 5));
      const bool in_set = item_reference::in_set(r.bytes, static_cast<Byte>(b));
      ASSERT_EQ(c.aggregate.find(as_bytes(text)), in_set ? Positions{offset} : Positions{}) << "byte " << b;
      ASSERT_EQ(c.aggregate.count(as_bytes(text)), in_set ? 1 : 0) << "byte " << b;
    }
    for (Byte b : r.bytes) {
      const int k = 11 + b % 10;
      expect_each_tested_byte(c.aggregate, r,
                              item_reference::item_text(r, b, r.aggregate_tag, r.aggregate_run, k),
                              r.aggregate_tag, r.aggregate_run, k);
      for (const std::string& text : near_misses(r, b, r.aggregate_tag, r.aggregate_run, k)) {
        EXPECT_EQ(c.aggregate.find(as_bytes(text)), Positions{}) << text;
        EXPECT_EQ(c.aggregate.count(as_bytes(text)), 0) << text;
      }
    }
  }
}

// The code an item receives is class x 100 + its number, the number being its
// row's place in the table: spot values from the item tables.
TEST(ItemRows, ItemCodesOfTheEnumerationStep) {
  const struct {
    int number;
    const char* find_name;
    int code;
  } kCodes[] = {
      {11, "find_circled1_m_mark2to6", 1101},         {11, "find_circled10_m_mark2to6", 1110},
      {12, "find_numdot10_m_mark2to6", 1210},         {12, "find_numdot20_m_mark2to6", 1220},
      {13, "find_paren20_m_mark2to6", 1320},          {14, "find_parencn10_m_mark2to6", 1410},
      {15, "find_roman12_m_mark2to6", 1512},          {16, "find_smallroman7_m_mark2to6", 1607},
      {30, "find_stem3_rz_mark2to6", 3003},           {30, "find_stem14_rz_mark2to6", 3014},
      {51, "find_lower_z_x_mark2to6", 5126},          {52, "find_upper_k_x_mark2to6", 5211},
      {21, "find_circled1_m_dollar3_mark2to6", 2101}, {22, "find_numdot20_m_dollar3_mark2to6", 2220},
      {23, "find_paren5_m_dollar3_mark2to6", 2305},   {24, "find_parencn1_m_dollar3_mark2to6", 2401},
      {25, "find_roman12_m_dollar3_mark2to6", 2512},  {26, "find_smallroman10_m_dollar3_mark2to6", 2610},
      {40, "find_stem1_r_dollar4_mark2to6", 4001},    {40, "find_stem10_r_dollar4_mark2to6", 4010},
      {61, "find_lower_a_x_dollar3_mark2to6", 6101},  {61, "find_lower_z_x_dollar3_mark2to6", 6126},
      {62, "find_upper_a_x_dollar3_mark2to6", 6201},  {62, "find_upper_k_x_dollar3_mark2to6", 6211},
      {62, "find_upper_z_x_dollar3_mark2to6", 6226},
  };
  for (const auto& spot : kCodes) {
    const ItemClass& c = item_class(spot.number);
    const auto row = std::find_if(c.items.begin(), c.items.end(), [&](const scan::FinderEntry& e) {
      return std::string(e.find_name) == spot.find_name;
    });
    ASSERT_NE(row, c.items.end()) << spot.find_name;
    EXPECT_EQ(c.item_code(static_cast<int>(row - c.items.begin()) + 1), spot.code) << spot.find_name;
  }
  EXPECT_EQ(item_class(11).total(), 1180);
  EXPECT_EQ(item_class(30).total(), 3080);
  EXPECT_EQ(item_class(40).total(), 4080);
  EXPECT_EQ(item_class(62).total(), 6280);
}

TEST(ItemRows, OnlyAggregatesAreNamedAny) {
  for (const ItemClass& c : item_classes()) {
    EXPECT_EQ(std::string(c.aggregate.find_name).rfind("find_any_", 0), 0u) << c.aggregate.find_name;
    EXPECT_EQ(std::string(c.aggregate.count_name).rfind("count_any_", 0), 0u) << c.aggregate.count_name;
    for (const scan::FinderEntry& row : c.items) {
      EXPECT_NE(std::string(row.find_name).rfind("find_any_", 0), 0u) << row.find_name;
      EXPECT_NE(std::string(row.count_name).rfind("count_any_", 0), 0u) << row.count_name;
    }
  }
}

// The registered item finders are the eighteen aggregates, the 296 one-item
// pairs and the four lists, each once, and all of them are in the registry.
TEST(ItemRows, EveryRegisteredItemFinderIsAnAggregateAnItemOrAList) {
  std::set<std::string> known;
  for (const RefClass& r : item_reference::classes()) {
    known.insert(item_reference::aggregate_name(r));
    for (int n = 1; n <= static_cast<int>(r.bytes.size()); ++n) known.insert(item_reference::item_name(r, n));
  }
  for (const std::string& name : item_reference::list_names()) known.insert(name);
  ASSERT_EQ(known.size(), 18u + 296u + 4u);

  std::set<std::string> registered;
  for (const scan::FinderEntry& e : all_finders()) registered.insert(e.find_name);

  std::set<std::string> items;
  for (const scan::FinderEntry& e : item_finders()) {
    const std::string name = e.find_name;
    EXPECT_TRUE(known.count(name) == 1) << name << " is no aggregate, item or list";
    EXPECT_TRUE(items.insert(name).second) << name << " is listed twice";
    EXPECT_TRUE(registered.count(name) == 1) << name << " is not registered";
    ASSERT_NE(e.count_name, nullptr) << name;
    EXPECT_EQ(std::string(e.count_name), item_reference::count_name(name));
  }
  EXPECT_EQ(items, known);
}

}  // namespace
}  // namespace annotate
