#include "driver/pipeline.h"

#include "driver/bracket_marks.h"
#include "driver/load.h"
#include "driver/normalise.h"
#include "driver/retag.h"
#include "driver/run.h"
#include "driver/skeleton.h"

namespace annotate {

int run_pipeline(platform::Console& console) {
  Run run(console);
  load_input(run);
  normalise_text(run);
  retag_tags(run);
  mark_bracket_spans(run);
  build_tag_skeleton(run);
  console.flush();
  return run.failed ? 1 : 0;
}

}  // namespace annotate
