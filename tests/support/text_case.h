// One case of a step that makes one text of another, for tables of cases.
#pragma once

#include <ostream>
#include <string>

namespace annotate::test_support {

// What the case shows, the text the step is given and what it must make.
struct TextCase {
  const char* what;
  std::string text;
  std::string expected;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }
};

}  // namespace annotate::test_support
