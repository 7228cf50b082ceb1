#include "driver/annotation.h"

#include <algorithm>
#include <string_view>

#include "core/strings.h"

namespace annotate {
namespace {

// The words of the expanded text over the blanks of a filled syntax string.
Text merge_words(const TagSkeleton& skeleton, const std::string& filled) {
  return splice_by_spans(skeleton.expanded, as_bytes(filled), skeleton.expanded_slash_pos, skeleton.word_len);
}

// The length of the string after the blank fill: every insertion adds its
// blanks, one beyond the end first pads up to it.
std::size_t filled_length(std::size_t length, std::span<const int> slash_pos, std::span<const int> word_len) {
  std::size_t cum = 0;
  const std::size_t tokens = std::min(slash_pos.size(), word_len.size());
  for (std::size_t j = 0; j < tokens; ++j) {
    if (slash_pos[j] < 0 || word_len[j] <= 0) continue;
    length = std::max(length, static_cast<std::size_t>(slash_pos[j]) + cum) + static_cast<std::size_t>(word_len[j]);
    cum += static_cast<std::size_t>(word_len[j]);
  }
  return length;
}

// The syntax string with the word blanks of fill_word_blanks, made in one
// buffer of its final length that starts as blanks: only the bytes of
// `syntax` are copied in. The first `end` bytes of the buffer are the string
// up to the last insertion and the bytes of `syntax` from `rest` on follow
// them. An insertion at or after `end` copies the bytes of the rest before
// it (the blanks of a pad are there already); one before `end`, which only
// a "/" list that steps back gives, moves the bytes after it. Ascending
// positions thus cost one pass instead of moving the tail at every token.
std::string with_word_blanks(std::string_view syntax, std::span<const int> slash_pos, std::span<const int> word_len) {
  std::string out(filled_length(syntax.size(), slash_pos, word_len), ' ');
  std::size_t end = 0;
  std::size_t rest = 0;
  std::size_t cum = 0;
  const std::size_t tokens = std::min(slash_pos.size(), word_len.size());
  for (std::size_t j = 0; j < tokens; ++j) {
    if (slash_pos[j] < 0 || word_len[j] <= 0) continue;
    const std::size_t at = static_cast<std::size_t>(slash_pos[j]) + cum;
    const std::size_t count = static_cast<std::size_t>(word_len[j]);
    if (at < end) {
      std::copy_backward(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(end),
                         out.begin() + static_cast<std::ptrdiff_t>(end + count));
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), count, ' ');
      end += count;
    } else {
      const std::size_t taken = std::min(at - end, syntax.size() - rest);
      syntax.copy(out.data() + end, taken, rest);
      rest += taken;
      end = at + count;
    }
    cum += count;
  }
  syntax.copy(out.data() + end, syntax.size() - rest, rest);
  return out;
}

}  // namespace

void fill_word_blanks(std::string& syntax, std::span<const int> slash_pos, std::span<const int> word_len) {
  syntax = with_word_blanks(syntax, slash_pos, word_len);
}

Positions blank_fill_slash_pos(std::span<const int> slash_pos, const QueryNumbers& numbers) {
  Positions fill(slash_pos.begin(), slash_pos.end());
  if (!fill.empty() && !numbers.sentence_span.empty()) fill.front() = 0;
  return fill;
}

Annotation annotate_text(const SentenceLookup& lookup, const TagSkeleton& skeleton, const QueryNumbers& numbers) {
  const Positions fill_at = blank_fill_slash_pos(skeleton.slash_pos, numbers);
  const std::string coarse = with_word_blanks(lookup.syntax_all_coarse, fill_at, skeleton.word_len);
  const std::string fine = with_word_blanks(lookup.syntax_all_fine, fill_at, skeleton.word_len);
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
