/*
 * Writes the results of each step to the console as labelled text, reading them without changing
 * them. Labels and values form one stream in call order, so moving a call changes the output. The
 * labels carry no line end; the code adds one only after the normalised text and after each
 * sentence line. The sentence loops take their bounds from list sizes or from keyed_sentences, not
 * from the sentence count alone.
 */
#include "driver/trace.h"

#include <string>
#include <vector>

namespace annotate {
namespace {

// The labels of the POS strings, in the order they are printed.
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

// `s` and `ends` must belong together: the fine string goes with `ri036r`, the coarse one with
// `coarse_ends`. Only the size of `l036` matters here, and the smaller size is the bound: 3
// lengths and 2 ends give two lines.
void print_lines(platform::Console& console, const PosStrings& strings, const std::string& s,
                 const std::vector<int>& ends) {
  const std::size_t sentences = std::min(strings.l036.size(), ends.size());
  for (std::size_t k = 0; k < sentences; ++k) {
    console.text(as_bytes(sentence_line(s, ends, k)));
    console.label("\n");
  }
}

// `after` follows the last key too: keys A and B with "--" give "A--B--", and an empty list prints
// nothing.
void print_keys(platform::Console& console, const std::vector<std::string>& keys, std::string_view after) {
  for (const std::string& key : keys) {
    console.label(key);
    console.label(after);
  }
}

// The keys one after another, as a string that joins them holds them; each
// is written as it stands, without the joined copy.
void print_joined(platform::Console& console, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) console.label(key);
}

// The keys of each pass go out twice, first with "--" after each and then run together under a
// second label.
void print_problem_keys(platform::Console& console, const SentenceLookup& lookup) {
  console.label("--------------查得的句法字符串---：");
  console.label(lookup.syntax_all_coarse);
  console.label("-----------------------：         ");
  console.label("---v07有问题的句字查询键值---：");
  print_keys(console, lookup.v07, "--");
  console.label("---字符串str0i0中数组v07i有问题的句字查询键值--：");
  print_keys(console, lookup.v07i, "--");
  console.label("-----v07有问题的句字查询键值存入到字符串str007中--：");
  print_joined(console, lookup.v07);
  console.label("-----字符串str0i0中v07i有问题的句字查询键值存入到字符串str007i中---：");
  print_joined(console, lookup.v07i);
}

}  // namespace

void trace_load(platform::Console& console, TextView str1) {
  console.label("☆☆☆☆☆☆☆☆编程顺序：1.加载中文分词词性标注文件☆☆☆☆☆☆☆☆");
  console.label("-----------分词文件（str1）--------------------------------");
  console.text(str1);
  console.label("----------000---------");
}

void trace_normalisation(platform::Console& console, TextView str) {
  console.label("☆☆☆☆☆☆☆☆编程顺序： 2， 对中文分词词性标注文件（字符串文件str)进行规范化预处理☆☆☆☆☆☆☆☆");
  console.label("---------原字符串-------------：");
  console.text(str);
  console.label("\n");
}

void trace_enumeration(platform::Console& console) {
  console.label("☆☆☆☆☆☆☆编程顺序： 3， 对字符串文件str中的冒号标志序号进行预处理 ☆☆☆☆☆☆☆☆");
}

// The marks are not read, so the output is the same label whatever they hold.
void trace_bracket_marks(platform::Console& console, const BracketMarks&) {
  console.label("--------更新字符串长度数值（r0)----------");
}

// The check sets the "/" count of the marked string against that of the finished skeleton. It
// compares counts, not positions, because the fill and the removals give the skeleton other
// offsets.
void trace_tag_skeleton(platform::Console& console, std::span<const int> p1, const TagSkeleton& skeleton) {
  console.label("------括充前的分格符数组p1[]：---------------");
  print_values(console, p1, ",");
  print_slash_check(console, static_cast<int>(p1.size()), static_cast<int>(skeleton.slash_pos.size()));
}

void print_slash_check(platform::Console& console, int text_slashes, int skeleton_slashes) {
  console.label("-------字符替换是否出错?---：");
  // With 12 in the text and 10 in the skeleton this is 2. More in the skeleton than in the text
  // gives a negative number, which also takes the error branch.
  const int lost = text_slashes - skeleton_slashes;
  if (lost == 0) {
    console.label("oK");
  } else {
    console.number(lost);
    console.label("处错误！");
  }
}

// The values are sums, not bare POS codes: a sentence end that is not the last token shows 101,
// made of the starting 1, code 0 and 100.
void trace_pos_codes(platform::Console& console, std::span<const int> prz036) {
  console.label("-----------prz036[]---------词性映射数据总数组：");
  print_values(console, prz036, ",");
  console.label("------------------------------------------");
}

void trace_pos_strings(platform::Console& console, const PosStrings& strings) {
  console.label(kCoarseStringLabel);
  console.text(as_bytes(strings.str0a0));
  console.label(kFineStringLabel);
  console.text(as_bytes(strings.str0i0));
  console.label(kSentenceLengthLabel);
  print_values(console, strings.l036, "---");
  console.label(kFineStringAgainLabel);
  console.text(as_bytes(strings.str0i0));
  console.label(kExtraLengthLabel);
  console.label(kFineLengthLabel);
  console.label(kFineEndLabel);
  console.label(kFineLinesLabel);
  print_lines(console, strings, strings.str0i0, strings.ri036r);
  console.label(kCoarseLinesLabel);
  print_lines(console, strings, strings.str0a0, strings.coarse_ends);
}

void trace_library(platform::Console& console) { console.label("---ok--进入语法标注库---"); }

void trace_query_numbers(platform::Console& console, const QueryNumbers& numbers, int n036) {
  console.label("-------注：通过共享资源添加库数据。！--------");
  console.label("---------------（p036[]）各分句包含的查询数字------ ：           ");
  // `n036` alone would not do as the bound: make_query_numbers returns empty lists when there is
  // no "/" or the first one lies after the first sentence end, however many ends there are.
  for (int k = 0; k < keyed_sentences(numbers, n036); ++k) {
    console.label(query_digits(numbers, k));
    console.label("---");
  }
  console.label("--------------------");
}

void trace_lookup(platform::Console& console, const QueryNumbers& numbers, const SentenceLookup& lookup,
                  int n036) {
  const int sentences = keyed_sentences(numbers, n036);
  // Ten characters are the width of one query number, whose sum starts from 1000000000 and is held
  // at 4294967295. With five sentences, three numbers appear, run together without a separator.
  for (int k = 2; k < sentences; ++k) console.label(std::string_view(query_digits(numbers, k)).substr(0, 10));
  console.label("--------------查得的句法字符串----：");
  console.label(lookup.syntax_all_fine);
  // With fewer than two sentences the trace stops here, even if `coarse_results` holds an entry.
  if (n036 < 2) return;
  // The size test guards the index when fewer than two coarse results exist.
  for (int k = 0; k < 2 && k < static_cast<int>(lookup.coarse_results.size()); ++k) {
    console.label(lookup.coarse_results[static_cast<std::size_t>(k)]);
  }
}

void trace_annotation(platform::Console& console, const SentenceLookup& lookup, const Annotation& annotation,
                      std::span<const int> p003, int n036) {
  print_problem_keys(console, lookup);
  console.label("☆☆☆☆☆☆☆☆编程顺序： 16.  完成语法标注☆☆☆☆☆☆☆☆");
  console.label("--------------------汉语语法标注--------：");
  console.text(annotation.annotated);
  console.label("------------------：");
  console.label("--------------------利用字符串str0i0中的查询数据查得的数据str08i进行汉语语法标注------------------：");
  console.text(annotation.str08i);

  console.label("---------------------p003[]------------------");
  print_values(console, p003, "-----------");
  console.label("-----------------n036-------------------");
  console.number(n036);
  console.label("--------------把数组以编写的形式存入字符串中----如字符串：“int p003[800]={13,1,0}”-----");
  // Built once and printed under two labels, so both prints show the same fields.
  const std::string fields = token_count_fields(p003);
  console.label("-----代码形式---str_003:   ");
  console.label(fields);
  console.label("------------n_003: ");
  // A fixed 0, whatever `p003` holds; the sentence count follows under the next label.
  console.number(0);
  console.label("------------p_036: ");
  console.number(n036);
  console.label("--------------p_003--------------------");
  console.label(fields);
}

}  // namespace annotate
