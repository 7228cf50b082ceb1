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
#include "driver/trace.h"
#include "platform/console.h"
#include "tests/support/gbk.h"

namespace annotate::test_support {

// A run whose loaded text is `utf8_input` (as the input file would hold it
// in GBK) after the steps up to `last`, each traced as the pipeline traces it.
enum class UpTo { normalised, marked, skeleton };

struct StepRun {
  platform::Console console = platform::Console::in_memory();
  Run run;
  UpTo last;

  StepRun(std::string_view utf8_input, UpTo up_to) : last(up_to) {
    run.str1 = to_text(gbk(utf8_input));
    run.str = normalise_text(run.str1);
    trace_normalisation(console, run.str);
    if (last == UpTo::normalised) return;
    run.retagged = retag_tags(run.str);
    run.marks = mark_bracket_spans(run.retagged);
    trace_bracket_marks(console, run.marks);
    if (last == UpTo::marked) return;
    run.tag_skeleton = build_tag_skeleton(run.marks.marked, run.marks.p1, run.marks.dollar_pos);
    trace_tag_skeleton(console, run.marks.p1, run.tag_skeleton);
  }

  // The working string as the last step left it.
  std::string text() const { return to_string(last == UpTo::normalised ? run.str : run.marks.marked); }
  std::string skeleton() const { return to_string(run.tag_skeleton.skeleton); }
};

}  // namespace annotate::test_support
