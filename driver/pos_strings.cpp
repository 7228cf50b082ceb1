#include "driver/pos_strings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/families.h"
#include "driver/run.h"
#include "driver/trace.h"

namespace annotate {
namespace {

// The labels of the trace, in the order they are printed.
// Before the coarse POS string.
constexpr std::string_view kCoarseStringLabel =
    "-----------------词性句点总数组转化为类型化词性字符串  string  str0a0--：";
// Before the fine POS string.
constexpr std::string_view kFineStringLabel =
    "-----------------注：把词性字符串  string  str0a0中的词性类型进行细分后就变成一个新的字符串  string  str0i0----";
// Before the sentence lengths in the coarse string, each value followed by "---".
constexpr std::string_view kSentenceLengthLabel =
    "---------------相邻句点的字符长度可由句点（rr036r[])序号求出;用数组l036[]表示------：           ";
// Before the fine POS string once more.
constexpr std::string_view kFineStringAgainLabel =
    "-----------------词性句点总数组转化为类型细分词性字符串  string  str0i0--：";
// Before the extra lengths in the fine string (no values follow).
constexpr std::string_view kExtraLengthLabel =
    "---------------字符串str0i0句点间字符长度相对于l036增加的长度(lin0[])--：";
// Before the sentence lengths in the fine string (no values follow).
constexpr std::string_view kFineLengthLabel =
    "---------------字符串str0i0句点间字符实际长度(l0i0[])--： ";
// Before the sentence ends in the fine string (no values follow).
constexpr std::string_view kFineEndLabel =
    "---------------句点在字符串str0i0中的数组(ri036r[])---： ";
// Before the fine sentence lines.
constexpr std::string_view kFineLinesLabel =
    "---------------（p036[]）各分句在str0i0中包含的词性字符串(string str0f0)-- ：   ";
// Before the coarse sentence lines.
constexpr std::string_view kCoarseLinesLabel =
    "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--：";

// The character of a token in the POS strings, by its POS code (the value
// less 100 in a text with sentence ends), from the POS-code scheme. The two
// strings differ only for a token of no family.
struct Letter {
  int code;
  char coarse;
  char fine;
};

constexpr Letter kLetters[] = {
#define POS_LETTER(code, coarse, fine) {code, coarse, fine},
#include "driver/pos_codes.def"
};

constexpr int kLetterCodes = 55;

// Rows that share a code write the same characters, and the tail code is the
// last one.
constexpr bool letters_agree() {
  for (const Letter& a : kLetters) {
    for (const Letter& b : kLetters) {
      if (a.code == b.code && (a.coarse != b.coarse || a.fine != b.fine)) return false;
    }
  }
  return std::end(kLetters)[-1].code == kLetterCodes - 1;
}
static_assert(letters_agree(), "one code, one character");

constexpr int kEndMark = 100;    // added to every value in a text with sentence ends
constexpr int kTailValue = 154;  // from here on every value is the tail: "#"

// A value's place in the letter table, or -1 when it has none.
constexpr int letter_code(int value) {
  if (value >= kTailValue) return kLetterCodes - 1;
  if (value >= kEndMark) return value - kEndMark;
  return value;
}

const Letter* letter_of(int value) {
  const int code = letter_code(value);
  const auto* found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                   [code](const Letter& l) { return l.code == code; });
  return found == std::end(kLetters) ? nullptr : found;
}

// A first token whose value has no letter has no character before it to
// repeat; it is written as a token of no family.
constexpr char kFirstWithoutLetter = '@';
// In the fine string a value without a letter is written as the end mark.
constexpr char kFineWithoutLetter = '#';

// One character per token; a value without a letter repeats the character
// before it. Then the last character once more.
std::string coarse_string(const std::vector<int>& values) {
  std::string s;
  for (const int value : values) {
    const Letter* letter = letter_of(value);
    if (letter != nullptr) {
      s.push_back(letter->coarse);
    } else {
      s.push_back(s.empty() ? kFirstWithoutLetter : s.back());
    }
  }
  if (!s.empty()) s.insert(s.size() - 1, 1, s.back());
  return s;
}

// The text of each token in the fine string: a token of a family with finer
// tags takes its family's next fine code and is spelled by it.
class FineTexts {
 public:
  explicit FineTexts(const FamilyLists& lists) : lists_(lists) {}

  std::string next(int value) {
    const int code = letter_code(value);
    const Family* family = code < kLetterCodes - 1 ? family_with_code(code) : nullptr;
    if (family != nullptr && family->fine != nullptr) {
      const std::vector<int>& fine = lists_.*family->fine;
      std::size_t& counter = counters_[static_cast<std::size_t>(family->pos_code)];
      // A family token beyond its fine codes (only where a value reaches a
      // family's code by the tail code alone) is its plain tag.
      const int fine_code = counter < fine.size() ? fine[counter] : 0;
      ++counter;
      const std::string_view spelled = spelled_fine_tag(family->letter, fine_code);
      return spelled.empty() ? std::string(1, family->letter) : std::string(spelled);
    }
    const Letter* letter = letter_of(value);
    return std::string(1, letter != nullptr ? letter->fine : kFineWithoutLetter);
  }

 private:
  const FamilyLists& lists_;
  std::array<std::size_t, kLetterCodes> counters_{};
};

// The fine string; on the way the extra characters up to every sentence end
// are recorded, each sentence at the first token from its end on (from token 1
// on: a sentence that ends on token 0 is recorded at token 1 and takes it in).
void fine_string(Run& run) {
  FineTexts texts(run.families);
  std::string& s = run.str0i0;
  s.clear();
  run.fine_extra_total.clear();
  const std::size_t sentences = std::min(static_cast<std::size_t>(std::max(run.n036, 0)), run.rr036r.size());
  std::size_t k = 0;
  int extra = 0;
  std::string last;
  for (std::size_t i = 0; i < run.prz036.size(); ++i) {
    last = texts.next(run.prz036[i]);
    s += last;
    extra += static_cast<int>(last.size()) - 1;
    const int token = static_cast<int>(i);
    if (i >= 1 && k < sentences && run.rr036r[k] <= token) {
      run.rr036r[k] = token;
      run.fine_extra_total.push_back(extra);
      ++k;
    }
  }
  if (!s.empty()) s.insert(s.size() - 1, last);
  // Sentences the walk did not reach (a text of one token, or ends on every
  // token from the first on) take the extra characters of the whole text.
  for (; k < sentences; ++k) run.fine_extra_total.push_back(extra);
}

void sentence_arrays(Run& run) {
  run.l036.clear();
  run.lin0.clear();
  run.l0i0.clear();
  run.ri036r.clear();
  const std::size_t sentences = run.fine_extra_total.size();
  for (std::size_t k = 0; k < sentences; ++k) {
    const int length = k == 0 ? run.rr036r[0] : run.rr036r[k] - run.rr036r[k - 1];
    const int extra = k == 0 ? run.fine_extra_total[0] : run.fine_extra_total[k] - run.fine_extra_total[k - 1];
    run.l036.push_back(length);
    run.lin0.push_back(extra);
    run.l0i0.push_back(length + extra);
    run.ri036r.push_back(k == 0 ? run.l0i0[0] : run.ri036r[k - 1] + run.l0i0[k]);
  }
}

// Sentence k's part of a POS string between one blank on each side: from
// after the previous sentence's end mark (or the start) to its own, both
// included. Bounds outside the string give what of the part lies inside it.
std::string sentence_line(const std::string& s, const std::vector<int>& ends, std::size_t k) {
  const long long first = k == 0 ? 0 : static_cast<long long>(ends[k - 1]) + 1;
  const long long last = std::min<long long>(ends[k], static_cast<long long>(s.size()) - 1);
  std::string line = " ";
  if (first >= 0 && first <= last) {
    line.append(s, static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
  }
  line += ' ';
  return line;
}

void print_lines(Run& run, const std::string& s, const std::vector<int>& ends) {
  const std::size_t sentences = std::min(run.l036.size(), ends.size());
  for (std::size_t k = 0; k < sentences; ++k) {
    run.console.text(as_bytes(sentence_line(s, ends, k)));
    run.console.label("\n");
  }
}

void print_pos_strings(Run& run) {
  platform::Console& out = run.console;
  out.label(kCoarseStringLabel);
  out.text(as_bytes(run.str0a0));
  out.label(kFineStringLabel);
  out.text(as_bytes(run.str0i0));
  out.label(kSentenceLengthLabel);
  print_values(out, run.l036, "---");
  out.label(kFineStringAgainLabel);
  out.text(as_bytes(run.str0i0));
  out.label(kExtraLengthLabel);
  out.label(kFineLengthLabel);
  out.label(kFineEndLabel);
  out.label(kFineLinesLabel);
  print_lines(run, run.str0i0, run.ri036r);
  out.label(kCoarseLinesLabel);
  print_lines(run, run.str0a0, run.rr036r);
}

}  // namespace

void build_pos_strings(Run& run) {
  run.str0a0 = coarse_string(run.prz036);
  fine_string(run);
  sentence_arrays(run);
  print_pos_strings(run);
}

}  // namespace annotate
