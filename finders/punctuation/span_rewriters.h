// The span rewriters of the bracket marking.
//
// A bracket group is one kind of span, bounded by an opening and a closing
// tag; a span is the bytes strictly between an opener and the closer that
// closes it. A span rewriter returns the text with the nesting mark written
// over the recorded byte of every target that lies strictly inside a span,
// every other byte unchanged; the result is exactly as long as the text.
//
// Positions are those the finders record: the "w" after the "/" of a slash
// tag, the first "$" of a gap marker. Openers, targets and closers are the
// ascending lists of the group's opening tags, of the rewriter's targets and
// of the group's closing tags. The lists are only read.
//
// Pairing: openers and closers are met in text order; a closer closes the
// latest opener that is still open, a closer met while none is open is
// ignored, and an opener that is never closed opens no span. Spans of one
// group nested inside each other give one span, the outermost, so a target
// inside a nested span gets one mark like every other target of the outer
// span. A target outside the text is skipped.
#pragma once

#include <span>
#include <vector>

#include "core/text.h"

namespace annotate {

// A span: the bytes strictly between `opener` and `closer`.
struct BracketSpan {
  int opener;
  int closer;
};

// The spans of a group's openers and closers, as the pairing above gives
// them: outermost only, ascending and apart.
std::vector<BracketSpan> bracket_spans(std::span<const int> openers, std::span<const int> closers);

// Writes `mark` over the byte of every target that lies strictly inside one
// of `spans` (as bracket_spans gives them) and inside the text. Ascending
// targets are met in one walk along the spans; a target below the one before
// it starts the walk again.
void mark_inside_spans(Text& text, std::span<const BracketSpan> spans, std::span<const int> targets, Byte mark);

// The one span rewriter, with the mark it writes: a copy of the text marked
// by mark_inside_spans.
Text recode_spans(TextView text, std::span<const int> openers, std::span<const int> targets,
                  std::span<const int> closers, Byte mark);

// The mark of every span rewriter under its name, for writing the marks into
// one working string.
namespace span_marks {
#define SPAN_REWRITER(name, mark) inline constexpr Byte name = static_cast<Byte>(mark);
#include "finders/punctuation/span_rewriters.def"
#undef SPAN_REWRITER
}  // namespace span_marks

// The 22 span rewriters of the bracket groups, by name (span_rewriters.def).
#define SPAN_REWRITER(name, mark)                                                            \
  Text name(TextView text, std::span<const int> openers, std::span<const int> targets, \
            std::span<const int> closers);
#include "finders/punctuation/span_rewriters.def"
#undef SPAN_REWRITER

using SpanRewriter = Text (*)(TextView text, std::span<const int> openers, std::span<const int> targets,
                              std::span<const int> closers);

struct SpanRewriterEntry {
  const char* name;
  Byte mark;
  SpanRewriter rewrite;
};

// Every span rewriter as data, in the order the bracket marking runs them.
std::span<const SpanRewriterEntry> span_rewriters();

}  // namespace annotate
