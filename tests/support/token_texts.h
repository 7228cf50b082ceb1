// Random texts made of tokens (tags, separators, marks) with stray bytes
// between them, for the tests that hold a one-pass row set against each row's
// own scan; and the set's lists over a text.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/scan.h"
#include "core/text.h"

namespace annotate::test_support {

inline TextView view_of(const std::string& s) { return {reinterpret_cast<const Byte*>(s.data()), s.size()}; }

// The tags of the tagset and the longer words the letter lists pick inside,
// with the skeleton's separators; and the stray bytes between them.
inline const std::vector<std::string> kTagTokens = {
    "n",   "nr",  "nr1", "nr2",  "nrj",  "nrf",   "ns",    "nsf",  "nt",   "nz",  "nl",  "ng",  "nw",
    "t",   "tg",  "s",   "f",    "v",    "vd",    "vn",    "vshi", "vyou", "vf",  "vx",  "vi",  "vl",
    "vg",  "a",   "ad",  "an",   "ag",   "al",    "b",     "z",    "r",    "rr",  "ri",  "rz",  "rzt",
    "rzs", "rzv", "ry",  "ryt",  "rys",  "ryv",   "rg",    "m",    "q",    "qt",  "qv",  "d",   "p",
    "pba", "pbei", "c",  "cc",   "ci",   "u",     "uzhe",  "ule",  "uguo", "ude1", "ude2", "ude3", "usuo",
    "udeng", "uyy", "uyi", "udh", "uls", "uzhi",  "ulian", "e",    "y",    "o",   "h",   "k",   "x",
    "xx",  "xi",  "xu",  "wh",   "wb",   "wky",   "wkz",   "wm",   "wp",   "wf",  "ws",  "wn",  "1ky",
    "1kz", "delete", "url", "URL", "XU", "@",     "$",     "/",    "$2$",  "@@",
};
inline const std::string kTagStray = "abcdefghijklmnopqrstuvwxyz0123456789@$/XUR";

// `count` tokens, each a stray byte one time in four and a token otherwise,
// each followed by `joiner` three times in four (`joiner_often`) or one time
// in four.
inline std::string random_tokens(const std::vector<std::string>& tokens, std::string_view stray, std::size_t count,
                                 std::mt19937& rng, char joiner, bool joiner_often) {
  std::uniform_int_distribution<std::size_t> token(0, tokens.size() - 1);
  std::uniform_int_distribution<std::size_t> stray_byte(0, stray.size() - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += coin(rng) == 0 ? std::string(1, stray[stray_byte(rng)]) : tokens[token(rng)];
    if ((coin(rng) != 0) == joiner_often) text += joiner;
  }
  return text;
}

// A skeleton-like text of tags joined by "@".
inline std::string random_skeleton(std::size_t count, std::mt19937& rng) {
  return random_tokens(kTagTokens, kTagStray, count, rng, '@', true);
}

// The set's lists over `text`, one per row; lists that held something before
// must come back with only the row's positions.
inline std::vector<Positions> row_set_lists(const scan::RowIndexView& set, TextView text) {
  std::vector<Positions> lists(set.rows.size(), Positions{-1});
  scan::find_all_rows(set, text, lists);
  return lists;
}

}  // namespace annotate::test_support
