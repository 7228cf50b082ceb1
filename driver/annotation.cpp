#include "driver/annotation.h"

#include <algorithm>

#include "core/strings.h"

namespace annotate {
namespace {

// The words of the expanded text over the blanks of a filled syntax string.
Text merge_words(const TagSkeleton& skeleton, const std::string& filled) {
  return splice_by_spans(skeleton.expanded, as_bytes(filled), skeleton.expanded_slash_pos, skeleton.word_len);
}

}  // namespace

void fill_word_blanks(std::string& syntax, std::span<const int> slash_pos, std::span<const int> word_len) {
  std::size_t cum = 0;
  const std::size_t tokens = std::min(slash_pos.size(), word_len.size());
  for (std::size_t j = 0; j < tokens; ++j) {
    if (slash_pos[j] < 0 || word_len[j] <= 0) continue;
    const std::size_t at = static_cast<std::size_t>(slash_pos[j]) + cum;
    if (at > syntax.size()) syntax.resize(at, ' ');
    syntax.insert(at, static_cast<std::size_t>(word_len[j]), ' ');
    cum += static_cast<std::size_t>(word_len[j]);
  }
}

Positions blank_fill_slash_pos(std::span<const int> slash_pos, const QueryNumbers& numbers) {
  Positions fill(slash_pos.begin(), slash_pos.end());
  if (!fill.empty() && !numbers.sentence_span.empty()) fill.front() = 0;
  return fill;
}

Annotation annotate_text(const SentenceLookup& lookup, const TagSkeleton& skeleton, const QueryNumbers& numbers) {
  const Positions fill_at = blank_fill_slash_pos(skeleton.slash_pos, numbers);
  std::string coarse = lookup.syntax_all_coarse;
  std::string fine = lookup.syntax_all_fine;
  fill_word_blanks(coarse, fill_at, skeleton.word_len);
  fill_word_blanks(fine, fill_at, skeleton.word_len);
  Annotation annotation;
  annotation.annotated = merge_words(skeleton, coarse);
  annotation.str08i = merge_words(skeleton, fine);
  return annotation;
}

std::string token_count_fields(std::span<const int> p003) {
  std::string fields;
  for (const int field : p003) fields += std::to_string(field) + ",";
  return fields;
}

OutputFiles make_output_files(const Annotation& annotation, std::span<const int> p003) {
  return OutputFiles{annotation.annotated, token_count_fields(p003), "1"};
}

}  // namespace annotate
