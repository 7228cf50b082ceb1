// Runs the built annotate program the way its user does: in a directory of
// its own holding the input file, with no arguments (or those a test gives),
// capturing what it prints and everything it leaves in its directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"

namespace annotate::test_support {

inline constexpr std::string_view kInputFile = "分词文件d.txt";
inline constexpr std::string_view kAnnotatedFile = "标注d.txt";
inline constexpr std::string_view kParametersFile = "标注参数d.txt";
inline constexpr std::string_view kResponseFile = "应答信号d.txt";

// Something put in the run's directory before the program starts.
// Permissions are set once everything is in place, so a read-only directory
// may still be given content. (A process running as root ignores them; a
// directory standing where the program expects a file fails for everyone.)
struct Prepared {
  enum class Kind { file, directory, symlink, hard_link, fifo, socket };
  std::string name;  // relative to the run's directory
  Kind kind;
  std::string content;  // a file's bytes; what the writer of a FIFO writes
  std::filesystem::perms mode;  // of a file, a directory or a FIFO
  std::string target;           // the path a link leads to (a hard link: relative to the run's directory)
  bool writer = false;          // a FIFO that a writer fills with `content` once, then closes
};

Prepared file(std::string name, std::string content,
              std::filesystem::perms mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
Prepared directory(std::string name, std::filesystem::perms mode = std::filesystem::perms::owner_all);
Prepared symlink(std::string name, std::string target);
// A second name of the file `target` (its mode is that file's).
Prepared hard_link(std::string name, std::string target);
// A FIFO that a writer fills with `content`.
Prepared fifo(std::string name, std::string content);
// A FIFO that no other process opens: a writer of it would wait for ever.
Prepared fifo_alone(std::string name);
// A socket bound to the name and closed again.
Prepared socket(std::string name);

// Where the program's standard output goes.
enum class Output {
  captured,     // a pipe, read into ProgramRun::out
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
  // The arguments after the program's name.
  std::vector<std::string> args;
  // The largest file, in bytes, the program may write (`ulimit -f`); none:
  // the test's own limit.
  std::optional<std::uint64_t> file_size_limit;
  // The program's umask; none: the test's own.
  std::optional<unsigned> umask;
  // How many runs are started at once in the one directory.
  int copies = 1;
};

// The user id of the user "nobody", when this process may run programs as
// another user (it is the superuser and such a user exists); none otherwise.
std::optional<unsigned> other_user();

// What a run gave. With several copies: `out` and `err` are those of every
// copy one after the other, `status` the largest exit status (-1 when a
// signal ended any copy), `term_signal` the first signal, and `hung` whether
// any copy was killed.
struct ProgramRun {
  std::string out;  // standard output (the console trace, UTF-8)
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when a signal ended the process
  int term_signal = 0;
  bool hung = false;  // killed after RunOptions::kill_after_seconds
  // The output files' bytes, each when a regular file stands at its name
  // after the run.
  std::optional<std::string> annotated;
  std::optional<std::string> parameters;
  std::optional<std::string> response;
  // Everything in the run's directory after the run, by name (entries_of).
  std::map<std::string, Entry> left;
};

// Runs the program in a fresh temporary directory that is removed afterwards.
// `input` is the content of the input file (GBK bytes); none: there is no
// input file. `prepared` entries are made after the input file, in order.
ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared = {},
                       const RunOptions& options = {});

}  // namespace annotate::test_support
