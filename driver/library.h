// Step 10: the grammar library, the sentence patterns the annotator knows.
//
// Each pattern is a query key (30 query digits, a blank and the sentence's POS
// letters) with the syntax template that sentences of that key receive. The
// rows live in driver/library.def, in order; a key that comes again keeps its
// last row's template. The built-in library is a table made when the program
// is compiled: its keys sorted byte by byte, each with the template of its
// last row, found by binary search; nothing of it is built at run time.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace annotate {

// One row of the library's data, numbered from 1 in the library's order.
struct LibraryRow {
  int number;
  std::string_view key;
  std::string_view syntax;
};

// The 177 rows in their order.
std::span<const LibraryRow> library_rows();

// Query key -> syntax template, keys compared byte by byte: the built-in
// table (159 keys), or an empty library, together with the entries added to
// it, which stand before the table's.
class GrammarLibrary {
 public:
  // An empty library.
  GrammarLibrary() = default;
  // The built-in library.
  static GrammarLibrary built_in();

  // The template under `key`, added when the library does not hold it yet
  // (empty, or the built-in one), as a map's operator[] does.
  std::string& operator[](std::string_view key);

  // The template under exactly `key`, or nullptr.
  const std::string* find(std::string_view key) const;

  // The number of distinct keys.
  std::size_t size() const;

  // Whether both hold the same keys with the same templates.
  friend bool operator==(const GrammarLibrary& a, const GrammarLibrary& b);

 private:
  bool holds_built_in_ = false;
  std::map<std::string, std::string, std::less<>> added_;
};

// The library filled from every row in order (159 keys).
GrammarLibrary build_grammar_library();

// The template stored under exactly `key`, or nullptr when the library does
// not hold it; there is no partial or nearest match.
const std::string* look_up(const GrammarLibrary& library, std::string_view key);

}  // namespace annotate
