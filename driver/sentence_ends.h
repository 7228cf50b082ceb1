// Step 7, first part: the position lists of the tag skeleton that the token
// coding counts and codes, and the sentence ends.
#pragma once

#include <span>

#include "core/text.h"

namespace annotate {

// The position lists of the tag skeleton: punctuation and bracket tags,
// nesting marks and gap markers, each at the byte its finder records (a tag's
// first byte, a nesting mark, a gap marker's first "$").
//
// An X_long list holds the tags X that a long gap ("$4$" to "$7$") follows at
// once; X_mid the other tags X. A tag X followed by a long gap ends a
// sentence, so X_mid is what the token list takes of X and X_long what the end
// types read.
struct SkeletonLists {
  // Punctuation tags.
  Positions wd_pos;  // comma
  Positions wn_pos;  // enumeration comma
  Positions wf_pos;  // "wf" at the start of wf, wfy and wfz
  Positions wm_pos;  // colon
  Positions wp_pos;  // dash
  Positions ws_pos;  // ellipsis
  Positions wj_pos;
  Positions ww_pos;
  Positions wt_pos;
  // Quotation and book-title tags outside brackets.
  Positions quote_pos;  // wiy, wyz
  Positions book_pos;   // wfy, wfz
  // Full stops, question and exclamation marks nested in brackets (8j 5w 7t)
  // and in quotation marks (2j 9w 6t).
  Positions nest_8j_pos;
  Positions nest_2j_pos;
  Positions nest_9w_pos;
  Positions nest_5w_pos;
  Positions nest_6t_pos;
  Positions nest_7t_pos;
  // Gap markers nested in brackets (g) or quotation marks (i), and both.
  Positions nest_gmark_pos;
  Positions nest_imark_pos;
  Positions nest_mark_pos;
  // Quotation tags nested in brackets.
  Positions nest_quote_pos;  // 0iy, 0yz
  Positions nest_0yz_pos;
  Positions nest_0iy_pos;

  // Semicolons: plain ones (wf that is not wfy or wfz), those a long gap
  // follows, the others.
  Positions wf_plain_pos;
  Positions wf_long_pos;
  Positions wf_mid_pos;
  // Colons: every colon ends a sentence, so none is "mid".
  Positions wm_end_pos;
  Positions wm_mid_pos;
  // Round brackets.
  Positions round_pos;  // wky, wkz
  Positions wkz_pos;
  Positions wky_pos;
  Positions wky_long_pos;
  Positions wky_mid_pos;
  Positions round_mid_pos;  // round_pos less wky_long_pos (taken by the token list)
  // Square brackets.
  Positions square_pos;  // wiz, wzy
  Positions wiz_pos;
  Positions wzy_pos;
  Positions wzy_long_pos;
  Positions wzy_mid_pos;
  Positions square_mid_pos;
  // Curly brackets.
  Positions curly_pos;  // wly, wlz
  Positions wlz_pos;
  Positions wly_pos;
  Positions wly_long_pos;
  Positions wly_mid_pos;
  Positions curly_mid_pos;
  // Book-title marks.
  Positions wfz_pos;
  Positions wfy_pos;
  Positions wfy_long_pos;
  Positions wfy_mid_pos;
  // Quotation marks.
  Positions wyz_pos;
  Positions wiy_pos;
  Positions wiy_long_pos;
  Positions wiy_mid_pos;
  Positions quote_mid_pos;
  // Ellipses and dashes.
  Positions ws_long_pos;
  Positions ws_mid_pos;
  Positions wp_long_pos;
  Positions wp_mid_pos;
  // Bracket tags nested in quotation marks: all of them, per kind, per tag.
  Positions nest_bracket_pos;
  Positions nest_round_pos;
  Positions nest_square_pos;
  Positions nest_curly_pos;
  Positions nest_1kz_pos;
  Positions nest_1ky_pos;
  Positions nest_3iz_pos;
  Positions nest_3zy_pos;
  Positions nest_4lz_pos;
  Positions nest_4ly_pos;

  // Gaps that end a sentence: short ("$2$", "$3$") and long ones that no
  // punctuation, closing or opening tag precedes.
  Positions short_gap_end_pos;
  Positions long_gap_end_pos;
  // Tags that end a sentence: wj wm wt ww always, wf wp ws and the closing
  // tags when a long gap follows.
  Positions clause_end_pos;
  // The last "/" plus 13: where the text's last token stands.
  Positions tail_pos;

  // Class totals of the enumeration step, taken by the sentence features.
  Positions class_total_pos;
};

// The lists of the tag skeleton, the sentence ends and their number.
struct SentenceEnds {
  SkeletonLists lists;
  Positions period_pos;
  int n036 = 0;
};

// Takes the lists of the tag skeleton, then the sentence ends `period_pos`
// and their number `n036`. Only ends after the skeleton's first "/" (of
// `slash_pos`) are kept: a gap before the first token ends no sentence.
SentenceEnds find_sentence_ends(TextView skeleton, std::span<const int> slash_pos);

}  // namespace annotate
