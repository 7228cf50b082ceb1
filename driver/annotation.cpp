#include "driver/annotation.h"

#include <algorithm>

#include "core/strings.h"
#include "driver/trace.h"
#include "platform/file.h"

namespace annotate {
namespace {

void print_keys(platform::Console& console, const std::vector<std::string>& keys, std::string_view after) {
  for (const std::string& key : keys) {
    console.label(key);
    console.label(after);
  }
}

std::string joined(const std::vector<std::string>& keys) {
  std::string all;
  for (const std::string& key : keys) all += key;
  return all;
}

void print_problem_keys(Run& run) {
  run.console.label("--------------查得的句法字符串---：");
  run.console.label(run.syntax_all_coarse);
  run.console.label("-----------------------：         ");
  run.console.label("---v07有问题的句字查询键值---：");
  print_keys(run.console, run.v07, "--");
  run.console.label("---字符串str0i0中数组v07i有问题的句字查询键值--：");
  print_keys(run.console, run.v07i, "--");
  run.console.label("-----v07有问题的句字查询键值存入到字符串str007中--：");
  run.console.label(joined(run.v07));
  run.console.label("-----字符串str0i0中v07i有问题的句字查询键值存入到字符串str007i中---：");
  run.console.label(joined(run.v07i));
}

// The words of the expanded text over the blanks of a filled syntax string.
Text merge_words(const Run& run, const std::string& filled) {
  return splice_by_spans(run.expanded, as_bytes(filled), run.expanded_slash_pos, run.word_len);
}

struct OutputFile {
  std::string_view name;
  std::string_view failure;  // what the console says when it cannot be written
};

constexpr OutputFile kAnnotatedFile{"标注d.txt", "创建文件失败d！"};
constexpr OutputFile kParametersFile{"标注参数d.txt", "创建文件失败d！"};
constexpr OutputFile kResponseFile{"应答信号d.txt", "创建文件失败！"};

void write_file(Run& run, const OutputFile& file, TextView content) {
  const std::string path = platform::drive_path(file.name);
  platform::File out;
  bool ok = out.open_write(path);
  ok = ok && out.write(content);
  ok = out.close() && ok;
  if (ok) return;
  run.console.label(file.failure);
  platform::report_problem("cannot write the output file " + path + " (" + platform::reason(out.error()) + ")");
  run.failed = true;
}

}  // namespace

void fill_word_blanks(std::string& syntax, std::span<const int> slash_pos, std::span<const int> word_len) {
  std::size_t cum = 0;
  const std::size_t tokens = std::min(slash_pos.size(), word_len.size());
  for (std::size_t j = 0; j < tokens; ++j) {
    if (slash_pos[j] < 0 || word_len[j] <= 0) continue;
    const std::size_t at = static_cast<std::size_t>(slash_pos[j]) + cum;
    if (at > syntax.size()) syntax.resize(at, ' ');
    syntax.insert(at, static_cast<std::size_t>(word_len[j]), ' ');
    cum += static_cast<std::size_t>(word_len[j]);
  }
}

std::string token_count_fields(const Run& run) {
  std::string fields;
  for (const int field : run.p003) fields += std::to_string(field) + ",";
  return fields;
}

void annotate_text(Run& run) {
  print_problem_keys(run);
  std::string coarse = run.syntax_all_coarse;
  std::string fine = run.syntax_all_fine;
  fill_word_blanks(coarse, run.slash_pos, run.word_len);
  fill_word_blanks(fine, run.slash_pos, run.word_len);

  run.console.label("☆☆☆☆☆☆☆☆编程顺序： 16.  完成语法标注☆☆☆☆☆☆☆☆");
  run.annotated = merge_words(run, coarse);
  run.console.label("--------------------汉语语法标注--------：");
  run.console.text(run.annotated);
  run.console.label("------------------：");
  run.str08i = merge_words(run, fine);
  run.console.label("--------------------利用字符串str0i0中的查询数据查得的数据str08i进行汉语语法标注------------------：");
  run.console.text(run.str08i);

  run.console.label("---------------------p003[]------------------");
  print_values(run.console, run.p003, "-----------");
  run.console.label("-----------------n036-------------------");
  run.console.number(run.n036);
  run.console.label("--------------把数组以编写的形式存入字符串中----如字符串：“int p003[800]={13,1,0}”-----");
  const std::string fields = token_count_fields(run);
  run.console.label("-----代码形式---str_003:   ");
  run.console.label(fields);
  run.console.label("------------n_003: ");
  run.console.number(0);
  run.console.label("------------p_036: ");
  run.console.number(run.n036);
  run.console.label("--------------p_003--------------------");
  run.console.label(fields);
}

void write_output_files(Run& run) {
  write_file(run, kAnnotatedFile, run.annotated);
  write_file(run, kParametersFile, as_bytes(token_count_fields(run)));
  write_file(run, kResponseFile, as_bytes("1"));
}

}  // namespace annotate
