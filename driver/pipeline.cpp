#include "driver/pipeline.h"

#include "driver/annotation.h"
#include "driver/bracket_marks.h"
#include "driver/enumeration.h"
#include "driver/enumeration_trace.h"
#include "driver/families.h"
#include "driver/library.h"
#include "driver/load.h"
#include "driver/lookup.h"
#include "driver/normalise.h"
#include "driver/pos_strings.h"
#include "driver/retag.h"
#include "driver/sentence_ends.h"
#include "driver/sentence_features.h"
#include "driver/skeleton.h"
#include "driver/token_codes.h"

namespace annotate {

void run_steps(Run& run) {
  normalise_text(run);
  trace_enumeration(run.console);
  run.enumeration = enumerate_items(run.text);
  retag_tags(run);
  mark_bracket_spans(run);
  build_tag_skeleton(run);
  find_sentence_ends(run);
  find_sentence_features(run);
  select_families(run);
  code_tokens(run);
  build_pos_strings(run);
  make_query_numbers(run);
  const GrammarLibrary library = fill_grammar_library(run.console);
  print_query_numbers(run);
  look_up_sentences(run, library);
  annotate_text(run);
}

int run_pipeline(platform::Console& console) {
  Run run(console);
  load_input(run);
  run_steps(run);
  write_output_files(run);
  console.flush();
  return run.failed ? 1 : 0;
}

}  // namespace annotate
