/*
 * Carries the input from its bytes to the exit status in three layers. run_pipeline reads and
 * writes the files, run_in_memory turns the bytes into results and problem messages, and run_steps
 * chains the steps. The steps share one Run: each stores its product there for later steps to
 * read, so their order follows from what they take.
 */
#include "driver/pipeline.h"

#include <string>
#include <utility>

#include "driver/load.h"
#include "driver/normalise.h"
#include "driver/output_files.h"
#include "driver/retag.h"
#include "driver/trace.h"
#include "platform/file.h"

namespace annotate {

// Each step takes what it reads from the products of the steps before it;
// its trace follows it.
Run run_steps(Text str1, platform::Console& console) {
  Run run;
  run.str1 = std::move(str1);
  trace_load(console, run.str1);

  run.str = normalise_text(run.str1);
  trace_normalisation(console, run.str);

  // This trace needs nothing but the console, so it can precede its step.
  trace_enumeration(console);
  run.enumeration = enumerate_items(run.str);

  run.retagged = retag_tags(run.str);

  run.marks = mark_bracket_spans(run.retagged);
  trace_bracket_marks(console, run.marks);

  run.tag_skeleton = build_tag_skeleton(run.marks.marked, run.marks.p1, run.marks.dollar_pos);
  trace_tag_skeleton(console, run.marks.p1, run.tag_skeleton);

  // A view into run.tag_skeleton, which must stay unchanged while the calls below use it.
  const TextView skeleton = run.tag_skeleton.skeleton;
  // Comes first of this group: the features and the tokens both need its lists and period
  // positions.
  run.ends = find_sentence_ends(skeleton, run.tag_skeleton.slash_pos);
  run.features = find_sentence_features(skeleton, run.ends.lists, run.ends.period_pos);
  run.families = select_families(skeleton);
  run.tokens = code_tokens(skeleton, run.ends.lists, run.families, run.ends.period_pos);
  trace_pos_codes(console, run.tokens.prz036);

  run.pos_strings = build_pos_strings(run.tokens.prz036, run.tokens.rr036r, run.ends.n036, run.families);
  trace_pos_strings(console, run.pos_strings);

  run.query = make_query_numbers(run.tag_skeleton.slash_pos, run.ends.period_pos, run.features);

  run.library = build_grammar_library();
  trace_library(console);
  // Held back until after the library's trace, although the numbers were ready before it; moving
  // it changes the order of the output.
  trace_query_numbers(console, run.query, run.ends.n036);

  run.lookup = look_up_sentences(run.library, run.pos_strings, run.query, run.ends.period_pos);
  trace_lookup(console, run.query, run.lookup, run.ends.n036);

  run.annotation = annotate_text(run.lookup, run.tag_skeleton, run.query);
  trace_annotation(console, run.lookup, run.annotation, run.query.p003, run.ends.n036);

  run.files = make_output_files(run.annotation, run.query.p003);
  return run;
}

InMemoryRun run_in_memory(const InputFile& input, const std::string& input_path, platform::Console& console) {
  InMemoryRun result;
  LoadedText loaded = load_text(input);
  result.input_failed = loaded.unreadable;
  // Must run before str1 is moved out below, since the message on a byte that is not GBK reads
  // that byte from it.
  result.problems = load_problem_messages(loaded, input_path);

  result.run = run_steps(std::move(loaded.str1), console);
  // Known only once the query numbers exist, so this message follows those of the load.
  if (result.run.query.beyond_limit) result.problems.emplace_back(kBeyondLimitMessage);
  return result;
}

int run_pipeline(platform::Console& console) {
  const std::string path = platform::drive_path(kInputName);
  const InMemoryRun result = run_in_memory(read_input_file(path), path, console);
  // Reported before the files are written, so messages about failed writes come last.
  for (const std::string& problem : result.problems) platform::report_problem(problem);
  const bool written = write_output_files(result.run.files, console);
  console.flush();
  // An unreadable input gives 1 even when the output files were written; a text that was merely
  // cut still gives 0.
  return result.input_failed || !written ? 1 : 0;
}

}  // namespace annotate
