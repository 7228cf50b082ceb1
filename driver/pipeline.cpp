#include "driver/pipeline.h"

#include "driver/load.h"
#include "driver/normalise.h"
#include "driver/run.h"

namespace annotate {

int run_pipeline(platform::Console& console) {
  Run run(console);
  load_input(run);
  normalise_text(run);
  console.flush();
  return run.failed ? 1 : 0;
}

}  // namespace annotate
