// Replace-all written plainly, as the checks of the faster rewriting compare
// with.
#pragma once

#include <string>

namespace annotate::test_support {

// Replace-all by its definition: every search starts again at the start of
// the text.
inline std::string replace_from_start(std::string s, const std::string& old_text, const std::string& new_text) {
  for (auto at = s.find(old_text); at != std::string::npos; at = s.find(old_text)) {
    s.replace(at, old_text.size(), new_text);
  }
  return s;
}

}  // namespace annotate::test_support
