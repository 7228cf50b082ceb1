// Steps 12 and 13: the syntax strings are merged with the words of the text
// and the three output files are made.
#pragma once

#include <span>
#include <string>

#include "core/text.h"
#include "driver/lookup.h"
#include "driver/sentence_features.h"
#include "driver/skeleton.h"

namespace annotate {

// The coarse merge (the annotated text) and the fine merge.
struct Annotation {
  Text annotated;
  Text str08i;
};

// Inserts word_len[j] blanks at slash_pos[j] plus the blanks inserted before,
// token by token, so the blanks stand where the expanded text has its words.
// An insertion beyond the end first pads the string with blanks up to it.
void fill_word_blanks(std::string& syntax, std::span<const int> slash_pos, std::span<const int> word_len);

// The "/" list of the blank fill: the skeleton's `slash_pos`, its first entry
// 0 when the text has query numbers (the first sentence's blanks then start
// at the string's start, whatever stands before its first "/").
Positions blank_fill_slash_pos(std::span<const int> slash_pos, const QueryNumbers& numbers);

// Fills both syntax strings with blanks at the word positions and merges
// them with the words of the expanded text.
Annotation annotate_text(const SentenceLookup& lookup, const TagSkeleton& skeleton, const QueryNumbers& numbers);

// The token count field of every sentence, each followed by "," (`str_003`).
std::string token_count_fields(std::span<const int> p003);

// The bytes of the three output files.
struct OutputFiles {
  Text annotated;       // the annotated text
  std::string str_003;  // the token count fields
  std::string response; // the response signal "1"
};

OutputFiles make_output_files(const Annotation& annotation, std::span<const int> p003);

}  // namespace annotate
