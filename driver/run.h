// What one run of the annotator holds from step to step.
//
// The steps run once each, in the pipeline's order; each leaves its products
// here and later steps only read them (the working string is the exception:
// the normalisation and the bracket marking change it in place, and the query
// step sets the first entry of `slash_pos` to 0 for the blank fill).
//
// The names are those the console trace shows. Every per-token and
// per-sentence array is growable, so a text of any size stays inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "driver/enumeration.h"
#include "driver/families.h"
#include "driver/sentence_ends.h"
#include "driver/sentence_features.h"
#include "platform/console.h"

namespace annotate {

struct Run {
  explicit Run(platform::Console& trace) : console(trace) {}

  platform::Console& console;
  // Set when something the user must know went wrong (input unreadable, an
  // output file not written): the run goes on and exits with status 1.
  bool failed = false;

  // The working string: the text as loaded (str1), normalised (str), then
  // retagged and marked in place by the bracket marking.
  Text text;

  // Enumeration step: what every item class selected in the normalised
  // working string, and the coded copy (kept beside the working string, which
  // goes on unchanged).
  Enumeration enumeration;

  // Bracket marking: every "/" and every "$" of the working string, taken
  // before any span is marked.
  Positions p1;
  Positions dollar_pos;

  // Skeleton: the working string with eight "@" after every "/" (kept for the
  // annotation merge) and its "/" list; per token the "$" before its word and
  // the word's length; the tag skeleton and its "/" list.
  Text expanded;
  Positions expanded_slash_pos;
  std::vector<int> word_start;
  std::vector<int> word_len;
  Text skeleton;
  Positions slash_pos;

  // Token coding: the punctuation, bracket, nesting and gap lists of the tag
  // skeleton; the sentence ends and their number; per sentence its end types
  // and interval digits; the POS family selections and fine codes.
  SkeletonLists lists;
  Positions period_pos;
  int n036 = 0;
  SentenceFeatures features;
  FamilyLists families;

  // Token list, POS code array and the token index of every sentence end.
  Positions tok_pos;
  std::vector<int> prz036;
  std::vector<int> sentence_end_flags;
  std::vector<int> rr036r;

  // POS strings and the sentence arrays that cut them.
  std::string str0a0;
  std::string str0i0;
  std::vector<int> fine_extra_total;
  std::vector<int> l036;
  std::vector<int> lin0;
  std::vector<int> l0i0;
  std::vector<int> ri036r;

  // Per sentence: span in the tag skeleton, token count field, query numbers
  // (each a ten-digit number). One entry per sentence end when the skeleton
  // holds a "/", none otherwise.
  std::vector<int> sentence_span;
  std::vector<int> p003;
  std::vector<std::uint32_t> query_num_a;
  std::vector<std::uint32_t> query_num_b;
  std::vector<std::uint32_t> query_num_c;

  // Lookup: the syntax string of each pass and its problem keys.
  std::string syntax_all_fine;
  std::string syntax_all_coarse;
  std::vector<std::string> v07i;
  std::vector<std::string> v07;

  // Annotation: the coarse merge (the annotated text) and the fine merge.
  Text annotated;
  Text str08i;
};

}  // namespace annotate
