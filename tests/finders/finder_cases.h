// Cases of finder pairs: a text and what each of several finder pairs lists
// in it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace annotate::finder_cases {

// One finder pair; `count` is null for a finder without a count twin.
struct Pair {
  const char* name;
  Positions (*find)(TextView);
  int (*count)(TextView);
};

// The pair find_<word> / count_<word>.
#define FINDER_PAIR(word) \
  ::annotate::finder_cases::Pair { "find_" #word, &find_##word, &count_##word }

struct Expect {
  Pair pair;
  Positions list;
};

struct Case {
  const char* what;
  std::string text;
  std::vector<Expect> expects;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// A token of the tag skeleton: "/", eight "@", the tag. Its first letter
// stands 9 bytes after the "/".
inline std::string token(std::string_view tag) { return "/@@@@@@@@" + std::string(tag); }

// The tag skeleton of a run of tags, one "$" after each but the last.
inline std::string skeleton(std::initializer_list<std::string_view> tags) {
  std::string s;
  for (std::string_view tag : tags) {
    if (!s.empty()) s += '$';
    s += token(tag);
  }
  return s;
}

// Every pair of the case lists what it expects, and counts as many.
inline void expect_case(const Case& c) {
  const TextView text = as_bytes(c.text);
  for (const Expect& e : c.expects) {
    EXPECT_EQ(e.pair.find(text), e.list) << e.pair.name << " on " << c.what << ": " << c.text;
    if (e.pair.count != nullptr) {
      EXPECT_EQ(e.pair.count(text), static_cast<int>(e.list.size()))
          << e.pair.name << " (count) on " << c.what << ": " << c.text;
    }
  }
}

}  // namespace annotate::finder_cases
