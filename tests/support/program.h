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
// The name "." stands for the run's directory itself.
struct Prepared {
  enum class Kind { file, directory, symlink, hard_link, fifo, socket };
  std::string name;  // relative to the run's directory
  Kind kind;
  std::string content;  // a file's bytes; what the writer of a FIFO writes
  std::filesystem::perms mode;  // of a file, a directory or a FIFO
  std::string target;           // the path a link leads to (a hard link: relative to the run's directory)
  bool writer = false;          // a FIFO that a writer fills with `content` once, then closes
  std::optional<unsigned> group = std::nullopt;  // its group, set last; none: that of its owner
  bool test_owns = false;  // stays the test's own where the run is another user's (RunOptions::uid)
  std::optional<unsigned> owner = std::nullopt;  // its owner, set last; none: as the run's user gives it
  std::optional<std::string> acl = std::nullopt;  // its access ACL (acl_value), set last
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
// `entry` in the group `group`.
Prepared in_group(Prepared entry, unsigned group);
// `entry`, kept by the test's own user where the run is another user's.
Prepared owned_by_test(Prepared entry);
// `entry`, owned by the user `uid`.
Prepared owned_by(Prepared entry, unsigned uid);
// `entry` with the access ACL `acl` (acl_value).
Prepared with_acl(Prepared entry, std::string acl);

// Where the program's standard output goes.
enum class Output {
  captured,     // a pipe, read into ProgramRun::out
  closed,       // no standard output at all
  reader_gone,  // a pipe whose reader has gone before the program starts
  full,         // /dev/full: every write finds no room
};

// Where a traced run is held.
enum class HoldAt {
  first_temporary_write,  // its first write to a temporary file
  truncation,             // its first cut of a file's end (a rewrite in place, after its last byte)
  // the return of its first call that puts in a handler of the signal it is
  // then sent, before the handlers of the ending signals are all in place
  handler_installation,
};

// A user, with the groups it is a member of (the first its primary group).
struct Reader {
  unsigned uid;
  std::vector<unsigned> groups;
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
  // Signals ignored when the program starts, as `nohup` or a shell's
  // background job leaves them.
  std::vector<int> ignored_signals;
  // Holds the program (it runs traced) where `hold_at` says, sends it this
  // signal there, and lets it go on; for one copy whose standard output is
  // captured. ProgramRun::left_while_held is what the directory held then.
  std::optional<int> signal_while_writing;
  HoldAt hold_at = HoldAt::first_temporary_write;
  // Holds the program (it runs traced) where `hold_at` says and gives the
  // run's directory these inode flags there, before the signal above is
  // sent (if one is), then lets it go on; for one copy whose standard output
  // is captured. They are taken away before the directory is removed.
  std::optional<DirectoryFlags> directory_flags_while_held;
  // Runs the program traced, for one copy whose standard output is
  // captured, and sees whether it makes a temporary file
  // (ProgramRun::temporary_made).
  bool watch_temporary_files = false;
  // Users who try to read every output file before and after the run
  // (ProgramRun::readable_before and readable_after).
  std::vector<Reader> readers;
  // Runs the program as the first process (PID 1) of a PID namespace of its
  // own, as in a container.
  bool own_pid_namespace = false;
  // The directory the run's directory is made in (with a file beside it
  // that fills its file system, below); none: the system's temporary
  // directory.
  std::optional<std::filesystem::path> parent;
  // Fills the file system of the run's directory, once everything is
  // prepared, with files beside that directory: not a block is free when
  // the program starts (fill_file_system).
  bool fill_file_system = false;
  // The inode flags of the run's directory, set once everything is
  // prepared and taken away before it is removed.
  DirectoryFlags directory_flags = DirectoryFlags::none;
};

// The user id of the user "nobody", when this process may run programs as
// another user (it is the superuser and such a user exists); none otherwise.
std::optional<unsigned> other_user();
// The primary group of the user `uid`.
unsigned group_of_user(unsigned uid);

// Whether this process may trace the programs it starts
// (RunOptions::signal_while_writing needs it).
bool tracing_works();
// Whether this process may start a program in a PID namespace of its own
// (RunOptions::own_pid_namespace needs it).
bool pid_namespaces_work();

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
  // With RunOptions::signal_while_writing or directory_flags_while_held:
  // everything in the run's directory while the program was held; none when
  // it never came there.
  std::optional<std::map<std::string, Entry>> left_while_held;
  // With RunOptions::watch_temporary_files, signal_while_writing or
  // directory_flags_while_held: whether the program opened a file it made
  // under a temporary name.
  bool temporary_made = false;
  // With RunOptions::readers: for each reader, the output files that stand
  // as regular files, by name, and whether that reader may open them for
  // reading, before the run and after it.
  std::vector<std::map<std::string, bool>> readable_before;
  std::vector<std::map<std::string, bool>> readable_after;
};

// Runs the program in a fresh temporary directory that is removed afterwards.
// `input` is the content of the input file (GBK bytes); none: there is no
// input file. `prepared` entries are made after the input file, in order.
ProgramRun run_program(const std::optional<std::string>& input, const std::vector<Prepared>& prepared = {},
                       const RunOptions& options = {});

}  // namespace annotate::test_support
