// Runs of the token coding over small tag skeletons.
//
// A skeleton is written without its slot fills: every "/" of the written form
// gets its eight "@" ("/ri$/wj$7$" is "/@@@@@@@@ri$/@@@@@@@@wj$7$"). A "|"
// marks the byte after it: the marks are collected, in order, and the "|"
// themselves dropped ("/n$/|wj$7$" marks the "w" of wj).
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"
#include "driver/families.h"
#include "driver/pos_strings.h"
#include "driver/run.h"
#include "driver/sentence_ends.h"
#include "driver/sentence_features.h"
#include "driver/skeleton.h"
#include "driver/token_codes.h"
#include "driver/trace.h"
#include "finders/tokens/gaps.h"
#include "platform/console.h"

namespace annotate::token_coding {

struct Written {
  Text skeleton;
  Positions marks;
};

inline Written write_out(std::string_view form) {
  Written out;
  for (const char c : form) {
    if (c == '|') {
      out.marks.push_back(length_of(out.skeleton));
      continue;
    }
    out.skeleton.push_back(static_cast<Byte>(c));
    if (c == '/') out.skeleton.insert(out.skeleton.end(), kSlotFill.begin(), kSlotFill.end());
  }
  return out;
}

// The tag skeleton of a written form.
inline std::string skeleton_of(std::string_view form) { return to_string(write_out(form).skeleton); }

// `times` copies of `unit` and then `last`.
inline std::string repeated(std::string_view unit, int times, std::string_view last) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s + std::string(last);
}

// A run whose tag skeleton and "/" list are in place, as the skeleton step
// leaves them; the steps after it trace as the pipeline traces them.
struct Coding {
  platform::Console console = platform::Console::in_memory();
  Run run;
  Positions marks;

  explicit Coding(std::string_view form) {
    Written written = write_out(form);
    run.tag_skeleton.skeleton = std::move(written.skeleton);
    run.tag_skeleton.slash_pos = find_slash_for_tokens(run.tag_skeleton.skeleton);
    marks = std::move(written.marks);
  }

  TextView skeleton() const { return run.tag_skeleton.skeleton; }

  // The token coding up to the POS code array.
  Coding& code_tokens_only() {
    run.ends = find_sentence_ends(skeleton(), run.tag_skeleton.slash_pos);
    run.features = find_sentence_features(skeleton(), run.ends.lists, run.ends.period_pos);
    run.families = select_families(skeleton());
    run.tokens = code_tokens(skeleton(), run.ends.lists, run.families, run.ends.period_pos);
    trace_pos_codes(console, run.tokens.prz036);
    return *this;
  }

  // Every step of the token coding, the POS strings and the query numbers, in
  // the pipeline's order.
  Coding& code_all() {
    code_tokens_only();
    run.pos_strings = build_pos_strings(run.tokens.prz036, run.tokens.rr036r, run.ends.n036, run.families);
    trace_pos_strings(console, run.pos_strings);
    run.query = make_query_numbers(run.tag_skeleton.slash_pos, run.ends.period_pos, run.features);
    return *this;
  }

  // The "/" list the blank fill takes after these steps.
  Positions blank_fill_slashes() const { return blank_fill_slash_pos(run.tag_skeleton.slash_pos, run.query); }

  const std::string& trace() const { return console.captured(); }
};

}  // namespace annotate::token_coding
