// Step 10: the grammar library, the sentence patterns the annotator knows.
//
// Each pattern is a query key (30 query digits, a blank and the sentence's POS
// letters) with the syntax template that sentences of that key receive. The
// rows live in driver/library.def; the step stores them in order into an
// ordered map, so a key that comes again keeps its last row's template.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace annotate {

// Query key -> syntax template, keys compared byte by byte.
using GrammarLibrary = std::map<std::string, std::string, std::less<>>;

// One row of the library's data, numbered from 1 in the library's order.
struct LibraryRow {
  int number;
  std::string_view key;
  std::string_view syntax;
};

// The 177 rows in their order.
std::span<const LibraryRow> library_rows();

// The library filled from every row in order (159 keys).
GrammarLibrary build_grammar_library();

// The template stored under exactly `key`, or nullptr when the library does
// not hold it; there is no partial or nearest match.
const std::string* look_up(const GrammarLibrary& library, std::string_view key);

}  // namespace annotate
