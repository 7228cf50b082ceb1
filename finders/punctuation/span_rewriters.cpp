#include "finders/punctuation/span_rewriters.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace annotate {
namespace {

// Every opener that a closer closes, with that closer: the lists are walked
// together in text order, each closer taking the latest opener still open.
std::vector<BracketSpan> closed_pairs(std::span<const int> openers, std::span<const int> closers) {
  std::vector<BracketSpan> pairs;
  std::vector<int> open;
  std::size_t i = 0;
  for (const int closer : closers) {
    while (i < openers.size() && openers[i] < closer) open.push_back(openers[i++]);
    if (open.empty()) continue;  // a closer with nothing open
    pairs.push_back({open.back(), closer});
    open.pop_back();
  }
  return pairs;
}

// The outermost spans of the pairs, ascending and apart: a pair inside
// another is part of it. Pairs from ascending lists nest or stand apart;
// from lists that do not ascend they may overlap, and are then joined.
std::vector<BracketSpan> outermost_spans(std::vector<BracketSpan> pairs) {
  std::erase_if(pairs, [](const BracketSpan& s) { return s.closer <= s.opener; });
  std::sort(pairs.begin(), pairs.end(), [](const BracketSpan& a, const BracketSpan& b) { return a.opener < b.opener; });
  std::vector<BracketSpan> spans;
  for (const BracketSpan& s : pairs) {
    if (!spans.empty() && s.opener < spans.back().closer) {
      spans.back().closer = std::max(spans.back().closer, s.closer);
    } else {
      spans.push_back(s);
    }
  }
  return spans;
}

// Whether a rewriter's name says its mark ("..._to_8_in_...").
constexpr bool names_its_mark(std::string_view name, char mark) {
  const char says[] = {'_', 't', 'o', '_', mark, '_', 'i', 'n', '_'};
  return name.find(std::string_view(says, sizeof says)) != std::string_view::npos;
}

}  // namespace

std::vector<BracketSpan> bracket_spans(std::span<const int> openers, std::span<const int> closers) {
  return outermost_spans(closed_pairs(openers, closers));
}

void mark_inside_spans(Text& text, std::span<const BracketSpan> spans, std::span<const int> targets, Byte mark) {
  const int len = length_of(text);
  // `span` is the first span that ends after the target; the spans ascend
  // and stand apart, so a target lies inside a span only if it lies inside
  // that one.
  auto span = spans.begin();
  int previous = std::numeric_limits<int>::min();
  for (const int t : targets) {
    if (t < previous) span = spans.begin();
    previous = t;
    while (span != spans.end() && span->closer <= t) ++span;
    if (span != spans.end() && span->opener < t && t >= 0 && t < len) text[static_cast<std::size_t>(t)] = mark;
  }
}

Text recode_spans(TextView text, std::span<const int> openers, std::span<const int> targets,
                  std::span<const int> closers, Byte mark) {
  Text out(text.begin(), text.end());
  if (targets.empty()) return out;
  const std::vector<BracketSpan> spans = bracket_spans(openers, closers);
  mark_inside_spans(out, spans, targets, mark);
  return out;
}

#define SPAN_REWRITER(name, mark)                                                          \
  static_assert(names_its_mark(#name, mark), #name " must name the mark of its row");      \
  Text name(TextView text, std::span<const int> openers, std::span<const int> targets,     \
            std::span<const int> closers) {                                                \
    return recode_spans(text, openers, targets, closers, static_cast<Byte>(mark));         \
  }
#include "finders/punctuation/span_rewriters.def"
#undef SPAN_REWRITER

std::span<const SpanRewriterEntry> span_rewriters() {
  static const SpanRewriterEntry entries[] = {
#define SPAN_REWRITER(name, mark) {#name, static_cast<Byte>(mark), &name},
#include "finders/punctuation/span_rewriters.def"
#undef SPAN_REWRITER
  };
  return entries;
}

}  // namespace annotate
