// The finder tables, the span-rewriter table and the driver's tables of finer
// tags and library rows give every row macro they use an empty default and
// undefine it at their end, so that an includer defines only the macro it
// expands (tests/finders/one_row_kind_at_a_time.inc; a table that left a macro
// defined stops the build at tests/finders/no_row_macros.h). Row by row, the
// names an includer sees one kind at a time are the table's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "driver/families.h"
#include "driver/library.h"
#include "finders/punctuation/slash_tags.h"
#include "finders/punctuation/span_rewriters.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"

namespace annotate {
namespace {

using Names = std::vector<std::string>;

Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The entries of a table that are rows of it: the finders written by hand
// beside a table have neither a pattern nor a target.
Names row_entries(std::span<const scan::FinderEntry> entries) {
  Names names;
  for (const scan::FinderEntry& entry : entries) {
    if (!entry.pattern.alternatives.empty() || entry.alias_of != nullptr) names.emplace_back(entry.find_name);
  }
  return sorted(names);
}

struct Table {
  const char* path;
  Names rows;  // seen one row kind at a time
  std::span<const scan::FinderEntry> (*entries)();
};

const Table kTables[] = {
    {"finders/tokens/gaps.def",
     {
#define ANNOTATE_TEST_TABLE "finders/tokens/gaps.def"
#include "tests/finders/one_row_kind_at_a_time.inc"
     },
     &gap_finders},
    {"finders/tokens/letters.def",
     {
#define ANNOTATE_TEST_TABLE "finders/tokens/letters.def"
#include "tests/finders/one_row_kind_at_a_time.inc"
     },
     &letter_finders},
    {"finders/tokens/marks.def",
     {
#define ANNOTATE_TEST_TABLE "finders/tokens/marks.def"
#include "tests/finders/one_row_kind_at_a_time.inc"
     },
     &mark_finders},
    {"finders/tokens/pos_tags.def",
     {
#define ANNOTATE_TEST_TABLE "finders/tokens/pos_tags.def"
#include "tests/finders/one_row_kind_at_a_time.inc"
     },
     &pos_tag_finders},
    {"finders/punctuation/slash_tags.def",
     {
#define ANNOTATE_TEST_TABLE "finders/punctuation/slash_tags.def"
#include "tests/finders/one_row_kind_at_a_time.inc"
     },
     &slash_tag_finders},
};

TEST(FinderTables, AnIncluderDefiningOneRowKindAtATimeSeesEveryRowOnce) {
  for (const Table& table : kTables) {
    EXPECT_EQ(sorted(table.rows), row_entries(table.entries())) << table.path;
  }
}

TEST(FinderTables, TheSpanRewriterTableDefaultsAndUndefinesItsMacroToo) {
  // Nothing is defined: the table expands to nothing.
  const Names none = {
#include "finders/punctuation/span_rewriters.def"
#include "tests/finders/no_row_macros.h"
  };
  EXPECT_TRUE(none.empty());
  const Names rows = {
#define SPAN_REWRITER(name, mark) #name,
#include "finders/punctuation/span_rewriters.def"
#include "tests/finders/no_row_macros.h"
  };
  Names entries;
  for (const SpanRewriterEntry& entry : span_rewriters()) entries.emplace_back(entry.name);
  EXPECT_EQ(rows, entries);
}

TEST(DriverTables, TheFineTagAndLibraryTablesDefaultAndUndefineTheirMacros) {
  // Nothing is defined: the tables expand to nothing.
  const Names none = {
#include "driver/fine_tags.def"
#include "tests/finders/no_row_macros.h"
#include "driver/library.def"
#include "tests/finders/no_row_macros.h"
  };
  EXPECT_TRUE(none.empty());

  const Names fine_tag_rows = {
#define FINE_TAG(family, code, tag, spelled, ...) spelled,
#include "driver/fine_tags.def"
#include "tests/finders/no_row_macros.h"
  };
  Names fine_tag_entries;
  for (const FineTag& tag : fine_tags()) fine_tag_entries.emplace_back(tag.spelled);
  EXPECT_EQ(fine_tag_rows, fine_tag_entries);

  const Names library_keys = {
#define LIBRARY_ROW(number, key, syntax) key,
#include "driver/library.def"
#include "tests/finders/no_row_macros.h"
  };
  Names library_entries;
  for (const LibraryRow& row : library_rows()) library_entries.emplace_back(row.key);
  EXPECT_EQ(library_keys, library_entries);
}

}  // namespace
}  // namespace annotate
