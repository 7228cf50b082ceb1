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
  std::optional<std::string> link_to;  // a symbolic link to this path (its mode is not set)
  bool fifo = false;                   // a FIFO that a writer fills with `content` once, then closes
};

Prepared file(std::string name, std::string content,
              std::filesystem::perms mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
Prepared directory(std::string name, std::filesystem::perms mode = std::filesystem::perms::owner_all);
Prepared symlink(std::string name, std::string target);
Prepared fifo(std::string name, std::string content);

// Where the program's standard output goes.
enum class Output {
  captured,     // a file, read into ProgramRun::out
  closed,       // no standard output at all
  reader_gone,  // a pipe whose reader has gone before the program starts
  full,         // /dev/full: every write finds no room
};

struct RunOptions {
  Output output = Output::captured;
  // Runs the program as this user (its run directory and files made theirs);
  // only the superuser can. None: as the test's own user.
  std::optional<unsigned> uid;
  // A run still going after this long is killed, so that a hang fails the
  // test (ProgramRun::hung) in place of stopping the whole suite.
  int kill_after_seconds = 60;
};

// The user id of the user "nobody", when this process may run programs as
// another user (it is the superuser and such a user exists); none otherwise.
std::optional<unsigned> other_user();

struct ProgramRun {
  std::string out;  // standard output (the console trace, UTF-8)
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when a signal ended the process
  int term_signal = 0;
  bool hung = false;  // killed after RunOptions::kill_after_seconds
  // The output files, each when it exists after the run.
  std::optional<std::string> annotated;
  std::optional<std::string> parameters;
  std::optional<std::string> response;
};

// Runs the program in a fresh temporary directory that is removed afterwards.
// `input` is the content of the input file (GBK bytes); none: there is no
// input file. `prepared` entries are made after the input file, in order.
ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared = {},
                       const RunOptions& options = {});

}  // namespace annotate::test_support
