// A second, plainly written account of the enumeration item finders, for the
// tests to hold the finder tables against: the eighteen item classes written
// out by hand (class number, form, class word, item bytes, tags and runs of
// "$"), the names their finder pairs must carry, and byte-by-byte matchers of
// the two item forms and of the four lists of the enumeration step. None of
// it is read from the finder tables or the class table.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text.h"

namespace annotate::item_reference {

enum class Form { direct, three_space };

struct RefClass {
  int number;
  Form form;
  std::string word;         // the class word of the finder names
  bool two_byte;            // an item is a lead byte and the tested trail byte
  std::vector<Byte> bytes;  // the tested byte of item 1, 2, ... in item order
  std::string aggregate_tag;
  int aggregate_run;  // "$" after the tag: 0 in the direct form
  std::string item_tag;
  int item_run;
};

// The bytes first, first + 1, ..., last.
inline std::vector<Byte> bytes_from_to(int first, int last) {
  std::vector<Byte> out;
  for (int b = first; b <= last; ++b) out.push_back(static_cast<Byte>(b));
  return out;
}

// The stem list as it stands, entry 2 being 0xD1 and entry 10 repeating 0xFB.
inline std::vector<Byte> stem_list() {
  return {0xD7, 0xD1, 0xFB, 0xA1, 0xEC, 0xBA, 0xFD, 0xC1, 0xC9, 0xFB, 0xEA, 0xCF, 0xE7, 0xA5};
}

// The classes in the order of the enumeration step's blocks.
inline const std::vector<RefClass>& classes() {
  using enum Form;
  static const std::vector<RefClass> all = {
      {11, direct, "circled", true, bytes_from_to(0xD9, 0xE2), "m", 0, "m", 0},
      {12, direct, "numdot", true, bytes_from_to(0xB1, 0xC4), "m", 0, "m", 0},
      {13, direct, "paren", true, bytes_from_to(0xC5, 0xD8), "m", 0, "m", 0},
      {14, direct, "parencn", true, bytes_from_to(0xE5, 0xEE), "m", 0, "m", 0},
      {15, direct, "roman", true, bytes_from_to(0xF1, 0xFC), "m", 0, "m", 0},
      {16, direct, "smallroman", true, bytes_from_to(0xA1, 0xAA), "m", 0, "m", 0},
      {30, direct, "stem", true, stem_list(), "r", 0, "rz", 0},
      {51, direct, "lower", false, bytes_from_to('a', 'z'), "x", 0, "x", 0},
      {52, direct, "upper", false, bytes_from_to('A', 'Z'), "x", 0, "x", 0},
      {21, three_space, "circled", true, bytes_from_to(0xD9, 0xE2), "m", 3, "m", 3},
      {22, three_space, "numdot", true, bytes_from_to(0xB1, 0xC4), "m", 3, "m", 3},
      {23, three_space, "paren", true, bytes_from_to(0xC5, 0xD8), "m", 3, "m", 3},
      {24, three_space, "parencn", true, bytes_from_to(0xE5, 0xEE), "m", 3, "m", 3},
      {25, three_space, "roman", true, bytes_from_to(0xF1, 0xFC), "m", 3, "m", 3},
      {26, three_space, "smallroman", true, bytes_from_to(0xA1, 0xAA), "m", 3, "m", 3},
      {40, three_space, "stem", true, stem_list(), "r", 3, "r", 4},
      {61, three_space, "lower", false, bytes_from_to('a', 'z'), "x", 3, "x", 3},
      {62, three_space, "upper", false, bytes_from_to('A', 'Z'), "x", 3, "x", 3},
  };
  return all;
}

inline const RefClass& ref_class(int number) {
  for (const RefClass& c : classes()) {
    if (c.number == number) return c;
  }
  throw std::out_of_range("no item class " + std::to_string(number));
}

// The form part of a name: "mark2to6" for the direct form, "dollar3_mark2to6"
// ("dollar4_...") for the three-space form with that run of "$".
inline std::string form_suffix(int run) {
  return run == 0 ? std::string("mark2to6") : "dollar" + std::to_string(run) + "_mark2to6";
}

inline std::string aggregate_name(const RefClass& c) {
  return "find_any_" + c.word + "_" + c.aggregate_tag + "_" + form_suffix(c.aggregate_run);
}

// The name of item n's positions finder: the class word and n, or for a
// letter class "lower_"/"upper_" and the letter in lower case.
inline std::string item_name(const RefClass& c, int n) {
  std::string item;
  if (c.two_byte) {
    item = c.word + std::to_string(n);
  } else {
    item = c.word + "_" + std::string(1, static_cast<char>('a' + (n - 1)));
  }
  return "find_" + item + "_" + c.item_tag + "_" + form_suffix(c.item_run);
}

// The count twin of a positions finder's name.
inline std::string count_name(const std::string& find_name) { return "count" + find_name.substr(4); }

// The four lists of the enumeration step.
inline const std::vector<std::string>& list_names() {
  static const std::vector<std::string> names = {"find_mark2to7_for_items", "find_end_punct_dollar3",
                                                 "find_colon_wm_mark2to7", "find_colon_wm_dollar3"};
  return names;
}

// ---- Matchers, one byte after another, never at or past the text's end ----

inline bool has_byte_at(TextView t, std::size_t at, Byte b) { return at < t.size() && t[at] == b; }

inline bool has_digit_at(TextView t, std::size_t at, char lo, char hi) {
  return at < t.size() && t[at] >= static_cast<Byte>(lo) && t[at] <= static_cast<Byte>(hi);
}

// The literal s from offset at.
inline bool has_literal_at(TextView t, std::size_t at, const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!has_byte_at(t, at + i, static_cast<Byte>(s[i]))) return false;
  }
  return true;
}

inline bool in_set(const std::vector<Byte>& set, Byte b) {
  for (Byte x : set) {
    if (x == b) return true;
  }
  return false;
}

// A byte set as one flag per byte value.
using ByteFlags = std::array<bool, 256>;

inline ByteFlags flags_of(const std::vector<Byte>& set) {
  ByteFlags flags{};
  for (Byte b : set) flags[b] = true;
  return flags;
}

// Direct form at j: an item byte, then `head` ("/", the tag, "$"), a digit 2
// to 6 and "$".
inline bool direct_at(TextView t, std::size_t j, const ByteFlags& items, const std::string& head) {
  return items[t[j]] && has_literal_at(t, j + 1, head) && has_digit_at(t, j + 1 + head.size(), '2', '6') &&
         has_byte_at(t, j + 2 + head.size(), '$');
}

// Three-space form at j: an item byte, then `head` ("/", the tag and its run
// of "$"); then for K = 11 to 20 a digit 2 to 6 at j + K with "$" at
// j + K + 1, both inside the text.
inline bool three_space_at(TextView t, std::size_t j, const ByteFlags& items, const std::string& head) {
  if (!items[t[j]] || !has_literal_at(t, j + 1, head)) return false;
  for (std::size_t k = 11; k <= 20; ++k) {
    if (j + k + 1 < t.size() && t[j + k] >= '2' && t[j + k] <= '6' && t[j + k + 1] == '$') return true;
  }
  return false;
}

// Every offset where an item of the byte set stands in the form given by tag
// and run (run 0: the direct form).
inline Positions find_items(TextView t, const std::vector<Byte>& set, const std::string& tag, int run) {
  const ByteFlags items = flags_of(set);
  const std::string head = "/" + tag + std::string(static_cast<std::size_t>(run == 0 ? 1 : run), '$');
  Positions out;
  for (std::size_t j = 0; j < t.size(); ++j) {
    if (run == 0 ? direct_at(t, j, items, head) : three_space_at(t, j, items, head)) {
      out.push_back(static_cast<int>(j));
    }
  }
  return out;
}

// The second letter of the end tag a mark takes, or 0 for no end mark: ? and
// 0xBF take ww, . and 0xA3 wj, ! and 0xA1 wt.
inline char end_tag_letter(Byte b) {
  if (b == '?' || b == 0xBF) return 'w';
  if (b == '.' || b == 0xA3) return 'j';
  if (b == '!' || b == 0xA1) return 't';
  return 0;
}

inline bool is_colon(Byte b) { return b == ':' || b == 0xBA; }

// The four lists, each at its own recorded byte.
inline Positions find_list(TextView t, const std::string& name) {
  enum { marker, end_mark, colon_marker, colon_dollar3 } list;
  if (name == "find_mark2to7_for_items") {
    list = marker;
  } else if (name == "find_end_punct_dollar3") {
    list = end_mark;
  } else if (name == "find_colon_wm_mark2to7") {
    list = colon_marker;
  } else if (name == "find_colon_wm_dollar3") {
    list = colon_dollar3;
  } else {
    throw std::out_of_range("no list " + name);
  }
  Positions out;
  for (std::size_t j = 0; j < t.size(); ++j) {
    const Byte b = t[j];
    const int at = static_cast<int>(j);
    switch (list) {
      case marker:  // "$", a digit 2 to 7, "$"; at the first "$"
        if (b == '$' && has_digit_at(t, j + 1, '2', '7') && has_byte_at(t, j + 2, '$')) out.push_back(at);
        break;
      case end_mark:  // the mark, "/w", its letter, "$$$"; at the "w"
        if (end_tag_letter(b) != 0 &&
            has_literal_at(t, j + 1, std::string("/w") + end_tag_letter(b) + "$$$")) {
          out.push_back(at + 2);
        }
        break;
      case colon_marker:  // ":" or 0xBA, "/wm$", a digit 2 to 7, "$"; at the "/"
        if (is_colon(b) && has_literal_at(t, j + 1, "/wm$") && has_digit_at(t, j + 5, '2', '7') &&
            has_byte_at(t, j + 6, '$')) {
          out.push_back(at + 1);
        }
        break;
      case colon_dollar3:  // ":" or 0xBA, "/wm$$$"; at the "/"
        if (is_colon(b) && has_literal_at(t, j + 1, "/wm$$$")) out.push_back(at + 1);
        break;
    }
  }
  return out;
}

// ---- Texts that hold one item ----

// The item with tested byte b of class c, "/", the tag and, in the direct
// form, the gap marker "$<digit>$"; in the three-space form the run of "$",
// filler "@" and "<digit>$" with the digit k bytes after the tested byte. A
// two-byte item stands after the lead byte 0xA2, so its tested byte is at
// offset 1.
inline std::string item_text(const RefClass& c, Byte b, const std::string& tag, int run, int k = 11,
                             char digit = '2') {
  std::string s;
  if (c.two_byte) s += '\xA2';
  s += static_cast<char>(b);
  s += "/" + tag;
  if (run == 0) {
    s += std::string("$") + digit + "$";
    return s;
  }
  s += std::string(static_cast<std::size_t>(run), '$');
  s.resize(static_cast<std::size_t>(c.two_byte ? 1 : 0) + static_cast<std::size_t>(k), '@');
  s += std::string(1, digit) + "$";
  return s;
}

inline int item_offset(const RefClass& c) { return c.two_byte ? 1 : 0; }

}  // namespace annotate::item_reference
