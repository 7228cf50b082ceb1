#include "finders/punctuation/span_rewriters.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

namespace annotate {
namespace {

struct Span {
  int opener;
  int closer;
};

// Every opener that a closer closes, with that closer: the lists are walked
// together in text order, each closer taking the latest opener still open.
std::vector<Span> closed_pairs(std::span<const int> openers, std::span<const int> closers) {
  std::vector<Span> pairs;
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
std::vector<Span> outermost_spans(std::vector<Span> pairs) {
  std::erase_if(pairs, [](const Span& s) { return s.closer <= s.opener; });
  std::sort(pairs.begin(), pairs.end(), [](const Span& a, const Span& b) { return a.opener < b.opener; });
  std::vector<Span> spans;
  for (const Span& s : pairs) {
    if (!spans.empty() && s.opener < spans.back().closer) {
      spans.back().closer = std::max(spans.back().closer, s.closer);
    } else {
      spans.push_back(s);
    }
  }
  return spans;
}

bool strictly_inside(const std::vector<Span>& spans, int position) {
  const auto after = std::partition_point(spans.begin(), spans.end(),
                                          [position](const Span& s) { return s.opener < position; });
  return after != spans.begin() && position < std::prev(after)->closer;
}

// Whether a rewriter's name says its mark ("..._to_8_in_...").
constexpr bool names_its_mark(std::string_view name, char mark) {
  const char says[] = {'_', 't', 'o', '_', mark, '_', 'i', 'n', '_'};
  return name.find(std::string_view(says, sizeof says)) != std::string_view::npos;
}

}  // namespace

Text recode_spans(TextView text, std::span<const int> openers, std::span<const int> targets,
                  std::span<const int> closers, Byte mark) {
  Text out(text.begin(), text.end());
  if (targets.empty()) return out;
  const std::vector<Span> spans = outermost_spans(closed_pairs(openers, closers));
  const int len = length_of(text);
  for (const int t : targets) {
    if (t >= 0 && t < len && strictly_inside(spans, t)) out[static_cast<std::size_t>(t)] = mark;
  }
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
