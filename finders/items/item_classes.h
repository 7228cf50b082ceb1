// The eighteen enumeration item classes: what an item of each looks like, and
// the finder pairs that find it.
//
// An item is a list-numbering symbol tagged m, r, rz or x that stands at the
// start of a line. A two-byte item (①, ⒈, ⑴, ㈠, Ⅰ, ⅰ, the stem list) is known
// by its GBK trail byte alone; a letter item by the letter. Each class holds
// its items in one of two forms:
//   direct       the item, "/", its tag and at once a gap marker "$2$" to "$6$"
//   three-space  the item, "/", its tag, a run of "$", then a digit "2" to "6"
//                followed by "$" 11 to 20 bytes after the item byte
// Item n of class X (from 1, in the order of `item_bytes`) has the item code
// X x 100 + n; the class total of X is X x 100 + 80.
#pragma once

#include <span>
#include <string_view>

#include "core/scan.h"
#include "core/text.h"

namespace annotate {

enum class ItemForm { direct, three_space };

// The run of "$" after the tag that the one-item pairs of the three-space stem
// list (class 40) want. Every other three-space pair wants three, as does the
// class's own aggregate; a normalised text never holds four "$" in a row, so
// class 40 finds its items with its aggregate but never one by one.
inline constexpr int kStemSingleSeparatorRun = 4;

struct ItemClass {
  int number;             // 11 to 16, 21 to 26, 30, 40, 51, 52, 61, 62
  ItemForm form;
  std::string_view word;  // the class word of the finder names: circled, numdot, ...
  bool two_byte;          // tested at a trail byte (else at a letter)
  // The tested byte of every item, in item order.
  std::span<const Byte> item_bytes;
  // Tag and run of "$" after it (0 in the direct form) that the aggregate and
  // the one-item pairs want; they differ only for the stem list.
  std::string_view aggregate_tag;
  int aggregate_run;
  std::string_view item_tag;
  int item_run;
  // The class aggregate and the one-item pairs, in item order.
  scan::FinderEntry aggregate;
  std::span<const scan::FinderEntry> items;

  constexpr int item_code(int n) const { return number * 100 + n; }
  constexpr int total() const { return number * 100 + 80; }
};

// The classes in the order of the enumeration step's blocks: the direct
// forms 11, 12, 13, 14, 15, 16, 30, 51, 52, then the three-space forms 21,
// 22, 23, 24, 25, 26, 40, 61, 62.
std::span<const ItemClass> item_classes();

// The class of that number; every number above is one.
const ItemClass& item_class(int number);

}  // namespace annotate
