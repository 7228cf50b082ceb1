// Step 7, last part: the token list and the POS code of every token.
#pragma once

namespace annotate {

struct Run;

// Gathers every token of the tag skeleton into `tok_pos`, gives each its POS
// code in `prz036` (1 + the code + 100 or 99 by whether it ends a sentence;
// the last token 54 more), prints `prz036`, flags the tokens that end a
// sentence and lists their indices in `rr036r`.
void code_tokens(Run& run);

}  // namespace annotate
