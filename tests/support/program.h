// Runs the built annotate program the way its user does: in a directory of
// its own holding the input file, with no arguments, capturing what it prints
// and the files it writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace annotate::test_support {

inline constexpr std::string_view kInputFile = "分词文件d.txt";
inline constexpr std::string_view kAnnotatedFile = "标注d.txt";
inline constexpr std::string_view kParametersFile = "标注参数d.txt";
inline constexpr std::string_view kResponseFile = "应答信号d.txt";

// A file or directory put in the run's directory before the program starts.
// Permissions are set once everything is in place, so a read-only directory
// may still be given content. (A process running as root ignores them; a
// directory standing where the program expects a file fails for everyone.)
struct Prepared {
  std::string name;                    // relative to the run's directory
  std::optional<std::string> content;  // a file's bytes; none: a directory
  std::filesystem::perms mode;
};

Prepared file(std::string name, std::string content,
              std::filesystem::perms mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
Prepared directory(std::string name, std::filesystem::perms mode = std::filesystem::perms::owner_all);

struct ProgramRun {
  std::string out;  // standard output (the console trace, UTF-8)
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when a signal ended the process
  int term_signal = 0;
  // The output files, each when it exists after the run.
  std::optional<std::string> annotated;
  std::optional<std::string> parameters;
  std::optional<std::string> response;
};

// Runs the program in a fresh temporary directory that is removed afterwards.
// `input` is the content of the input file (GBK bytes); none: there is no
// input file. `prepared` entries are made after the input file, in order.
ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared = {});

}  // namespace annotate::test_support
