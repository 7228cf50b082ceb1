/*
 * Replaces the sentences of a text by syntax templates, doing the same work twice with different
 * letters. look_up_sentences gives one empty SentenceLookup to run_pass for each row of kPasses,
 * and a row names the members that pass reads and fills, so neither pass sees the other's output.
 * Within a pass, assign_query_key makes the key, look_up searches for it, and the result goes both
 * into the per-sentence list and onto the end of the joined syntax string.
 */
#include "driver/lookup.h"

#include <algorithm>
#include <string_view>

#include "core/strings.h"

namespace annotate {
namespace {

// What sets the two passes apart.
struct Pass {
  // Pointers to members, applied with .* in run_pass, let one loop serve both passes.
  const std::string PosStrings::*pos_string;
  const std::vector<int> PosStrings::*ends;  // index of each sentence's "#" in the string
  std::vector<std::string> SentenceLookup::*results;
  std::string SentenceLookup::*syntax;
  std::vector<std::string> SentenceLookup::*problems;
};

constexpr Pass kPasses[] = {
    {&PosStrings::str0i0, &PosStrings::ri036r, &SentenceLookup::fine_results, &SentenceLookup::syntax_all_fine,
     &SentenceLookup::v07i},
    {&PosStrings::str0a0, &PosStrings::coarse_ends, &SentenceLookup::coarse_results,
     &SentenceLookup::syntax_all_coarse, &SentenceLookup::v07},
};

int entry(std::span<const int> values, int k) { return value_or_zero(values, static_cast<std::size_t>(k)); }

// Makes `key` the query key of sentence k, as query_key gives it, in the
// storage the string already has.
void assign_query_key(std::string& key, const QueryNumbers& numbers, const std::string& pos_string,
                      const std::vector<int>& ends, int k) {
  const QueryDigits digits = three_number_digits(numbers.query_num_a, numbers.query_num_b, numbers.query_num_c,
                                                 static_cast<std::size_t>(k));
  const int size = static_cast<int>(pos_string.size());
  // With ends {4, 9}, sentence 0 covers 0 up to 5 and sentence 1 covers 5 up to 10; in a string of
  // 8 letters the latter stops at 8. Keeping `from` within the size also keeps substr from
  // throwing.
  const int from = std::clamp(k == 0 ? 0 : entry(ends, k - 1) + 1, 0, size);
  // The lower bound `from` keeps the length from going negative when an end lies before the
  // previous one; the letters are then empty.
  const int to = std::clamp(entry(ends, k) + 1, from, size);
  const std::string_view letters =
      std::string_view(pos_string).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  key.clear();
  key.reserve(digits.size() + 1 + letters.size());
  key.append(digits.data(), digits.size());
  key += ' ';
  key.append(letters);
}

void run_pass(const GrammarLibrary& library, const PosStrings& strings, const QueryNumbers& numbers,
              std::span<const int> period_pos, const Pass& pass, SentenceLookup& lookup) {
  std::vector<std::string>& results = lookup.*pass.results;
  std::string& syntax = lookup.*pass.syntax;
  std::vector<std::string>& problems = lookup.*pass.problems;
  const int sentences = keyed_sentences(numbers, static_cast<int>(period_pos.size()));
  // A negative count would turn into a huge size_t, hence the max.
  results.reserve(results.size() + static_cast<std::size_t>(std::max(sentences, 0)));
  // One key buffer serves every sentence.
  std::string key;
  for (int k = 0; k < sentences; ++k) {
    assign_query_key(key, numbers, strings.*pass.pos_string, strings.*pass.ends, k);
    std::string result;
    if (const std::string* found = look_up(library, key)) {
      // Copied, because the library keeps its template while `result` is moved away below.
      result = *found;
    } else {
      // A span of 5 gives "xxxxx", a span of 0 a single "x".
      result.assign(static_cast<std::size_t>(placeholder_length(numbers.sentence_span, k)), 'x');
      // Two sentences that lack the same key list it twice.
      problems.push_back(key);
    }
    // Must come before the move below, which gives up the content of `result`.
    syntax += result;
    results.push_back(std::move(result));
  }
}

}  // namespace

std::string query_digits(const QueryNumbers& numbers, int k) {
  return format_three_numbers(numbers.query_num_a, numbers.query_num_b, numbers.query_num_c,
                              static_cast<std::size_t>(k));
}

int keyed_sentences(const QueryNumbers& numbers, int n036) {
  return std::min(n036, static_cast<int>(numbers.query_num_a.size()));
}

std::string query_key(const QueryNumbers& numbers, const std::string& pos_string, const std::vector<int>& ends,
                      int k) {
  std::string key;
  assign_query_key(key, numbers, pos_string, ends, k);
  return key;
}

int placeholder_length(std::span<const int> sentence_span, int k) { return std::max(entry(sentence_span, k), 1); }

SentenceLookup look_up_sentences(const GrammarLibrary& library, const PosStrings& strings,
                                 const QueryNumbers& numbers, std::span<const int> period_pos) {
  SentenceLookup lookup;
  for (const Pass& pass : kPasses) run_pass(library, strings, numbers, period_pos, pass, lookup);
  return lookup;
}

}  // namespace annotate
