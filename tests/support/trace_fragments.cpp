/*
 * Builds the texts by plain concatenation; only the words of the annotated text pass through gbk,
 * while the dumps stay as their literals are written. Labels, dashes and blanks are part of the
 * results.
 */
#include "tests/support/trace_fragments.h"

#include "tests/support/gbk.h"

namespace annotate::test_support {

std::string annotated_text(std::span<const Stretch> stretches) {
  std::string s;
  for (const Stretch& stretch : stretches) {
    // A count of 0 adds no "x"; a negative one would become a huge length in the cast.
    s += gbk(stretch.word) + std::string(static_cast<std::size_t>(stretch.placeholder), 'x');
  }
  return s;
}

std::string pos_code_dump(std::string_view codes) {
  return "-----------prz036[]---------词性映射数据总数组：" + std::string(codes) +
         "------------------------------------------";
}

std::string query_number_dump(std::span<const SentenceKey> keys) {
  std::string s = "---------------（p036[]）各分句包含的查询数字------ ：           ";
  for (const SentenceKey& key : keys) s += key.numbers + "---";
  return s + "--------------------";
}

// Walks the keys twice, so the numbers "12" with coarse "n" and fine "nr" give "12 n--" under the
// first label and "12 nr--" under the second.
std::string problem_keys(std::span<const SentenceKey> keys) {
  std::string s = "---v07有问题的句字查询键值---：";
  for (const SentenceKey& key : keys) s += key.numbers + " " + key.coarse + "--";
  s += "---字符串str0i0中数组v07i有问题的句字查询键值--：";
  for (const SentenceKey& key : keys) s += key.numbers + " " + key.fine + "--";
  return s + "-----v07有问题的句字查询键值存入到字符串str007中--：";
}

}  // namespace annotate::test_support
