// Whole runs of texts in which sentences of the grammar library stand beside
// sentences it lacks, three blanks between tokens. A sentence the library
// lacks gets a run of "x" as long as its span, so every sentence after it
// still meets its own words: each found sentence reads exactly as it does in
// a text of found sentences only, in the annotated file and in the fine
// pass's merge on the console.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::ProgramRun;
using test_support::run_program;

// A sentence: its tokens as written to the input (one blank between them
// here; the text joins every token with three) and what the merge makes of it.
struct Sentence {
  const char* tokens;
  const char* coarse;  // in the annotated file (the coarse pass)
  const char* fine;    // in the fine pass's merge
};

// Three sentences of the library, found by both passes (the README's example).
const Sentence kAte{"我/rr 吃/v 了/ule 一个/mq 苹果/n 。/wj",
                    "我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$",
                    "我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$"};
const Sentence kGoBuy{"你/rr 去/v 买/v 一个/mq 苹果/n ！/wt",
                      "你_ss00100600rr$去_ss00200600v$买_ss00200601v$一个_ss00400600mq$苹果_ss00300600n$！_ss00000000wt$",
                      "你_ss00100600rr$去_ss00200600v$买_ss00200601v$一个_ss00400600mq$苹果_ss00300600n$！_ss00000000wt$"};
const Sentence kAteAsked{
    "我/rr 吃/v 了/ule 一/m 个/q 苹果/n ？/ww",
    "我_ss00100500rr$吃_ss00200500v$了_ss00600500ule$一_ss00400500m$个_ss00400500q$苹果_ss00300500n$？_ss00000000ww$",
    "我_ss00100500rr$吃_ss00200500v$了_ss00600500ule$一_ss00400500m$个_ss00400500q$苹果_ss00300500n$？_ss00000000ww$"};

// A sentence the library lacks in both passes. In the tag skeleton a token
// before the end mark takes 12 bytes and its tag's, the end mark 14: after
// each word, as many "x" as its element would have had.
const Sentence kHeCame{"他/rr 来/v 。/wj", "他xxxxxxxxxxxxxx来xxxxxxxxxxxxx。xxxxxxxxxxxxxx",
                       "他xxxxxxxxxxxxxx来xxxxxxxxxxxxx。xxxxxxxxxxxxxx"};

// The first sentence with 我 tagged rz: the same letters, so its coarse key is
// the first sentence's and finds its template (whose first element names rr);
// its fine key spells r*z, which no pattern has.
const Sentence kAteRz{"我/rz 吃/v 了/ule 一个/mq 苹果/n 。/wj",
                      "我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$",
                      "我xxxxxxxxxxxxxx吃xxxxxxxxxxxxx了xxxxxxxxxxxxxxx一个xxxxxxxxxxxxxx苹果xxxxxxxxxxxxx。xxxxxxxxxxxxxx"};

struct MixedCase {
  const char* what;
  std::vector<Sentence> sentences;
  const char* parameters;
  friend void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.what; }
};

// Every token of every sentence, three blanks between them.
std::string input_of(const MixedCase& c) {
  std::string text;
  for (const Sentence& s : c.sentences) {
    if (!text.empty()) text += ' ';
    text += s.tokens;
  }
  std::string spaced;
  for (const char ch : text) spaced += ch == ' ' ? std::string("   ") : std::string(1, ch);
  return spaced;
}

std::string merged(const MixedCase& c, const char* Sentence::*pass) {
  std::string text;
  for (const Sentence& s : c.sentences) text += s.*pass;
  return text;
}

const char kFineMergeLabel[] =
    "--------------------利用字符串str0i0中的查询数据查得的数据str08i进行汉语语法标注------------------：";
const char kAfterFineMerge[] = "---------------------p003[]------------------";

// The fine pass's merge as the trace shows it.
std::string fine_merge(const std::string& trace) {
  const std::size_t from = trace.find(kFineMergeLabel);
  if (from == std::string::npos) return "(no fine merge in the trace)";
  const std::size_t start = from + sizeof kFineMergeLabel - 1;
  return trace.substr(start, trace.find(kAfterFineMerge, start) - start);
}

class MixedSentences : public testing::TestWithParam<MixedCase> {};

TEST_P(MixedSentences, EveryFoundSentenceMeetsItsOwnWords) {
  const MixedCase& c = GetParam();
  const ProgramRun run = run_program(gbk(input_of(c)));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.annotated, gbk(merged(c, &Sentence::coarse)));
  EXPECT_EQ(fine_merge(run.out), merged(c, &Sentence::fine));
  EXPECT_EQ(run.parameters, c.parameters);
  EXPECT_EQ(run.response, "1");
}

INSTANTIATE_TEST_SUITE_P(
    UnknownSentences, MixedSentences,
    testing::Values(MixedCase{"all found", {kAte, kGoBuy, kAteAsked}, "6,6,7,"},
                    MixedCase{"an unknown sentence first", {kHeCame, kAte, kGoBuy}, "3,6,6,"},
                    MixedCase{"an unknown sentence in the middle", {kAte, kHeCame, kGoBuy}, "6,3,6,"},
                    MixedCase{"an unknown sentence last", {kAte, kGoBuy, kHeCame}, "6,6,3,"},
                    MixedCase{"two unknown sentences in a row", {kAte, kHeCame, kHeCame, kGoBuy}, "6,3,3,6,"},
                    // A text of one sentence counts its tokens without the end mark.
                    MixedCase{"a lone unknown sentence", {kHeCame}, "2,"},
                    MixedCase{"the coarse key found, the fine one not", {kAteRz, kGoBuy, kAteAsked}, "6,6,7,"},
                    MixedCase{"the coarse key found, the fine one not, in the middle",
                              {kGoBuy, kAteRz, kHeCame, kAteAsked},
                              "6,6,3,7,"}));

}  // namespace
}  // namespace annotate
