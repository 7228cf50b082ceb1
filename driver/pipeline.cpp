#include "driver/pipeline.h"

#include "driver/families.h"
#include "driver/load.h"
#include "driver/normalise.h"
#include "driver/pos_strings.h"
#include "driver/run.h"
#include "driver/sentence_ends.h"
#include "driver/sentence_features.h"
#include "driver/token_codes.h"

namespace annotate {

int run_pipeline(platform::Console& console) {
  Run run(console);
  load_input(run);
  normalise_text(run);
  find_sentence_ends(run);
  find_sentence_features(run);
  select_families(run);
  code_tokens(run);
  build_pos_strings(run);
  make_query_numbers(run);
  console.flush();
  return run.failed ? 1 : 0;
}

}  // namespace annotate
