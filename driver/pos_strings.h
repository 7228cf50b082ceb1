// Step 8: the coarse and the fine POS string and the sentence arrays that cut
// them.
#pragma once

namespace annotate {

struct Run;

// Builds `str0a0` (one character per token, then the last one again) and
// `str0i0` (the same with the tags of the nine families n v a r q p c u x
// spelled out, "u*l*e" for ule), the per-sentence arrays `fine_extra_total`,
// `l036`, `lin0`, `l0i0` and `ri036r`, and traces both strings and every
// sentence's part of each.
void build_pos_strings(Run& run);

}  // namespace annotate
