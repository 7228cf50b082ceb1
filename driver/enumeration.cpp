#include "driver/enumeration.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>

#include "core/codes.h"
#include "core/positions.h"
#include "core/scan.h"
#include "finders/items/item_classes.h"
#include "finders/items/items.h"

namespace annotate {
namespace {

// Where a gap marker stands before a line-start item: its first "$" lies 4
// bytes before a two-byte item's trail byte (the marker's three bytes, then
// the lead byte), 3 bytes before a letter.
constexpr int kTwoByteLineStart = 4;
constexpr int kLetterLineStart = 3;
// Where a colon stands before the item it introduces: after "/wm" and a gap
// marker, a two-byte item's trail byte lies 7 bytes after the colon's "/", a
// letter 6 bytes. The distance is negative: the item lies after the colon.
constexpr int kTwoByteColon = -7;
constexpr int kLetterColon = -6;

// The item of the stem list whose trail byte repeats an earlier entry's
// (entry 10 and entry 3 are both 0xFB): its code vector is left out of the
// code row, so an item with that byte carries the code of entry 3.
constexpr int kStemRepeatedItem = 10;

// One class block: the class, its line-start and colon distances, and the
// item whose code vector the code row leaves out (0: none).
struct Block {
  int class_number;
  int line_start_distance;
  int colon_distance;
  int unsummed_item;
};

// The blocks in the order they run: the direct forms, then the three-space
// forms of the same kinds of item in the same order.
constexpr Block kBlocks[] = {
    {11, kTwoByteLineStart, kTwoByteColon, 0},
    {12, kTwoByteLineStart, kTwoByteColon, 0},
    {13, kTwoByteLineStart, kTwoByteColon, 0},
    {14, kTwoByteLineStart, kTwoByteColon, 0},
    {15, kTwoByteLineStart, kTwoByteColon, 0},
    {16, kTwoByteLineStart, kTwoByteColon, 0},
    {30, kTwoByteLineStart, kTwoByteColon, kStemRepeatedItem},
    {51, kLetterLineStart, kLetterColon, 0},
    {52, kLetterLineStart, kLetterColon, 0},
    {21, kTwoByteLineStart, kTwoByteColon, 0},
    {22, kTwoByteLineStart, kTwoByteColon, 0},
    {23, kTwoByteLineStart, kTwoByteColon, 0},
    {24, kTwoByteLineStart, kTwoByteColon, 0},
    {25, kTwoByteLineStart, kTwoByteColon, 0},
    {26, kTwoByteLineStart, kTwoByteColon, 0},
    {40, kTwoByteLineStart, kTwoByteColon, kStemRepeatedItem},
    {61, kLetterLineStart, kLetterColon, 0},
    {62, kLetterLineStart, kLetterColon, 0},
};
constexpr std::size_t kBlockCount = std::size(kBlocks);
constexpr std::size_t kDirectBlocks = kBlockCount / 2;

// Block b + 9 holds the three-space form of the items of block b: the
// aggregates are taken in pairs, each kind of item direct then three-space.
constexpr bool blocks_pair_up() {
  for (std::size_t b = 0; b < kDirectBlocks; ++b) {
    if (kBlocks[b + kDirectBlocks].class_number != kBlocks[b].class_number + 10) return false;
  }
  return kBlockCount == 2 * kDirectBlocks;
}
static_assert(blocks_pair_up(), "every direct-form block needs its three-space twin nine rows on");

// A class whose aggregate finds fewer items than this has no block.
constexpr int kGate = 2;

// Items this far apart stand on one line and are no list items.
constexpr int kNeighbourDistance = 7;

// Every class total has this many digits; a code lands this many bytes after
// its position (after "/" and a one-letter tag, or after "/wm").
constexpr std::size_t kCodeDigits = 4;
constexpr std::size_t kTagReach = 3;

// A colon needs its class result's items; a coded copy needs a colon and at
// least two positions.
constexpr std::size_t kFewestSelected = 2;

// A finder pair taken over the working string: its positions variant, then
// its count variant.
struct Taken {
  Positions positions;
  int count = 0;
};

// The count variant holds the same test as the positions variant, so its
// number is the list's size: the text is scanned once.
Taken take(Positions (*find)(TextView), int (*)(TextView), TextView text) {
  Taken taken;
  taken.positions = find(text);
  taken.count = static_cast<int>(taken.positions.size());
  return taken;
}

Taken take(const scan::FinderEntry& pair, TextView text) { return take(pair.find, pair.count, text); }

// The lists every block holds its items and colons against.
struct SharedLists {
  Positions markers;  // the first "$" of every gap marker "$2$" to "$7$"
  Positions colons;   // the "/" of every colon tagged wm before "$$$" or a gap marker
};

SharedLists take_shared_lists(TextView text) {
  SharedLists lists;
  lists.markers = take(&find_mark2to7_for_items, &count_mark2to7_for_items, text).positions;
  // The end marks before three separators are taken with the other lists;
  // nothing is held against them.
  take(&find_end_punct_dollar3, &count_end_punct_dollar3, text);
  const Taken before_marker = take(&find_colon_wm_mark2to7, &count_colon_wm_mark2to7, text);
  const Taken before_separators = take(&find_colon_wm_dollar3, &count_colon_wm_dollar3, text);
  lists.colons = sorted_union(before_separators.positions, before_marker.positions);
  return lists;
}

// The class aggregates, by block, taken two by two: 11, 21, 12, 22, ...,
// 52, 62.
std::vector<Taken> take_aggregates(TextView text) {
  std::vector<Taken> aggregates(kBlockCount);
  for (std::size_t b = 0; b < kDirectBlocks; ++b) {
    for (const std::size_t form : {b, b + kDirectBlocks}) {
      aggregates[form] = take(item_class(kBlocks[form].class_number).aggregate, text);
    }
  }
  return aggregates;
}

// The list of every one-item pair of the class, in item order.
std::vector<Positions> take_item_lists(const ItemClass& cls, TextView text) {
  std::vector<Positions> lists;
  lists.reserve(cls.items.size());
  for (const scan::FinderEntry& pair : cls.items) lists.push_back(take(pair, text).positions);
  return lists;
}

// Per item, the item code of the one-item list it is on (0 for none): the sum
// of the code vectors of every item but the block's unsummed one.
std::vector<int> code_row(const Block& block, const ItemClass& cls, const std::vector<Positions>& item_lists,
                          std::span<const int> items) {
  std::vector<int> row(items.size(), 0);
  for (std::size_t k = 0; k < item_lists.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    if (n == block.unsummed_item) continue;
    add_code_vector(row, mark_code_at_hits(item_lists[k], items, cls.item_code(n)));
  }
  return row;
}

// b - a, taken wide so that no pair of ints overflows it.
std::int64_t distance(int a, int b) { return std::int64_t{b} - a; }

ClassResult run_block(const Block& block, const Taken& aggregate, const SharedLists& lists, TextView text) {
  ClassResult result;
  result.class_number = block.class_number;
  if (aggregate.count < kGate) return result;
  const ItemClass& cls = item_class(block.class_number);
  const std::vector<Positions> item_lists = take_item_lists(cls, text);
  const Positions line_starts = filter_positions(aggregate.positions, lists.markers, block.line_start_distance);
  const Positions items = drop_close_neighbours(line_starts);
  const std::vector<int> codes = code_row(block, cls, item_lists, items);
  const Positions runs = chain_runs(items, codes);
  const Positions colons = filter_positions(lists.colons, runs, block.colon_distance);
  result.colon_count = static_cast<int>(colons.size());
  if (!colons.empty() && !runs.empty()) result.positions = sorted_union(colons, runs);
  return result;
}

}  // namespace

const ClassResult& EnumerationResult::of(int class_number) const {
  for (const ClassResult& c : classes) {
    if (c.class_number == class_number) return c;
  }
  std::abort();  // not a class number: a fault of the caller
}

Positions drop_close_neighbours(std::span<const int> line_starts) {
  Positions kept;
  const std::size_t n = line_starts.size();
  for (std::size_t t = 0; t < n; ++t) {
    const bool close_after = t + 1 < n && distance(line_starts[t], line_starts[t + 1]) == kNeighbourDistance;
    const bool close_before = t > 0 && distance(line_starts[t - 1], line_starts[t]) == kNeighbourDistance;
    if (!close_after && !close_before) kept.push_back(line_starts[t]);
  }
  return kept;
}

Positions chain_runs(std::span<const int> items, std::span<const int> codes) {
  Positions runs;
  const std::size_t n = std::min(items.size(), codes.size());
  std::size_t pairs = 0;
  for (std::size_t t = 1; t < n; ++t) {
    if (codes[t - 1] == 0 || codes[t] == 0 || distance(codes[t - 1], codes[t]) != 1) continue;
    ++pairs;
    runs.resize(pairs + 1);
    runs[pairs - 1] = items[t - 1];
    runs[pairs] = items[t];
  }
  return runs;
}

std::string codes_text_of(std::span<const int> codes) {
  std::string text;
  text.reserve(kCodeDigits * codes.size());
  for (const int code : codes) text.append(std::to_string(code), 0, kCodeDigits);
  return text;
}

Text insert_class_totals(TextView text, std::span<const int> selected_pos, std::string_view codes_text) {
  Text coded(text.begin(), text.end());
  for (std::size_t t = 0; t < selected_pos.size(); ++t) {
    const std::string_view code = codes_text.substr(std::min(kCodeDigits * t, codes_text.size()), kCodeDigits);
    // Every earlier code added its four bytes before this position.
    const std::size_t at =
        std::min(static_cast<std::size_t>(selected_pos[t]) + kTagReach + kCodeDigits * t, coded.size());
    coded.insert(coded.begin() + static_cast<std::ptrdiff_t>(at), code.begin(), code.end());
  }
  return coded;
}

EnumerationResult select_enumeration_items(TextView text) {
  const std::vector<Taken> aggregates = take_aggregates(text);
  const SharedLists lists = take_shared_lists(text);
  EnumerationResult result;
  result.classes.reserve(kBlockCount);
  for (std::size_t b = 0; b < kBlockCount; ++b) {
    result.classes.push_back(run_block(kBlocks[b], aggregates[b], lists, text));
  }
  return result;
}

CodedCopy build_coded_copy(TextView text, const EnumerationResult& items) {
  CodedCopy coded;
  // The sorted union of every class result: the order of the joins does not
  // change the ascending list it gives.
  for (const ClassResult& c : items.classes) coded.selected_pos = sorted_union(coded.selected_pos, c.positions);
  coded.selected_codes.assign(coded.selected_pos.size(), 0);
  for (const ClassResult& c : items.classes) {
    add_code_vector(coded.selected_codes,
                    mark_code_at_hits(c.positions, coded.selected_pos, item_class(c.class_number).total()));
    coded.colon_total += c.colon_count;
  }
  if (coded.selected_pos.size() < kFewestSelected || coded.colon_total < 1) return coded;
  coded.codes_text = codes_text_of(coded.selected_codes);
  coded.coded = insert_class_totals(text, coded.selected_pos, coded.codes_text);
  return coded;
}

Enumeration enumerate_items(TextView text) {
  Enumeration step;
  step.items = select_enumeration_items(text);
  step.coded = build_coded_copy(text, step.items);
  return step;
}

}  // namespace annotate
