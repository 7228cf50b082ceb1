// The built-in library against a library filled row by row, in order, the
// plain way; and entries added to a library on top of the built-in table.
#include "driver/library.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace annotate {
namespace {

// The reference: every row stored in order into an ordered map, a later row
// replacing an earlier one of the same key.
std::map<std::string, std::string> filled_row_by_row() {
  std::map<std::string, std::string> library;
  for (const LibraryRow& r : library_rows()) library[std::string(r.key)] = std::string(r.syntax);
  return library;
}

TEST(BuiltInLibrary, FindsWhatTheRowByRowMapFinds) {
  const GrammarLibrary library = GrammarLibrary::built_in();
  const std::map<std::string, std::string> reference = filled_row_by_row();
  EXPECT_EQ(library.size(), reference.size());
  std::vector<std::string> probes;
  for (const auto& [key, syntax] : reference) {
    probes.push_back(key);
    probes.push_back(key.substr(0, key.size() - 1));  // a proper prefix of a key
    probes.push_back(key + "#");                      // a key extended
    std::string neighbour = key;
    neighbour[31] = static_cast<char>(neighbour[31] + 1);  // the first POS letter moved on
    probes.push_back(neighbour);
  }
  for (const std::string& key : probes) {
    SCOPED_TRACE(key);
    const auto expected = reference.find(key);
    const std::string* held = look_up(library, key);
    if (expected == reference.end()) {
      EXPECT_EQ(held, nullptr);
    } else {
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(*held, expected->second);
    }
  }
}

TEST(BuiltInLibrary, OneKeyGivesOneStringEveryTime) {
  const std::string key = "100000000010831000001060000000 rvumqn#";
  const std::string* first = look_up(GrammarLibrary::built_in(), key);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(look_up(build_grammar_library(), key), first);
}

TEST(BuiltInLibrary, EqualsALibraryGivenEveryRowInOrder) {
  GrammarLibrary added;
  for (const LibraryRow& r : library_rows()) added[r.key] = std::string(r.syntax);
  EXPECT_EQ(added.size(), 159u);
  EXPECT_TRUE(added == GrammarLibrary::built_in());
  EXPECT_TRUE(GrammarLibrary::built_in() == added);
  added[library_rows()[0].key] = "_ss00000000wj$";
  EXPECT_FALSE(added == GrammarLibrary::built_in());
  EXPECT_FALSE(GrammarLibrary() == GrammarLibrary::built_in());
}

TEST(BuiltInLibrary, AddedEntriesStandBeforeTheTable) {
  const std::string key = "100000000010831000001060000000 rvumqn#";
  GrammarLibrary library = GrammarLibrary::built_in();
  const std::string original = *look_up(library, key);

  // Reaching a key of the table starts from its template; a change stays in
  // this library alone.
  std::string& held = library[key];
  EXPECT_EQ(held, original);
  held = 'T';
  EXPECT_EQ(*look_up(library, key), "T");
  EXPECT_EQ(*look_up(GrammarLibrary::built_in(), key), original);
  EXPECT_EQ(library.size(), 159u);

  // A new key counts once more; an empty library starts a key empty.
  library["k"] = 'v';
  EXPECT_EQ(library.size(), 160u);
  EXPECT_EQ(*look_up(library, "k"), "v");
  GrammarLibrary empty;
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(look_up(empty, key), nullptr);
  EXPECT_EQ(empty[key], "");
  EXPECT_EQ(empty.size(), 1u);
}

}  // namespace
}  // namespace annotate
