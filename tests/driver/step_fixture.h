// Runs the first steps of the pipeline on a text in memory, for tests of the
// steps after them.
#pragma once

#include <string>
#include <string_view>

#include "driver/bracket_marks.h"
#include "driver/normalise.h"
#include "driver/retag.h"
#include "driver/run.h"
#include "driver/skeleton.h"
#include "platform/console.h"
#include "tests/support/gbk.h"

namespace annotate::test_support {

// A run whose working string is `utf8_input` (as the input file would hold it
// in GBK) after the steps up to `last`.
enum class UpTo { normalised, marked, skeleton };

struct StepRun {
  platform::Console console = platform::Console::in_memory();
  Run run{console};

  StepRun(std::string_view utf8_input, UpTo last) {
    run.text = to_text(gbk(utf8_input));
    normalise_text(run);
    if (last == UpTo::normalised) return;
    retag_tags(run);
    mark_bracket_spans(run);
    if (last == UpTo::marked) return;
    build_tag_skeleton(run);
  }

  std::string text() const { return to_string(run.text); }
  std::string skeleton() const { return to_string(run.skeleton); }
};

}  // namespace annotate::test_support
