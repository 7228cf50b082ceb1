// The texts the benchmarks run on: the GBK inputs of bench/data and texts of
// any length made of library sentences.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "driver/pipeline.h"
#include "driver/run.h"
#include "platform/console.h"

namespace annotate::bench {

// A file of bench/data, as bytes.
inline std::string read_input(const std::string& name) {
  std::ifstream in(std::string(ANNOTATE_BENCH_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Library sentences, three blanks between tokens, up to `limit` bytes (the
// text of bench/data/library.txt for 1000).
inline std::string library_text(std::size_t limit) {
  // 我/rr   吃/v   了/ule   一/m   个/q   苹果/n   。/wj   (GBK)
  const std::string sentence =
      "\xCE\xD2/rr   \xB3\xD4/v   \xC1\xCB/ule   \xD2\xBB/m   \xB8\xF6/q   \xC6\xBB\xB9\xFB/n   \xA1\xA3/wj   ";
  std::string text;
  while (text.size() + sentence.size() <= limit) text += sentence;
  return text;
}

// The tag skeleton the steps make of `input`.
inline Text skeleton_of(const std::string& input) {
  auto console = platform::Console::in_memory();
  const Run run = run_steps(Text(input.begin(), input.end()), console);
  return run.tag_skeleton.skeleton;
}

}  // namespace annotate::bench
