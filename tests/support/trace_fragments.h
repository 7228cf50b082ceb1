// What a whole run shows of sentences whose keys the library lacks, for the
// tables of end-to-end cases: the annotated text of their placeholders and
// the trace's dumps of POS codes, query numbers and problem keys.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace annotate::test_support {

// A word of the annotated text and the number of "x" of the placeholders
// that follow it up to the next word.
struct Stretch {
  const char* word;
  int placeholder;
};

// The annotated text (GBK) of words and placeholder runs.
std::string annotated_text(std::span<const Stretch> stretches);

// The key of one sentence that the library lacks: its 30 query digits and its
// parts of the coarse and the fine POS string.
struct SentenceKey {
  std::string numbers;
  std::string coarse;
  std::string fine;
};

// The prz036 dump of the POS codes `codes` ("110,101,").
std::string pos_code_dump(std::string_view codes);

// The query numbers as the lookup prints them before its passes.
std::string query_number_dump(std::span<const SentenceKey> keys);

// Both lists of problem keys when every key given is missing, up to the label
// that follows them.
std::string problem_keys(std::span<const SentenceKey> keys);

}  // namespace annotate::test_support
