#include "driver/lookup.h"

#include <algorithm>

#include "core/strings.h"

namespace annotate {
namespace {

// What sets the two passes apart; the trace of each is its own.
struct Pass {
  const std::string Run::*pos_string;
  const std::vector<int> Run::*ends;  // index of each sentence's "#" in the string
  std::string Run::*syntax;
  std::vector<std::string> Run::*problems;
  bool shows_first_number_from_third;  // the fine pass, as each key is begun
  bool shows_results_of_first_two;     // the coarse pass, after each lookup
};

constexpr Pass kPasses[] = {
    {&Run::str0i0, &Run::ri036r, &Run::syntax_all_fine, &Run::v07i, true, false},
    {&Run::str0a0, &Run::rr036r, &Run::syntax_all_coarse, &Run::v07, false, true},
};

int entry(const std::vector<int>& values, int k) { return value_or_zero(values, static_cast<std::size_t>(k)); }

// The 30 query digits of sentence k: its three numbers, ten digits each.
std::string query_digits(const Run& run, int k) {
  return format_three_numbers(run.query_num_a, run.query_num_b, run.query_num_c, static_cast<std::size_t>(k));
}

// The sentences that have query numbers: every sentence end, unless the text
// gave none of them numbers (a skeleton without "/").
int keyed_sentences(const Run& run) {
  return std::min(run.n036, static_cast<int>(run.query_num_a.size()));
}

void run_pass(Run& run, const GrammarLibrary& library, const Pass& pass) {
  std::string& syntax = run.*pass.syntax;
  std::vector<std::string>& problems = run.*pass.problems;
  syntax.clear();
  problems.clear();
  for (int k = 0; k < keyed_sentences(run); ++k) {
    if (pass.shows_first_number_from_third && k >= 2) run.console.label(query_digits(run, k).substr(0, 10));
    const std::string key = query_key(run, run.*pass.pos_string, run.*pass.ends, k);
    std::string result;
    if (const std::string* found = look_up(library, key)) {
      result = *found;
    } else {
      result.assign(static_cast<std::size_t>(placeholder_length(run, k)), 'x');
      problems.push_back(key);
    }
    syntax += result;
    if (pass.shows_results_of_first_two && k < 2 && run.n036 >= 2) run.console.label(result);
  }
}

}  // namespace

void print_query_numbers(Run& run) {
  run.console.label("-------注：通过共享资源添加库数据。！--------");
  run.console.label("---------------（p036[]）各分句包含的查询数字------ ：           ");
  for (int k = 0; k < keyed_sentences(run); ++k) {
    run.console.label(query_digits(run, k));
    run.console.label("---");
  }
  run.console.label("--------------------");
}

std::string query_key(const Run& run, const std::string& pos_string, const std::vector<int>& ends, int k) {
  std::string key = query_digits(run, k);
  key += ' ';
  const int size = static_cast<int>(pos_string.size());
  const int from = std::clamp(k == 0 ? 0 : entry(ends, k - 1) + 1, 0, size);
  const int to = std::clamp(entry(ends, k) + 1, from, size);
  key.append(pos_string, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  return key;
}

int placeholder_length(const Run& run, int k) {
  const int span = entry(run.sentence_span, k);
  int x = span - 2;
  if (k == 0) {
    if (span >= length_of(run.skeleton) && run.n036 <= 2) {
      x = entry(run.period_pos, run.n036 - 1) - 2;
    } else if (span <= 2) {
      x = 1;
    }
  }
  return std::max(x, 1);
}

void look_up_sentences(Run& run, const GrammarLibrary& library) {
  const Pass& fine = kPasses[0];
  const Pass& coarse = kPasses[1];
  run_pass(run, library, fine);
  run.console.label("--------------查得的句法字符串----：");
  run.console.label(run.syntax_all_fine);
  run_pass(run, library, coarse);
}

}  // namespace annotate
