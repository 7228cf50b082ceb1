// Step 11: every sentence's query keys are looked up in the grammar library.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "driver/library.h"
#include "driver/pos_strings.h"
#include "driver/sentence_features.h"

namespace annotate {

// Per pass, the fine one over `str0i0` and the coarse one over `str0a0`: what
// each sentence got (its template, or a placeholder of "x"), the syntax string
// of them all and the keys the library lacks.
struct SentenceLookup {
  std::vector<std::string> fine_results;
  std::string syntax_all_fine;
  std::vector<std::string> v07i;
  std::vector<std::string> coarse_results;
  std::string syntax_all_coarse;
  std::vector<std::string> v07;
};

// The 30 query digits of sentence k: its three numbers, ten digits each.
std::string query_digits(const QueryNumbers& numbers, int k);

// The sentences that have query numbers: every sentence end, unless the text
// gave none of them numbers (a skeleton without "/").
int keyed_sentences(const QueryNumbers& numbers, int n036);

// The query key of sentence k: its 30 query digits, a blank and its part of
// `pos_string`, from after the previous sentence's end mark (or the start)
// to its own, both cut within the string.
std::string query_key(const QueryNumbers& numbers, const std::string& pos_string, const std::vector<int>& ends,
                      int k);

// How many "x" stand for sentence k when its key is missing: as many as its
// span in the tag skeleton (and at least one), the length a template of the
// sentence has, so that the sentences after it meet their own words.
int placeholder_length(std::span<const int> sentence_span, int k);

// The fine pass over `str0i0`, then the coarse pass over `str0a0`: each
// takes the found template, or a placeholder, of every sentence ending at
// `period_pos` and lists the keys the library lacks. A text without a sentence
// end looks nothing up.
SentenceLookup look_up_sentences(const GrammarLibrary& library, const PosStrings& strings,
                                 const QueryNumbers& numbers, std::span<const int> period_pos);

}  // namespace annotate
