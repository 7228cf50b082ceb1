#include "driver/pos_strings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_index.h"
#include "driver/families.h"

namespace annotate {
namespace {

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

// Per code, its row of the letter table (-1 for a code without one), so that
// every token finds its letter at once.
constexpr auto kLetterRows = first_rows_by_key<kLetterCodes>(kLetters, [](const Letter& l) { return l.code; });

const Letter* letter_of(int value) {
  const int code = letter_code(value);
  if (code < 0 || code >= kLetterCodes) return nullptr;
  const int row = kLetterRows[static_cast<std::size_t>(code)];
  return row < 0 ? nullptr : &kLetters[row];
}

// A first token whose value has no letter has no character before it to
// repeat; it is written as a token of no family.
constexpr char kFirstWithoutLetter = '@';
// In the fine string a value without a letter is written as the end mark.
constexpr char kFineWithoutLetter = '#';

// One character of static storage as a text.
std::string_view one_character(const char& c) { return {&c, 1}; }

// One character per token; a value without a letter repeats the character
// before it. Then the last character once more.
std::string coarse_string(std::span<const int> values) {
  std::string s;
  s.reserve(values.size() + 1);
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

  // The text lives as long as the program: a spelled tag or one character of
  // the tables.
  std::string_view next(int value) {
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
      return spelled.empty() ? one_character(family->letter) : spelled;
    }
    const Letter* letter = letter_of(value);
    return one_character(letter != nullptr ? letter->fine : kFineWithoutLetter);
  }

 private:
  const FamilyLists& lists_;
  std::array<std::size_t, kLetterCodes> counters_{};
};

// The fine string; on the way the extra characters up to every sentence end
// are recorded, each sentence at the first token from its end on (from token 1
// on: a sentence that ends on token 0 is recorded at token 1 and takes it in),
// and the sentence's end is moved to that token in `strings.coarse_ends`.
void fine_string(std::span<const int> prz036, int n036, const FamilyLists& families, PosStrings& strings) {
  FineTexts texts(families);
  std::string& s = strings.str0i0;
  std::vector<int>& ends = strings.coarse_ends;
  const std::size_t sentences = std::min(static_cast<std::size_t>(std::max(n036, 0)), ends.size());
  std::size_t k = 0;
  int extra = 0;
  std::string_view last;
  s.reserve(prz036.size() + 1);
  strings.fine_extra_total.reserve(sentences);
  for (std::size_t i = 0; i < prz036.size(); ++i) {
    last = texts.next(prz036[i]);
    s += last;
    extra += static_cast<int>(last.size()) - 1;
    const int token = static_cast<int>(i);
    if (i >= 1 && k < sentences && ends[k] <= token) {
      ends[k] = token;
      strings.fine_extra_total.push_back(extra);
      ++k;
    }
  }
  if (!s.empty()) s.insert(s.size() - 1, last);
  // Sentences the walk did not reach (a text of one token, or ends on every
  // token from the first on) take the extra characters of the whole text.
  for (; k < sentences; ++k) strings.fine_extra_total.push_back(extra);
}

void sentence_arrays(PosStrings& strings) {
  const std::vector<int>& ends = strings.coarse_ends;
  const std::vector<int>& total = strings.fine_extra_total;
  strings.l036.reserve(total.size());
  strings.lin0.reserve(total.size());
  strings.l0i0.reserve(total.size());
  strings.ri036r.reserve(total.size());
  for (std::size_t k = 0; k < total.size(); ++k) {
    const int length = k == 0 ? ends[0] : ends[k] - ends[k - 1];
    const int extra = k == 0 ? total[0] : total[k] - total[k - 1];
    strings.l036.push_back(length);
    strings.lin0.push_back(extra);
    strings.l0i0.push_back(length + extra);
    strings.ri036r.push_back(k == 0 ? strings.l0i0[0] : strings.ri036r[k - 1] + strings.l0i0[k]);
  }
}

}  // namespace

PosStrings build_pos_strings(std::span<const int> prz036, std::span<const int> rr036r, int n036,
                             const FamilyLists& families) {
  PosStrings strings;
  strings.str0a0 = coarse_string(prz036);
  strings.coarse_ends.assign(rr036r.begin(), rr036r.end());
  fine_string(prz036, n036, families, strings);
  sentence_arrays(strings);
  return strings;
}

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

}  // namespace annotate
