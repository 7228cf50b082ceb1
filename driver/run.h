// What one run of the annotator holds from step to step.
//
// The steps run once each, in the pipeline's order; each leaves its products
// here and later steps only read them (the working string is the exception:
// the normalisation and the bracket marking change it in place).
#pragma once

#include "core/text.h"
#include "platform/console.h"

namespace annotate {

struct Run {
  explicit Run(platform::Console& trace) : console(trace) {}

  platform::Console& console;
  // Set when something the user must know went wrong (input unreadable, an
  // output file not written): the run goes on and exits with status 1.
  bool failed = false;

  // The working string: the text as loaded (str1), normalised (str), later
  // retagged and marked in place.
  Text text;
};

}  // namespace annotate
