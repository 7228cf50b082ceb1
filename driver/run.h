// What one run of the annotator makes, step by step.
//
// Every step is a function of what it reads and gives what it makes; the
// pipeline (driver/pipeline.cpp) keeps each product here, written once by
// its step, and later steps only read it. A step that needs a changed copy
// of an earlier product makes its own (the retagged and the marked working
// string, the sentence ends as the POS strings cut them, the "/" list of the
// blank fill).
//
// The names are those the console trace shows. Every per-token and
// per-sentence array is growable, so a text of any size stays inside it.
#pragma once

#include "core/text.h"
#include "driver/annotation.h"
#include "driver/bracket_marks.h"
#include "driver/enumeration.h"
#include "driver/families.h"
#include "driver/library.h"
#include "driver/lookup.h"
#include "driver/pos_strings.h"
#include "driver/sentence_ends.h"
#include "driver/sentence_features.h"
#include "driver/skeleton.h"
#include "driver/token_codes.h"

namespace annotate {

struct Run {
  // The loaded text (step 1) and the normalised working string (step 2).
  Text str1;
  Text str;
  // The enumeration items, colons and class totals of the normalised text
  // (step 3); the working string goes on unchanged.
  Enumeration enumeration;
  // The working string retagged (step 4), and with its nesting marks (step 5).
  Text retagged;
  BracketMarks marks;
  // The expanded text, the word spans and the tag skeleton (step 6).
  TagSkeleton tag_skeleton;
  // The token coding (step 7): the lists of the tag skeleton and the
  // sentence ends, the end types and interval digits of every sentence, the
  // POS family selections and fine codes, the tokens and their POS codes.
  SentenceEnds ends;
  SentenceFeatures features;
  FamilyLists families;
  TokenCodes tokens;
  // The POS strings and the sentence arrays that cut them (step 8).
  PosStrings pos_strings;
  // The query numbers of every sentence (step 9).
  QueryNumbers query;
  // The grammar library (step 10).
  GrammarLibrary library;
  // The lookup passes (step 11).
  SentenceLookup lookup;
  // The annotated text and the fine merge (step 12), the output files' bytes
  // (step 13).
  Annotation annotation;
  OutputFiles files;
};

}  // namespace annotate
