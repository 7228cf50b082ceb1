#include "driver/library.h"

namespace annotate {
namespace {

constexpr LibraryRow kRows[] = {
#define LIBRARY_ROW(number, key, syntax) {number, key, syntax},
#include "driver/library.def"
#undef LIBRARY_ROW
};

}  // namespace

std::span<const LibraryRow> library_rows() { return kRows; }

GrammarLibrary build_grammar_library() {
  GrammarLibrary library;
  for (const LibraryRow& row : kRows) library[std::string(row.key)] = row.syntax;
  return library;
}

const std::string* look_up(const GrammarLibrary& library, std::string_view key) {
  const auto found = library.find(key);
  return found == library.end() ? nullptr : &found->second;
}

}  // namespace annotate
