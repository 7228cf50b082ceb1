// The grammar library: what every row's key and template must keep, the map
// the rows fill, and the exact-match lookup.
#include "driver/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/trace.h"
#include "platform/console.h"

namespace annotate {
namespace {

// ---- reading keys and templates

// What the digits of a key say (digits counted from 0).
struct KeyFields {
  std::string digits;  // the 30 query digits
  int span = 0;        // digits 11 to 13
  int end1 = 0;        // digit 14: 1 wj, 2 ww, 3 wt
  int end2 = 0;        // digit 15: 2 wm
  int commas = 0;      // digit 16
  int count = 0;       // digits 21 and 22, the token count field
  std::string pos;     // the POS letters after the blank
};

int digits_value(std::string_view key, std::size_t at, std::size_t n) {
  return std::stoi(std::string(key.substr(at, n)));
}

std::optional<KeyFields> read_key(std::string_view key) {
  if (key.size() < 32 || key[30] != ' ' || key.back() != '#') return std::nullopt;
  for (std::size_t i = 0; i < 30; ++i) {
    if (std::isdigit(static_cast<unsigned char>(key[i])) == 0) return std::nullopt;
  }
  KeyFields f;
  f.digits = std::string(key.substr(0, 30));
  f.span = digits_value(key, 11, 3);
  f.end1 = digits_value(key, 14, 1);
  f.end2 = digits_value(key, 15, 1);
  f.commas = digits_value(key, 16, 1);
  f.count = digits_value(key, 21, 2);
  f.pos = std::string(key.substr(31));
  return f;
}

// The end mark's tag that a key's end-type digits name ("" for none).
std::string end_tag(const KeyFields& f) {
  if (f.end2 == 2 && f.end1 == 0) return "wm";
  if (f.end2 != 0) return "";
  switch (f.end1) {
    case 1: return "wj";
    case 2: return "ww";
    case 3: return "wt";
    default: return "";
  }
}

struct Element {
  std::string digits;  // the eight digits
  std::string tag;
  std::string text;    // the whole element
};

// Splits a template into its elements; nullopt unless the whole text is
// elements "_ss", eight digits, a tag of letters and digits, "$".
std::optional<std::vector<Element>> read_template(std::string_view t) {
  std::vector<Element> out;
  std::size_t i = 0;
  while (i < t.size()) {
    if (t.substr(i, 3) != "_ss" || i + 11 > t.size()) return std::nullopt;
    const std::size_t start = i;
    Element e;
    e.digits = std::string(t.substr(i + 3, 8));
    if (!std::all_of(e.digits.begin(), e.digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    i += 11;
    while (i < t.size() && (std::islower(static_cast<unsigned char>(t[i])) != 0 ||
                            std::isdigit(static_cast<unsigned char>(t[i])) != 0)) {
      e.tag += t[i++];
    }
    if (e.tag.empty() || i >= t.size() || t[i] != '$') return std::nullopt;
    ++i;
    e.text = std::string(t.substr(start, i - start));
    out.push_back(e);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// One token of a key's POS part: a letter, a tag spelled out with "*" (the
// letters joined: "r*r" is the tag rr), "," or "#".
struct PosToken {
  std::string tag;
  bool spelled = false;
};

std::vector<PosToken> read_pos(std::string_view pos) {
  std::vector<PosToken> out;
  std::size_t i = 0;
  while (i < pos.size()) {
    PosToken t{std::string(1, pos[i++]), false};
    while (i + 1 < pos.size() && pos[i] == '*') {
      t.tag += pos[i + 1];
      t.spelled = true;
      i += 2;
    }
    out.push_back(t);
  }
  return out;
}

// The coarse POS part a fine part stands for: every spelled tag its letter.
std::string coarse_of(std::string_view pos) {
  std::string out;
  for (const PosToken& t : read_pos(pos)) out += t.tag[0];
  return out;
}

bool is_fine(std::string_view key) { return key.find('*') != std::string_view::npos; }

// Families whose detailed tags a fine key spells out; a plain letter of one
// of them in a fine key is the family's plain tag.
constexpr std::string_view kSpelledFamilies = "nvarqpcux";
// Letters that begin a POS family: inside a tag they would make a token.
constexpr std::string_view kFamilyLetters = "ntsfvabzrmqdpcueyohkx";

// Whether the element's tag can be the key's plain letter: the letter itself,
// and in a fine key, for a family without detailed tags, the letter followed
// by letters of no family (mg, a numeral morpheme).
bool plain_letter_fits(char letter, std::string_view tag, bool fine) {
  if (tag.empty() || tag[0] != letter) return false;
  if (tag.size() == 1) return true;
  if (!fine) return true;  // the coarse letter of any tag of the family
  if (kSpelledFamilies.find(letter) != std::string_view::npos) return false;
  return std::none_of(tag.begin() + 1, tag.end(),
                      [](char c) { return kFamilyLetters.find(c) != std::string_view::npos; });
}

// Walks the elements along the key's POS tokens: one element per token, a
// numeral and its classifier ("m" "q") may be one element tagged mq. Returns
// what does not fit, or "" when everything does.
std::string match_elements(const KeyFields& f, const std::vector<Element>& elements, bool fine) {
  const std::vector<PosToken> tokens = read_pos(f.pos);
  std::size_t t = 0;
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const Element& el = elements[e];
    if (t >= tokens.size()) return "element " + el.text + " has no token";
    const PosToken& tok = tokens[t];
    if (tok.tag == "#") {
      if (e + 1 != elements.size()) return "elements after the end mark";
      if (el.tag != end_tag(f)) return "end element " + el.text + " for end type " + f.digits.substr(14, 2);
      ++t;
    } else if (tok.tag == ",") {
      if (el.text != "_ss00000000wd$") return "comma element " + el.text;
      ++t;
    } else if (tok.spelled) {
      if (el.tag != tok.tag) return "element " + el.text + " for spelled " + tok.tag;
      ++t;
    } else if (el.tag == "mq" && tok.tag == "m" && t + 1 < tokens.size() && tokens[t + 1].tag == "q" &&
               !tokens[t + 1].spelled) {
      t += 2;
    } else {
      if (!plain_letter_fits(tok.tag[0], el.tag, fine)) return "element " + el.text + " for letter " + tok.tag;
      ++t;
    }
  }
  if (t != tokens.size()) return "tokens without an element";
  return "";
}

const LibraryRow& row(int number) { return library_rows()[static_cast<std::size_t>(number - 1)]; }

// ---- the whole table

// Marks of their own that three rows keep; everything else follows the rules.
const std::map<int, std::string>& marked_rows() {
  static const std::map<int, std::string> rows = {
      {55, "its one token is coded 00, not 20"},
      {118, "its end mark is coded 20"},
      {155, "the vf of its second clause carries type 04"},
  };
  return rows;
}

TEST(LibraryRows, NumberedInOrderWithWellFormedKeys) {
  const auto rows = library_rows();
  ASSERT_EQ(rows.size(), 177u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].key);
    EXPECT_EQ(rows[i].number, static_cast<int>(i) + 1);
    const auto f = read_key(rows[i].key);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->digits.substr(0, 10), "1000000000");
    EXPECT_EQ(f->digits[10], '1');
    EXPECT_EQ(f->digits[20], '1');
    EXPECT_NE(end_tag(*f), "");
  }
}

TEST(LibraryRows, EveryTemplateFitsItsKey) {
  for (const LibraryRow& r : library_rows()) {
    SCOPED_TRACE("row " + std::to_string(r.number) + ": " + std::string(r.key));
    const KeyFields f = *read_key(r.key);
    const auto elements = read_template(r.syntax);
    ASSERT_TRUE(elements.has_value()) << r.syntax;
    EXPECT_EQ(static_cast<int>(elements->size()), f.count);
    EXPECT_EQ(static_cast<int>(r.syntax.size()), f.span);
    const auto commas = std::count_if(elements->begin(), elements->end(),
                                      [](const Element& e) { return e.tag == "wd"; });
    EXPECT_EQ(commas, f.commas);
    EXPECT_EQ(match_elements(f, *elements, is_fine(r.key)), "");
  }
}

// The digits by the library's scheme (see driver/library.def), read back
// from each template and its key alone.
std::string scheme_fault(const KeyFields& f, const std::vector<Element>& elements) {
  const std::string end = end_tag(f);
  std::vector<const Element*> members;
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    const std::string& tag = elements[i].tag;
    if (tag != "wd" && tag != "cc" && tag != "y") members.push_back(&elements[i]);
  }
  if (members.empty()) return "no member";
  if (elements.back().digits != "00000000") return elements.back().text + ": end mark, digits 0";
  const bool one_token = elements.size() == 2;
  const bool clauses = members.front()->digits[0] == '1';
  const auto role_of = [&](const Element& e) { return clauses ? e.digits[1] : e.digits[2]; };
  const auto type_of = [](const Element& e) { return e.digits.substr(4, 2); };

  int clause = 1;
  int conjunctions = 0;
  bool after_conjunction = false;
  std::map<std::pair<int, char>, int> repeats;
  std::vector<std::pair<int, std::string>> clause_types;  // per member: clause, type
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    const Element& e = elements[i];
    if (e.tag == "wd" || e.tag == "y") {
      if (e.digits != "00000000") return e.text + ": no member, digits 0";
      if (e.tag == "wd") {
        if (!clauses) return "a comma in a one-clause template";
        ++clause;
      }
      continue;
    }
    if (e.tag == "cc") {
      if (e.digits != "0000000" + std::to_string(++conjunctions)) return e.text + ": conjunction number";
      after_conjunction = true;
      continue;
    }
    const char role = role_of(e);
    if (role < '1' || role > '6') return e.text + ": role";
    if (one_token) {
      if (e.digits.substr(0, 2) != "20" || e.digits[3] != '0' || e.digits.substr(6) != "00") {
        return e.text + ": one-token form";
      }
    } else if (clauses) {
      const int number = e.digits[6] - '0';
      if (number == clause + 1 && after_conjunction) clause = number;
      if (e.digits[0] != '1' || e.digits.substr(2, 2) != "00" || number != clause) return e.text + ": clause form";
    } else {
      if (e.digits.substr(0, 2) != "00" || e.digits[3] != '0' || e.digits[6] != '0') {
        return e.text + ": one-clause form";
      }
    }
    after_conjunction = false;
    if (!one_token) {
      const int repeat = e.digits[7] - '0';
      if (role <= '3') {
        int& next = repeats[{clause, role}];
        if (repeat != next) return e.text + ": repeat count";
        ++next;
      } else if (repeat != 0) {
        return e.text + ": repeat of a role that does not count";
      }
    }
    clause_types.emplace_back(clause, type_of(e));
  }
  if (clauses && clause < 2) return "one clause coded as several";
  for (const auto& [c, type] : clause_types) {
    std::set<std::string> allowed;
    if (c < clause) {
      allowed = {"04"};
    } else if (end == "wj") {
      allowed = {"04"};
    } else if (end == "ww") {
      allowed = {"05"};
    } else if (end == "wt") {
      allowed = {"06", "07"};
    } else {
      allowed = {"00"};
    }
    if (allowed.count(type) == 0) return "clause " + std::to_string(c) + " has type " + type;
  }
  for (std::size_t i = 1; i < clause_types.size(); ++i) {
    if (clause_types[i].first == clause_types[i - 1].first && clause_types[i].second != clause_types[i - 1].second) {
      return "two types in one clause";
    }
  }
  return "";
}

TEST(LibraryRows, EveryTemplateFollowsTheDigitScheme) {
  // The fine key of a marked row's sentence has the same template, marks
  // included.
  std::map<std::string_view, std::string> marked;
  for (const auto& [number, mark] : marked_rows()) marked[row(number).syntax] = mark;
  for (const LibraryRow& r : library_rows()) {
    SCOPED_TRACE("row " + std::to_string(r.number) + ": " + std::string(r.syntax));
    const std::string fault = scheme_fault(*read_key(r.key), *read_template(r.syntax));
    if (const auto mark = marked.find(r.syntax); mark != marked.end()) {
      EXPECT_NE(fault, "") << "the row no longer keeps its mark: " << mark->second;
    } else {
      EXPECT_EQ(fault, "");
    }
  }
}

TEST(LibraryRows, AFineKeyHasItsCoarseKeysTemplate) {
  const auto rows = library_rows();
  const GrammarLibrary library = build_grammar_library();
  int fine_rows = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!is_fine(rows[i].key)) continue;
    ++fine_rows;
    SCOPED_TRACE(rows[i].key);
    const std::string coarse = std::string(rows[i].key.substr(0, 31)) + coarse_of(rows[i].key.substr(31));
    // The nearest row before it that has the coarse key of the same sentence.
    const LibraryRow* before = nullptr;
    for (std::size_t j = i; j-- > 0;) {
      if (rows[j].key == coarse) {
        before = &rows[j];
        break;
      }
    }
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(rows[i].syntax, before->syntax) << "row " << rows[i].number << " against row " << before->number;
    const std::string* held_fine = look_up(library, rows[i].key);
    const std::string* held_coarse = look_up(library, coarse);
    ASSERT_TRUE(held_fine != nullptr && held_coarse != nullptr);
    EXPECT_EQ(*held_fine, *held_coarse);
  }
  EXPECT_EQ(fine_rows, 77);
}

// ---- the filled map

TEST(GrammarLibrary, HoldsEachKeyOnceWithItsLastRowsTemplate) {
  const GrammarLibrary library = build_grammar_library();
  EXPECT_EQ(library.size(), 159u);
  std::map<std::string_view, const LibraryRow*> last;
  for (const LibraryRow& r : library_rows()) last[r.key] = &r;
  ASSERT_EQ(last.size(), library.size());
  for (const auto& [key, r] : last) {
    const std::string* held = look_up(library, key);
    ASSERT_NE(held, nullptr) << key;
    EXPECT_EQ(*held, r->syntax) << "row " << r->number;
  }
}

TEST(GrammarLibrary, RepeatedKeysAreExactlyTheKnownPairs) {
  struct Pair {
    int first;
    int second;
    bool same_template;
  };
  const std::vector<Pair> pairs = {
      {45, 52, true},   {60, 66, true},   {61, 67, true},   {75, 82, true},   {76, 83, true},
      {80, 94, true},   {81, 95, true},   {102, 106, true}, {103, 107, true}, {114, 120, true},
      {115, 119, true}, {46, 55, false},  {47, 56, false},  {77, 88, false},  {78, 89, false},
      {90, 91, false},  {167, 169, false}, {168, 170, false},
  };
  std::multimap<std::string_view, int> by_key;
  for (const LibraryRow& r : library_rows()) by_key.emplace(r.key, r.number);
  std::set<std::pair<int, int>> repeated;
  for (auto it = by_key.begin(); it != by_key.end();) {
    const auto range = by_key.equal_range(it->first);
    ASSERT_LE(std::distance(range.first, range.second), 2) << it->first;
    if (std::distance(range.first, range.second) == 2) {
      repeated.insert({range.first->second, std::next(range.first)->second});
    }
    it = range.second;
  }
  std::set<std::pair<int, int>> expected;
  for (const Pair& p : pairs) expected.insert({p.first, p.second});
  EXPECT_EQ(repeated, expected);

  const GrammarLibrary library = build_grammar_library();
  for (const Pair& p : pairs) {
    SCOPED_TRACE("rows " + std::to_string(p.first) + " and " + std::to_string(p.second));
    EXPECT_EQ(row(p.first).syntax == row(p.second).syntax, p.same_template);
    EXPECT_EQ(*look_up(library, row(p.first).key), row(p.second).syntax);
  }
}

// ---- lookup

TEST(GrammarLibrary, FindsAKeyOnlyByExactEquality) {
  const GrammarLibrary library = build_grammar_library();
  const std::string row1 = "100000000010831000001060000000 rvumqn#";
  const std::string row1_template =
      "_ss00100400rr$_ss00200400v$_ss00600400ule$_ss00400400mq$_ss00300400n$_ss00000000wj$";
  const auto changed = [](std::string key, std::size_t at, char c) {
    key[at] = c;
    return key;
  };
  struct Case {
    std::string what;
    std::string key;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {"row 1's coarse key", row1, row1_template},
      {"the fine key of the same sentence", "100000000010831000001060000000 r*rvu*l*emqn#", row1_template},
      {"rows 46 and 55 share a key: the later template", std::string(row(46).key),
       "_ss00100700rr$_ss00000000wt$"},
      {"one span digit changed", changed(row1, 12, '4'), std::nullopt},
      {"the last digit changed", changed(row1, 29, '1'), std::nullopt},
      {"the end-type digit changed", changed(row1, 14, '5'), std::nullopt},
      {"a nesting digit in the first query number", changed(row1, 4, '1'), std::nullopt},
      {"the first query number 2000000000", changed(row1, 0, '2'), std::nullopt},
      {"the blank replaced", changed(row1, 30, '$'), std::nullopt},
      {"the blank left out", row1.substr(0, 30) + row1.substr(31), std::nullopt},
      {"a second blank", row1.substr(0, 31) + " " + row1.substr(31), std::nullopt},
      {"one POS letter changed", changed(row1, 35, 'v'), std::nullopt},
      {"the end mark left out", row1.substr(0, row1.size() - 1), std::nullopt},
      {"one letter more", row1 + "#", std::nullopt},
      {"digits only", row1.substr(0, 30), std::nullopt},
      {"the fine key with one spelled tag plain", "100000000010831000001060000000 r*rvumqn#", std::nullopt},
      {"row 168, as spelled", std::string(row(168).key), std::string(row(170).syntax)},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string* held = look_up(library, c.key);
    if (c.found) {
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(*held, *c.found);
    } else {
      EXPECT_EQ(held, nullptr);
    }
  }
}

TEST(GrammarLibrary, TheStepPrintsItsLabelAndFillsTheLibrary) {
  auto console = platform::Console::in_memory();
  trace_library(console);
  const GrammarLibrary library = build_grammar_library();
  console.flush();
  EXPECT_EQ(console.captured(), "---ok--进入语法标注库---");
  EXPECT_EQ(library, build_grammar_library());
}

}  // namespace
}  // namespace annotate
