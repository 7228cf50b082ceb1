// Gap-marker, sentence-end and "/" finders, and the tail position of the last
// token.
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/gaps.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

// `list` with the last entry of `values` plus 13 appended. Given slash_pos of
// the tag skeleton and an empty list it gives the one-entry list of the tail
// token: 4 bytes after the first letter of the text's last tag. Nothing is
// appended when `values` is empty or when the new entry would be 0.
Positions append_last_plus_13(std::span<const int> values, std::span<const int> list);

// The number of entries append_last_plus_13 gives for the same arguments.
int append_last_plus_13_count(std::span<const int> values, std::span<const int> list);

std::span<const scan::FinderEntry> gap_finders();
}  // namespace annotate
