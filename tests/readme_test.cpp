// The README's examples against the built program: every pair of an input
// and what 标注d.txt receives, and the example's input with the three files
// its run writes, each as the README shows it (in UTF-8, with ⏎ for a line
// end and ␍ for a "\r").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::ProgramRun;
using test_support::run_program;

// The info string of a block of shell commands.
constexpr std::string_view kCommands = "sh";

// The info string of a block of examples: pairs of lines, an input and then
// what 标注d.txt receives, each pair apart from the next by an empty line.
constexpr std::string_view kExamples = "分词文件d.txt → 标注d.txt";

// A fenced block of the README: the info string after its opening ```, its
// lines, and the number of the opening line.
struct Block {
  std::string info;
  std::vector<std::string> lines;
  int line = 0;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every fenced block of `text`. A fence that opens inside a block, or a
// block never closed, fails the test: its examples would be lost unseen.
std::vector<Block> fenced_blocks(const std::string& text) {
  std::vector<Block> blocks;
  std::optional<Block> open;
  int number = 0;
  for (const std::string& line : lines_of(text)) {
    ++number;
    if (!line.starts_with("```")) {
      if (open) open->lines.push_back(line);
    } else if (!open) {
      open = Block{line.substr(3), {}, number};
    } else if (line == "```") {
      blocks.push_back(std::move(*open));
      open.reset();
    } else {
      ADD_FAILURE() << "README.md:" << number << ": a fence opens inside the block of line " << open->line;
    }
  }
  if (open) ADD_FAILURE() << "README.md:" << open->line << ": the block is never closed";
  return blocks;
}

// `shown` with the bytes its markers stand for.
std::string with_line_ends(std::string shown) {
  const std::pair<std::string_view, std::string_view> kMarkers[] = {{"⏎", "\n"}, {"␍", "\r"}};
  for (const auto& [marker, bytes] : kMarkers) {
    for (std::size_t at = shown.find(marker); at != std::string::npos; at = shown.find(marker, at + bytes.size())) {
      shown.replace(at, marker.size(), bytes);
    }
  }
  return shown;
}

struct Example {
  std::string input;
  std::string annotated;
  int line;  // of the input in the README
};

// The pairs of a block of examples; a group of lines that is not a pair fails.
std::vector<Example> examples_of(const Block& block) {
  std::vector<Example> examples;
  std::vector<std::string> group;
  int group_line = 0;
  const auto close_group = [&] {
    if (group.empty()) return;
    if (group.size() == 2) {
      examples.push_back({group[0], group[1], group_line});
    } else {
      ADD_FAILURE() << "README.md:" << group_line << ": an example of " << group.size()
                    << " lines; an example is an input and what 标注d.txt receives";
    }
    group.clear();
  };
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    if (block.lines[i].empty()) {
      close_group();
      continue;
    }
    if (group.empty()) group_line = block.line + 1 + static_cast<int>(i);
    group.push_back(block.lines[i]);
  }
  close_group();
  return examples;
}

std::string readme() {
  const std::optional<std::string> text = test_support::read_file(ANNOTATE_README);
  if (!text) ADD_FAILURE() << "cannot read " << ANNOTATE_README;
  return text.value_or("");
}

TEST(Readme, EveryExampleInputGivesTheAnnotatedTextShown) {
  const std::string text = readme();
  std::vector<Example> examples;
  int example_blocks = 0;
  for (const Block& block : fenced_blocks(text)) {
    if (block.info != kExamples) continue;
    ++example_blocks;
    for (Example& example : examples_of(block)) examples.push_back(std::move(example));
  }
  // Every fence that names both files opens a block of examples: one whose
  // info string is mistyped would lose its examples unseen.
  int fences_naming_both = 0;
  for (const std::string& line : lines_of(text)) {
    if (line.starts_with("```") && line.find("分词文件d.txt") != std::string::npos &&
        line.find("标注d.txt") != std::string::npos) {
      ++fences_naming_both;
    }
  }
  EXPECT_EQ(example_blocks, fences_naming_both);
  // The README shows 14 inputs with what 标注d.txt receives.
  EXPECT_GE(examples.size(), 14u);
  for (const Example& example : examples) {
    SCOPED_TRACE("README.md:" + std::to_string(example.line) + ": " + example.input);
    const ProgramRun run = run_program(gbk(with_line_ends(example.input)));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.annotated, gbk(with_line_ends(example.annotated)));
  }
}

// The one line of the one block whose info string is `info`.
std::string only_line(const std::vector<Block>& blocks, std::string_view info) {
  const auto count = std::count_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.info == info; });
  const auto it = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.info == info; });
  if (count != 1 || it->lines.size() != 1) {
    ADD_FAILURE() << "the README should show " << info << " in one block of one line";
    return {};
  }
  return it->lines[0];
}

TEST(Readme, TheExampleWritesTheThreeFilesShown) {
  const std::vector<Block> blocks = fenced_blocks(readme());
  const std::optional<std::string> input = test_support::read_file(ANNOTATE_EXAMPLES "/分词文件d.txt");
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(*input, gbk(only_line(blocks, "分词文件d.txt"))) << "the README shows the example's input";
  const ProgramRun run = run_program(*input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.annotated, gbk(only_line(blocks, "标注d.txt")));
  const std::string parameters = only_line(blocks, "标注参数d.txt");
  EXPECT_EQ(run.parameters, parameters);
  EXPECT_EQ(run.response, only_line(blocks, "应答信号d.txt"));
  // The trace ends with the token count fields and no line end.
  EXPECT_FALSE(parameters.empty());
  EXPECT_TRUE(run.out.ends_with(parameters)) << run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 40));
}

// The command that turns a tagger's file into the input: a file of a
// sentence a line, with a byte order mark, Windows line ends, tabs, one and
// two blanks between tokens and an empty line, becomes the example's input.
TEST(Readme, TheCommandForYourOwnTextMakesTheInputOfATaggersFile) {
  const std::vector<Block> blocks = fenced_blocks(readme());
  std::vector<std::string> commands;
  for (const Block& block : blocks) {
    if (block.info != kCommands) continue;
    for (const std::string& line : block.lines) {
      if (line.find("mytext.txt") != std::string::npos) commands.push_back(line);
    }
  }
  ASSERT_EQ(commands.size(), 1u) << "the README should show one command that reads mytext.txt";
  const test_support::TempDir dir;
  test_support::write_file(dir.path() / "mytext.txt",
                           "\xEF\xBB\xBF我/rr 吃/v 了/ule 一个/mq 苹果/n 。/wj\r\n"
                           "你/rr\t去/v  买/v 一个/mq 苹果/n ！/wt \r\n"
                           "\r\n"
                           "我/rr 吃/v 了/ule 一/m 个/q 苹果/n ？/ww\r\n");
  const std::string run = "cd '" + dir.path().string() + "' && " + commands[0];
  ASSERT_EQ(std::system(run.c_str()), 0) << commands[0];
  const std::optional<std::string> input = test_support::read_file(ANNOTATE_EXAMPLES "/分词文件d.txt");
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(test_support::read_file(dir.path() / "分词文件d.txt"), input);
}

}  // namespace
}  // namespace annotate
