// Steps 12 and 13: the syntax strings are merged with the words of the text
// and the three output files are written.
#pragma once

#include <span>
#include <string>

#include "core/text.h"
#include "driver/run.h"

namespace annotate {

// Inserts word_len[j] blanks at slash_pos[j] plus the blanks inserted before,
// token by token, so the blanks stand where the expanded text has its words.
// An insertion beyond the end first pads the string with blanks up to it.
void fill_word_blanks(std::string& syntax, std::span<const int> slash_pos, std::span<const int> word_len);

// Prints the problem keys, fills both syntax strings, merges them with the
// words of the expanded text (the coarse merge is the annotated text) and
// prints the merges and the token count fields.
void annotate_text(Run& run);

// The token count field of every sentence, each followed by ",".
std::string token_count_fields(const Run& run);

// Writes the annotated text, the token count fields and the response signal
// "1", in this order; a file that cannot be written is said on the console
// and on standard error, and the next one is still written.
void write_output_files(Run& run);

}  // namespace annotate
