#include "core/scan.h"

namespace annotate::scan {
namespace {

// Compares `count` elements from `elements` with the text from offset `at`;
// false as soon as one differs or the text ends.
bool run_matches(const ByteClass* elements, int count, TextView text, int at) {
  const int len = length_of(text);
  if (at < 0 || count > len - at) return false;
  for (int i = 0; i < count; ++i) {
    if (!elements[i].has(text[static_cast<std::size_t>(at + i)])) return false;
  }
  return true;
}

bool alternative_matches(const PatternView& pattern, const Alternative& alt, TextView text, int j) {
  const ByteClass* head = pattern.elements + alt.begin;
  if (!run_matches(head, alt.head, text, j)) return false;
  if (alt.window_hi == 0) return true;
  const ByteClass* tail = head + alt.head;
  for (int k = alt.window_lo; k <= alt.window_hi; ++k) {
    if (run_matches(tail, alt.tail, text, j + k)) return true;
  }
  return false;
}

}  // namespace

bool matches_at(const PatternView& pattern, TextView text, int j) {
  for (int a = 0; a < pattern.alternative_count; ++a) {
    if (alternative_matches(pattern, pattern.alternatives[a], text, j)) return true;
  }
  return false;
}

Positions find_all(const PatternView& pattern, TextView text) {
  Positions out;
  scan(pattern, text, [&out](int position) { out.push_back(position); });
  return out;
}

int count_all(const PatternView& pattern, TextView text) {
  int n = 0;
  scan(pattern, text, [&n](int) { ++n; });
  return n;
}

}  // namespace annotate::scan
