// The built program against a hostile environment and bad inputs: every case
// has its defined result. Nothing crashes or hangs; the three files are
// written whenever they can be, each whole or not at all; nothing else in the
// directory is changed and no temporary file is left; the exit status and
// standard error are those the README gives (status 1 only when the input
// could not be read, an output file not written or the usage text not
// written, 2 for arguments; a cut input, an input that seems to be UTF-8 or
// holds a byte that is no GBK, or a trace that cannot be written, is said on
// standard error and leaves the status at 0).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"
#include "tests/support/small_file_system.h"
#include "tests/support/usage.h"

namespace annotate {
namespace {

namespace fs = std::filesystem;
using test_support::gbk;
using test_support::kAnnotatedFile;
using test_support::kInputFile;
using test_support::kParametersFile;
using test_support::kResponseFile;
using test_support::Output;
using test_support::Prepared;
using test_support::DirectoryFlags;
using test_support::HoldAt;
using test_support::ProgramRun;
using test_support::Reader;
using test_support::RunOptions;
using test_support::run_program;
using ::testing::HasSubstr;

// The example of the README: three sentences of the grammar library, three
// blanks between tokens, and what the run writes for them.
const std::string kExample =
    gbk("我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj   你/rr   去/v   买/v   一个/mq   苹果/n   ！/wt   "
        "我/rr   吃/v   了/ule   一/m   个/q   苹果/n   ？/ww");
const std::string kExampleAnnotated =
    gbk("我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$。_ss00000000wj$"
        "你_ss00100600rr$去_ss00200600v$买_ss00200601v$一个_ss00400600mq$苹果_ss00300600n$！_ss00000000wt$"
        "我_ss00100500rr$吃_ss00200500v$了_ss00600500ule$一_ss00400500m$个_ss00400500q$苹果_ss00300500n$"
        "？_ss00000000ww$");
const std::string kExampleParameters = "6,6,7,";

// The example's three sentences joined by one blank.
const std::string kExampleJoinedByOneBlank =
    gbk("我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj 你/rr   去/v   买/v   一个/mq   苹果/n   ！/wt "
        "我/rr   吃/v   了/ule   一/m   个/q   苹果/n   ？/ww");

// The example four times, three blanks between them: an annotated text of
// more than 1024 bytes.
const std::string kFourExamples = kExample + "   " + kExample + "   " + kExample + "   " + kExample;
const std::string kFourExamplesParameters = "6,6,7,6,6,7,6,6,7,6,6,7,";

// What the run leaves in one output file.
struct Expected {
  enum Kind { absent, any, exactly } kind;
  std::string bytes;
};
const Expected kAbsent{Expected::absent, {}};
const Expected kAny{Expected::any, {}};
Expected exactly(std::string bytes) { return {Expected::exactly, std::move(bytes)}; }

void expect_file(const char* name, const std::optional<std::string>& got, const Expected& want) {
  switch (want.kind) {
    case Expected::absent:
      EXPECT_FALSE(got.has_value()) << name << " should not be there";
      break;
    case Expected::any:
      EXPECT_TRUE(got.has_value()) << name << " should be written";
      break;
    case Expected::exactly:
      EXPECT_EQ(got, want.bytes) << name;
      break;
  }
}

const std::string kPrefix = "annotate: ";
const std::string kInputPath = "./分词文件d.txt";

std::string cannot_read(const std::string& why) {
  return kPrefix + "cannot read the input file " + kInputPath + " (" + why + "); the run goes on with an empty text\n";
}
std::string cannot_write(const std::string& name, const std::string& why) {
  return kPrefix + "cannot write the output file ./" + name + " (" + why + ")\n";
}
std::string no_temporary(const std::string& name, const std::string& why) {
  return kPrefix + "cannot write the output file ./" + name + ": no temporary file could be made beside it (" + why +
         ")\n";
}
std::string usage_lost(const std::string& why) {
  return kPrefix + "the usage text could not be written to standard output (" + why + ")\n";
}
std::string trace_lost(const std::string& why) {
  return kPrefix + "the console trace could not be written to standard output (" + why +
         "); the run goes on without it\n";
}
const std::string kCutAt1000 =
    kPrefix + "the input file " + kInputPath + " is longer than 1000 bytes; only its first 1000 bytes were read\n";
std::string zero_at(int byte, int kept) {
  return kPrefix + "the input file " + kInputPath + " holds a zero byte at byte " + std::to_string(byte) +
         "; the text was cut there (" + std::to_string(kept) + (kept == 1 ? " byte" : " bytes") + " kept)\n";
}

// The line of the first gap of one blank between two tokens, at `byte`.
std::string one_blank_at(int byte) {
  return kPrefix + "the input file " + kInputPath + " has one blank between two tokens at byte " +
         std::to_string(byte) +
         ", the first place with fewer than three, but the library's patterns have three blanks between tokens: a "
         "sentence with fewer is not found, or only by chance; write three blanks between tokens\n";
}

// The line of a tab or a line end between tokens, `what` at `byte`.
std::string glued(const std::string& what, int byte) {
  return kPrefix + "the input file " + kInputPath + " holds " + what + " at byte " + std::to_string(byte) +
         ", but only blanks separate tokens: the word after it is glued to the tag before it and its sentence is "
         "not found; write the text on one line, three blanks between tokens\n";
}

std::string not_gbk(int byte, const std::string& hex) {
  return kPrefix + "the input file " + kInputPath + " is not all GBK: byte " + std::to_string(byte) + " (" + hex +
         ") begins no GBK character; the trace shows such bytes as U+FFFD\n";
}

// The line of an input in UTF-16, in place of the line of its first byte that
// is no GBK.
const std::string kSeemsUtf16 = kPrefix + "the input file " + kInputPath +
                                " seems to be UTF-16, but the program reads GBK; convert it first, e.g. with iconv -f "
                                "UTF-16 -t GBK\n";
const std::string kNoToken = kPrefix + "no word/tag token was found in the input file " + kInputPath +
                             " (a token is a word, an ASCII \"/\" and a tag, such as 我/rr); nothing could be "
                             "annotated\n";

// The bytes of a UTF-16 text (from UTF-8), its byte order mark first.
std::string utf16_le(const std::string& utf8) { return "\xFF\xFE" + test_support::in_encoding(utf8, "UTF-16LE"); }
std::string utf16_be(const std::string& utf8) { return "\xFE\xFF" + test_support::in_encoding(utf8, "UTF-16BE"); }

// 333 tokens of 3 bytes make one sentence whose span goes beyond what a query
// number holds.
const std::string kArgumentsRefused =
    kPrefix + "the program takes no arguments; it reads " + kInputPath +
    " in the working directory (annotate --help says more)\n";

const std::string kSentenceTooLong =
    kPrefix +
    "a sentence is too long for its query numbers (its span or token count goes beyond ten digits); they are kept "
    "at 4294967295, which no sentence pattern has\n";

std::string repeated(std::string_view unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// `bytes` long: tokens "ab/n" with one blank after each, the last one cut.
std::string tokens(std::size_t bytes) {
  std::string s = repeated("ab/n ", bytes / 5 + 1);
  s.resize(bytes);
  return s;
}

// What standard output holds after the run.
enum class Shown {
  trace,          // the trace, to its last step (looked at when it is captured)
  usage,          // the usage text
  nothing,        // not a byte
  not_looked_at,  // a run ended early: as much of the trace as was handed on
};

// The group of every output file the run leaves.
enum class OutputGroup {
  not_looked_at,
  other,     // kOtherGroup
  runs_own,  // the primary group of the user who ran the program
};
constexpr unsigned kOtherGroup = 3000;

// A user who tries to read every output file before and after the run, and
// whether it may.
struct ReaderCase {
  enum Groups {
    own,           // only a group of its own, whose id is its user id
    other_group,   // a group of its own, and kOtherGroup
    runs_own,      // a group of its own, and the primary group of the user who runs the program
  };
  const char* who;
  unsigned uid;
  Groups groups;
  bool before;
  bool after;
};

// What a case sets beyond what most cases need.
struct Extra {
  std::vector<std::string> args = {};
  std::optional<std::uint64_t> file_size_limit = std::nullopt;
  std::optional<unsigned> umask = std::nullopt;
  int copies = 1;
  std::optional<fs::perms> mode = std::nullopt;  // of every output file the run leaves
  Shown shown = Shown::trace;
  OutputGroup group = OutputGroup::not_looked_at;
  bool superuser = false;  // the case needs the superuser to be prepared
  std::vector<int> ignored_signals = {};
  // Sent while the run is held where `hold_at` says.
  std::optional<int> signal_while_writing = std::nullopt;
  HoldAt hold_at = HoldAt::first_temporary_write;
  // Whether the run makes a temporary file (it runs traced); none: not
  // looked at.
  std::optional<bool> temporary_made = std::nullopt;
  std::optional<unsigned> owner = std::nullopt;    // of every output file the run leaves
  std::optional<std::string> acl = std::nullopt;   // the access ACL of every output file the run leaves
  bool needs_acls = false;                         // the case needs a file system that keeps ACLs
  std::vector<ReaderCase> readers = {};
  int ended_by = 0;  // the signal that ends the run; 0: it ends by itself
  bool own_pid_namespace = false;
  std::string trace_ends_with = {};  // what the captured trace ends with, when set
  // The inode flags of the run's directory (the case needs the superuser to
  // set them).
  DirectoryFlags directory_flags = DirectoryFlags::none;
  // The run's directory is on a small ext4 file system of 1 KiB blocks,
  // filled to its last block once the case is prepared (the case needs the
  // superuser to mount it).
  bool full_disk = false;
};

struct EnvironmentCase {
  std::string what;
  std::optional<std::string> input;
  std::vector<Prepared> prepared;
  Output output;
  bool as_other_user;  // the case means nothing to the superuser
  int status;
  std::string err;
  Expected annotated;
  Expected parameters;
  Expected response;
  Extra extra = {};
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.what; }
};

const std::vector<std::string_view> kOutputNames = {kAnnotatedFile, kParametersFile, kResponseFile};

bool is_output(std::string_view name) {
  return std::find(kOutputNames.begin(), kOutputNames.end(), name) != kOutputNames.end();
}

// Nothing is left in the directory but the input, the output files and what
// the case put there: no temporary file, nothing made through a link.
void expect_nothing_else(const EnvironmentCase& c, const ProgramRun& run) {
  for (const auto& entry : run.left) {
    const std::string& name = entry.first;
    const bool prepared = std::any_of(c.prepared.begin(), c.prepared.end(),
                                      [&](const Prepared& p) { return p.name == name; });
    EXPECT_TRUE(name == kInputFile || is_output(name) || prepared) << name << " should not be there";
  }
}

// The input and every file the case put there under another name than an
// output's keep their bytes, though a link at an output's name may lead to
// them.
void expect_kept(const EnvironmentCase& c, const ProgramRun& run) {
  const auto bytes_of = [&](const std::string& name) -> std::optional<std::string> {
    const auto it = run.left.find(name);
    return it == run.left.end() ? std::nullopt : it->second.bytes;
  };
  if (c.input) {
    EXPECT_EQ(bytes_of(std::string(kInputFile)), c.input) << "the input";
  }
  for (const Prepared& p : c.prepared) {
    if (p.kind == Prepared::Kind::file && !is_output(p.name)) {
      EXPECT_EQ(bytes_of(p.name), p.content) << p.name;
    }
  }
}

// Every output file the run leaves, with its name.
template <class Check>
void each_output(const ProgramRun& run, Check check) {
  for (const std::string_view name : kOutputNames) {
    const auto it = run.left.find(std::string(name));
    if (it != run.left.end()) check(name, it->second);
  }
}

void expect_mode(const ProgramRun& run, fs::perms mode) {
  each_output(run, [&](std::string_view name, const test_support::Entry& e) { EXPECT_EQ(e.mode, mode) << name; });
}

void expect_group(const ProgramRun& run, unsigned group) {
  each_output(run, [&](std::string_view name, const test_support::Entry& e) { EXPECT_EQ(e.group, group) << name; });
}

void expect_owner(const ProgramRun& run, unsigned owner) {
  each_output(run, [&](std::string_view name, const test_support::Entry& e) { EXPECT_EQ(e.owner, owner) << name; });
}

void expect_acl(const ProgramRun& run, const std::string& acl) {
  each_output(run, [&](std::string_view name, const test_support::Entry& e) { EXPECT_EQ(e.acl, acl) << name; });
}

// The readers of a case as the run's options name them: a group of its own
// has the id of the reader's user id; `runner` is the user who runs the
// program.
std::vector<Reader> readers_of(const std::vector<ReaderCase>& cases, unsigned runner) {
  std::vector<Reader> readers;
  for (const ReaderCase& c : cases) {
    Reader& reader = readers.emplace_back(Reader{c.uid, {c.uid}});
    if (c.groups == ReaderCase::other_group) reader.groups.push_back(kOtherGroup);
    if (c.groups == ReaderCase::runs_own) reader.groups.push_back(test_support::group_of_user(runner));
  }
  return readers;
}

// Each reader may read every output file before the run and after it, or
// may not, as the case says; every output file stands before and after.
void expect_readers(const std::vector<ReaderCase>& cases, const ProgramRun& run) {
  ASSERT_EQ(run.readable_before.size(), cases.size());
  ASSERT_EQ(run.readable_after.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (const std::string_view output : kOutputNames) {
      const std::string name(output);
      ASSERT_TRUE(run.readable_before[i].contains(name) && run.readable_after[i].contains(name)) << name;
      EXPECT_EQ(run.readable_before[i].at(name), cases[i].before) << cases[i].who << ", before the run: " << name;
      EXPECT_EQ(run.readable_after[i].at(name), cases[i].after) << cases[i].who << ", after the run: " << name;
    }
  }
}

// Whether `name` is that of a temporary file of `output`:
// "OUTPUT.PID.NUMBER.tmp", NUMBER 16 hexadecimal digits.
bool is_temporary_of(const std::string& name, std::string_view output) {
  const std::string head = std::string(output) + ".";
  if (!name.starts_with(head) || !name.ends_with(".tmp")) return false;
  const std::string middle = name.substr(head.size(), name.size() - head.size() - 4);
  const std::size_t dot = middle.find('.');
  if (dot == std::string::npos || dot == 0 || middle.size() - dot - 1 != 16) return false;
  const auto digits = [](std::string_view s, std::string_view of) {
    return s.find_first_not_of(of) == std::string_view::npos;
  };
  return digits(std::string_view(middle).substr(0, dot), "0123456789") &&
         digits(std::string_view(middle).substr(dot + 1), "0123456789abcdef");
}

// While the run was held, the temporary file of the annotated file stood
// beside it, named as the README says, with no permission beyond 0600 (the
// held cases replace private files).
void expect_held(const ProgramRun& run) {
  ASSERT_TRUE(run.left_while_held.has_value()) << "the run never wrote a temporary file";
  std::vector<std::string> temporary;
  for (const auto& [name, entry] : *run.left_while_held) {
    if (is_output(name) || name == kInputFile) continue;
    temporary.push_back(name);
    EXPECT_TRUE(is_temporary_of(name, kAnnotatedFile)) << name;
    EXPECT_EQ(entry.mode & ~(fs::perms::owner_read | fs::perms::owner_write), fs::perms::none) << name;
  }
  EXPECT_EQ(temporary.size(), 1u);
}

void expect_shown(const EnvironmentCase& c, const ProgramRun& run) {
  switch (c.extra.shown) {
    case Shown::trace:
      if (c.output == Output::captured) {
        EXPECT_THAT(run.out, HasSubstr("☆☆☆☆☆☆☆☆编程顺序： 16.  完成语法标注☆☆☆☆☆☆☆☆")) << "the trace runs to the last step";
        EXPECT_TRUE(run.out.ends_with(c.extra.trace_ends_with)) << c.extra.trace_ends_with;
      }
      break;
    case Shown::usage:
      EXPECT_EQ(run.out, test_support::kUsageText) << "the whole usage text, once";
      break;
    case Shown::nothing:
      EXPECT_EQ(run.out, "");
      break;
    case Shown::not_looked_at:
      break;
  }
}

class EnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentTest, HasItsDefinedResult) {
  const EnvironmentCase& c = GetParam();
  RunOptions options;
  options.output = c.output;
  options.kill_after_seconds = 30;
  options.args = c.extra.args;
  options.file_size_limit = c.extra.file_size_limit;
  options.umask = c.extra.umask;
  options.copies = c.extra.copies;
  options.ignored_signals = c.extra.ignored_signals;
  options.signal_while_writing = c.extra.signal_while_writing;
  options.hold_at = c.extra.hold_at;
  options.watch_temporary_files = c.extra.temporary_made.has_value();
  options.own_pid_namespace = c.extra.own_pid_namespace;
  if ((c.extra.superuser || !c.extra.readers.empty()) && ::geteuid() != 0) {
    GTEST_SKIP() << "needs the superuser to be prepared";
  }
  if (c.extra.needs_acls && !test_support::acls_work()) GTEST_SKIP() << "this file system keeps no ACLs";
  if ((c.extra.signal_while_writing || c.extra.temporary_made) && !test_support::tracing_works()) {
    GTEST_SKIP() << "this process may not trace the programs it starts";
  }
  if (c.extra.own_pid_namespace && !test_support::pid_namespaces_work()) {
    GTEST_SKIP() << "this process may not make a PID namespace";
  }
  options.directory_flags = c.extra.directory_flags;
  if (c.extra.directory_flags != DirectoryFlags::none && !test_support::directory_flags_work()) {
    GTEST_SKIP() << "this process may not make a directory append-only or immutable (it needs the superuser)";
  }
  std::optional<test_support::SmallFileSystem> disk;
  if (c.extra.full_disk) {
    disk.emplace(test_support::SmallFileSystem::Kind::ext4, 2048);
    if (!disk->mounted()) GTEST_SKIP() << disk->why_not();
    options.parent = disk->path();
    options.fill_file_system = true;
  }
  if (c.as_other_user) {
    options.uid = test_support::other_user();
    if (!options.uid) {
      GTEST_SKIP() << "needs a user other than the superuser: this process cannot run the program as the user "
                      "\"nobody\" (it is not the superuser, there is no such user, or that user cannot reach the "
                      "built program)";
    }
  }
  options.readers = readers_of(c.extra.readers, options.uid.value_or(::geteuid()));
  const ProgramRun run = run_program(c.input, c.prepared, options);
  ASSERT_FALSE(run.hung) << "the run did not end";
  EXPECT_EQ(run.term_signal, c.extra.ended_by) << "the signal that ended the run";
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  expect_file("the annotated file", run.annotated, c.annotated);
  expect_file("the parameter file", run.parameters, c.parameters);
  expect_file("the signal file", run.response, c.response);
  expect_nothing_else(c, run);
  expect_kept(c, run);
  if (c.extra.mode) expect_mode(run, *c.extra.mode);
  switch (c.extra.group) {
    case OutputGroup::not_looked_at: break;
    case OutputGroup::other: expect_group(run, kOtherGroup); break;
    case OutputGroup::runs_own: expect_group(run, test_support::group_of_user(options.uid.value_or(::geteuid()))); break;
  }
  if (c.extra.owner) expect_owner(run, *c.extra.owner);
  if (c.extra.acl) expect_acl(run, *c.extra.acl);
  if (c.extra.signal_while_writing) {
    if (c.extra.hold_at == HoldAt::first_temporary_write) {
      expect_held(run);
    } else {
      EXPECT_TRUE(run.left_while_held.has_value()) << "the run was never held";
    }
  }
  if (c.extra.temporary_made) {
    EXPECT_EQ(run.temporary_made, *c.extra.temporary_made) << "a temporary file was made";
  }
  expect_readers(c.extra.readers, run);
  expect_shown(c, run);
}

constexpr auto kNone = fs::perms::none;
constexpr auto kReadOnly = fs::perms::owner_read;
constexpr auto kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec;
const std::string kAnnotatedName = "标注d.txt";
const std::string kParametersName = "标注参数d.txt";
const std::string kResponseName = "应答信号d.txt";
constexpr auto kMode600 = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto kMode640 = kMode600 | fs::perms::group_read;
constexpr auto kMode644 = kMode640 | fs::perms::others_read;
constexpr auto kMode664 = kMode644 | fs::perms::group_write;
constexpr auto kMode666 = kMode664 | fs::perms::others_write;
constexpr auto kMode604 = kMode600 | fs::perms::others_read;
constexpr auto kMode646 = kMode644 | fs::perms::others_write;
constexpr auto kSticky = fs::perms::all | fs::perms::sticky_bit;
// One block, as `ulimit -f 1` counts it in bash.
constexpr std::uint64_t kBlock = 1024;

// An earlier file holding "old" at every output name.
std::vector<Prepared> earlier_files(fs::perms mode = kMode600) {
  return {test_support::file(kAnnotatedName, "old", mode), test_support::file(kParametersName, "old", mode),
          test_support::file(kResponseName, "old", mode)};
}

// An earlier file at every output name, longer than the example's: a file
// rewritten in place and not cut would keep the earlier file's end.
const std::string kLongerEarlier = repeated("old ", 100);
std::vector<Prepared> longer_earlier_files() {
  return {test_support::file(kAnnotatedName, kLongerEarlier), test_support::file(kParametersName, kLongerEarlier),
          test_support::file(kResponseName, kLongerEarlier)};
}

// Earlier files in a directory the user may not write, where they are
// rewritten in place: the annotated file holding `annotated`, the others
// "old".
std::vector<Prepared> earlier_files_in_a_read_only_directory(const std::string& annotated) {
  return {test_support::directory(".", kReadOnlyDir), test_support::file(kAnnotatedName, annotated),
          test_support::file(kParametersName, "old"), test_support::file(kResponseName, "old")};
}
// 2000 bytes: more than a file size limit of one block.
const std::string kOverOneBlock = repeated("earlier ", 250);
// 1024 bytes: one block of 1 KiB, where the annotated file of four examples
// needs two.
const std::string kOneBlock = repeated("old ", 256);

// The test's own earlier files, which all may write, in its directory that
// all may write and search, and only it may read: a drop box, where the
// user who runs the program may not list the names.
std::vector<Prepared> earlier_files_in_a_drop_box() {
  constexpr auto kDropBox = fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                            fs::perms::others_write | fs::perms::others_exec;
  std::vector<Prepared> entries{test_support::owned_by_test(test_support::directory(".", kDropBox))};
  for (const std::string& name : {kAnnotatedName, kParametersName, kResponseName}) {
    entries.push_back(test_support::owned_by_test(test_support::file(name, kLongerEarlier, kMode666)));
  }
  return entries;
}

// The same, each of the group kOtherGroup.
std::vector<Prepared> earlier_files_of_other_group(fs::perms mode) {
  std::vector<Prepared> files = earlier_files(mode);
  for (Prepared& p : files) p = test_support::in_group(std::move(p), kOtherGroup);
  return files;
}

// Another user's earlier files, which this user may write, in that user's
// sticky directory open to all, as /tmp is.
std::vector<Prepared> others_files_in_a_sticky_directory() {
  std::vector<Prepared> entries{test_support::owned_by_test(test_support::directory(".", kSticky))};
  for (Prepared& p : earlier_files(kMode666)) entries.push_back(test_support::owned_by_test(std::move(p)));
  return entries;
}

// The same, each with the access ACL `acl`.
std::vector<Prepared> earlier_files_with_acl(fs::perms mode, const std::string& acl) {
  std::vector<Prepared> files = earlier_files(mode);
  for (Prepared& p : files) p = test_support::with_acl(std::move(p), acl);
  return files;
}

// The same, each of the user 4003 and the group kOtherGroup.
constexpr unsigned kOtherUser = 4003;
std::vector<Prepared> earlier_files_of_another_user(fs::perms mode) {
  std::vector<Prepared> files = earlier_files_of_other_group(mode);
  for (Prepared& p : files) p = test_support::owned_by(std::move(p), kOtherUser);
  return files;
}

// The readers of earlier files of kOtherGroup replaced by a user who is not
// in that group: a member of it, a member of the group of the user who runs
// the program, and a user of neither; whether each may read before the run
// and after it.
struct BeforeAfter {
  bool before;
  bool after;
};
std::vector<ReaderCase> group_readers(BeforeAfter member, BeforeAfter runners_group, BeforeAfter neither) {
  return {{"a member of the earlier files' group", 4000, ReaderCase::other_group, member.before, member.after},
          {"a member of the group of the user who runs the program", 4001, ReaderCase::runs_own,
           runners_group.before, runners_group.after},
          {"a user of neither group", 4002, ReaderCase::own, neither.before, neither.after}};
}

// Earlier files of kOtherGroup of mode `before`, replaced by a user who is
// not in that group: the new files have the group of that user, the mode
// `after`, and the readers as they say.
EnvironmentCase group_case(std::string what, fs::perms before, fs::perms after, std::vector<ReaderCase> readers) {
  return {std::move(what), kExample, earlier_files_of_other_group(before), Output::captured, true, 0, "",
          exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
          {.mode = after, .group = OutputGroup::runs_own, .readers = std::move(readers)}};
}

// An ACL that shuts the user 4002 out of files that others may read.
const std::string kShutOutAcl = test_support::acl_value({{test_support::AclEntry::user_obj, 6},
                                                         {test_support::AclEntry::user, 0, 4002},
                                                         {test_support::AclEntry::group_obj, 4},
                                                         {test_support::AclEntry::mask, 4},
                                                         {test_support::AclEntry::other, 4}});

// Another user's earlier files of kOtherGroup that an ACL lets the user who
// runs the program write and the members of that user's own group not
// read: the user, not in kOtherGroup, gives the new files its own group,
// whose members the named group's entry still keeps out; the group's entry
// is cut to it. Others, a member of the earlier group among them, may read
// before and after.
EnvironmentCase named_group_case() {
  using test_support::AclEntry;
  // Where there is no such user the case is skipped.
  const unsigned runner = test_support::other_user().value_or(kOtherUser);
  const unsigned runners_group = test_support::group_of_user(runner);
  const std::string earlier = test_support::acl_value({{AclEntry::user_obj, 6},
                                                       {AclEntry::user, 6, runner},
                                                       {AclEntry::group_obj, 4},
                                                       {AclEntry::group, 0, runners_group},
                                                       {AclEntry::mask, 6},
                                                       {AclEntry::other, 4}});
  const std::string after = test_support::acl_value({{AclEntry::user_obj, 6},
                                                     {AclEntry::user, 6, runner},
                                                     {AclEntry::group_obj, 0},
                                                     {AclEntry::group, 0, runners_group},
                                                     {AclEntry::mask, 6},
                                                     {AclEntry::other, 4}});
  std::vector<Prepared> files = earlier_files_of_another_user(kMode664);
  for (Prepared& p : files) p = test_support::with_acl(std::move(p), earlier);
  return {"another user's earlier files of a group the user is not in, whose ACL shuts the user's own group out",
          kExample, std::move(files), Output::captured, true, 0, "", exactly(kExampleAnnotated),
          exactly(kExampleParameters), exactly("1"),
          {.mode = kMode664,
           .group = OutputGroup::runs_own,
           .owner = runner,
           .acl = after,
           .needs_acls = true,
           .readers = {{"a member of the group of the user who runs the program", 4001, ReaderCase::runs_own, false,
                        false},
                       {"a member of the earlier files' group", 4000, ReaderCase::other_group, true, true},
                       {"a user of neither group", 4002, ReaderCase::own, true, true}}}};
}

// Every name "OUTPUT.1.N.tmp", N from 0 to 299, taken for every output.
std::vector<Prepared> old_temporary_names_of_pid_1() {
  std::vector<Prepared> taken;
  for (const std::string& name : {kAnnotatedName, kParametersName, kResponseName}) {
    for (int n = 0; n < 300; ++n) {
      taken.push_back(test_support::file(name + ".1." + std::to_string(n) + ".tmp", "taken"));
    }
  }
  return taken;
}

const EnvironmentCase kCases[] = {
    // The input file.
    {"the example", kExample, {}, Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1")},
    {"missing input", std::nullopt, {}, Output::captured, false, 1, cannot_read("No such file or directory"),
     exactly(""), exactly(""), exactly("1")},
    {"input that is a directory", std::nullopt, {test_support::directory(std::string(kInputFile))},
     Output::captured, false, 1, cannot_read("Is a directory"), exactly(""), exactly(""), exactly("1")},
    {"unreadable input", std::nullopt, {test_support::file(std::string(kInputFile), kExample, kNone)},
     Output::captured, true, 1, cannot_read("Permission denied"), exactly(""), exactly(""), exactly("1")},
    {"input that is a FIFO", std::nullopt, {test_support::fifo(std::string(kInputFile), kExample)},
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"input that is a link to the example", std::nullopt,
     {test_support::file("example.txt", kExample), test_support::symlink(std::string(kInputFile), "example.txt")},
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"input that is a link to nothing", std::nullopt, {test_support::symlink(std::string(kInputFile), "nowhere")},
     Output::captured, false, 1, cannot_read("No such file or directory"), exactly(""), exactly(""),
     exactly("1")},
    {"empty input", "", {}, Output::captured, false, 0, "", exactly(""), exactly(""), exactly("1")},
    // tokens() begins with "ab/n" and a blank, byte 5.
    {"999 bytes", tokens(999), {}, Output::captured, false, 0, one_blank_at(5), kAny, kAny, exactly("1")},
    {"1000 bytes", tokens(1000), {}, Output::captured, false, 0, one_blank_at(5), kAny, kAny, exactly("1")},
    {"1001 bytes", tokens(1001), {}, Output::captured, false, 0, kCutAt1000 + one_blank_at(5), kAny, kAny,
     exactly("1")},
    {"a zero byte at the start", std::string("\0", 1) + kExample, {}, Output::captured, false, 0, zero_at(1, 0),
     exactly(""), exactly(""), exactly("1")},
    {"a zero byte in the middle", kExample.substr(0, 100) + std::string("\0", 1) + kExample.substr(100), {},
     Output::captured, false, 0, zero_at(101, 100), kAny, kAny, exactly("1")},
    {"a zero byte after 1000 bytes", tokens(1000) + std::string("\0", 1), {}, Output::captured, false, 0,
     kCutAt1000 + one_blank_at(5), kAny, kAny, exactly("1")},
    // The zero byte cut the text before the 1000-byte limit could.
    {"a zero byte and more than 1000 bytes", "a/n" + std::string("\0", 1) + tokens(1200), {}, Output::captured,
     false, 0, zero_at(4, 3), kAny, kAny, exactly("1")},
    // The blanks at bytes 5 and 7 stand next to \x80, no token; the one at
    // byte 11 between \xFE/v and \xA1/wj.
    {"bytes that are no GBK", "\xFF\xFF/n \x80\x20\xFE/v \xA1/wj", {}, Output::captured, false, 0,
     not_gbk(1, "0xFF") + one_blank_at(11), kAny, kAny, exactly("1")},
    // The example is 152 bytes: the lead byte after it is the file's own
    // last byte, which no cut of the program's left alone.
    {"the last character cut", kExample + "\xCE", {}, Output::captured, false, 0, not_gbk(153, "0xCE"), kAny, kAny,
     exactly("1")},
    // A file saved as "Unicode": UTF-16 with its byte order mark. 我 is
    // U+6211, "/" U+002F: the zero byte of "/" cuts the text, at byte 6
    // little-endian (after FF FE 11 62 2F), at byte 5 big-endian (after
    // FE FF 62 11).
    {"UTF-16, little-endian", utf16_le("我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj"), {}, Output::captured,
     false, 0, zero_at(6, 5) + kSeemsUtf16, kAny, kAny, exactly("1")},
    {"UTF-16, big-endian", utf16_be("我/rr   吃/v   了/ule   一个/mq   苹果/n   。/wj"), {}, Output::captured,
     false, 0, zero_at(5, 4) + kSeemsUtf16, kAny, kAny, exactly("1")},
    // 我吃 has no zero byte in UTF-16 (11 62 03 54): the whole text is read,
    // and it holds no "/", which the line of its encoding stands for.
    {"UTF-16 without an ASCII character", utf16_le("我吃"), {}, Output::captured, false, 0, kSeemsUtf16,
     exactly(""), exactly(""), exactly("1")},
    // Tokens written as most taggers write them: what is said changes no
    // file. 书/n   。/wj is 12 bytes in GBK; the separator after it is byte
    // 13, and it glues the next word to the tag before it.
    {"a line end between tokens", gbk("书/n   。/wj\n书/n   。/wj"), {}, Output::captured, false, 0,
     glued("a line end", 13), exactly(gbk("书_ss20300400n$。_ss00000000\n书wj$xxxxxxxxxx。xxxxxxxxxxxxxx")),
     exactly("2,2,"), exactly("1")},
    {"CR LF between tokens", gbk("书/n   。/wj\r\n书/n   。/wj"), {}, Output::captured, false, 0,
     glued("a line end", 13), exactly(gbk("书_ss20300400n$。_ss00000000\r\n书wj$xxxxxxxxxx。xxxxxxxxxxxxxx")),
     exactly("2,2,"), exactly("1")},
    {"a tab between tokens", gbk("书/n   。/wj\t书/n   。/wj"), {}, Output::captured, false, 0, glued("a tab", 13),
     exactly(gbk("书_ss20300400n$。_ss00000000\t书wj$xxxxxxxxxx。xxxxxxxxxxxxxx")), exactly("2,2,"),
     exactly("1")},
    {"a line end after the last token", gbk("书/n   。/wj   书/n   。/wj\n"), {}, Output::captured, false, 0, "",
     exactly(gbk("书_ss20300400n$。_ss00000000wj$书_ss20300400n$。_ss00000000wj$x")), exactly("2,2,0,"),
     exactly("1")},
    // After the blanks, the line end is a byte of the next word, which no
    // sentence's span counts: both are found.
    {"a line end after the blanks between tokens", gbk("书/n   。/wj   \n书/n   。/wj"), {}, Output::captured, false,
     0, "", exactly(gbk("书_ss20300400n$。_ss00000000wj$\n书_ss20300400n$。_ss00000000wj$")), exactly("2,2,"),
     exactly("1")},
    // The example's sentences, one a line, joined by `tr '\n' ' '`: one blank
    // after each end mark. A sentence's span runs from the end before it, so
    // the first sentence is found and the next two, two bytes short, are not:
    // the tag and blanks after each of their words become "x" (to the length
    // of a template, as three blanks would have it). 你 stands two bytes
    // early, inside the first sentence's template, and two fewer "x" follow
    // it. 。/wj is bytes 44 to 48 in GBK.
    {"lines joined by one blank", kExampleJoinedByOneBlank, {}, Output::captured, false, 0, one_blank_at(49),
     exactly(gbk("我_ss00100400rr$吃_ss00200400v$了_ss00600400ule$一个_ss00400400mq$苹果_ss00300400n$"
                 "。_ss00000000w你j$xxxxxxxxxxxx去xxxxxxxxxxxxx买xxxxxxxxxxxxx一个xxxxxxxxxxxxxx苹果xxxxxxxxxxxxx"
                 "！xxxxxxxxxxxx我xxxxxxxxxxxxxx吃xxxxxxxxxxxxx了xxxxxxxxxxxxxxx一xxxxxxxxxxxxx个xxxxxxxxxxxxx"
                 "苹果xxxxxxxxxxxxx？xxxxxxxxxxxxxx")),
     exactly(kExampleParameters), exactly("1")},
    {"single blanks between tokens", gbk("我/rr 吃/v 了/ule 一个/mq 苹果/n 。/wj 书/n 。/wj"), {}, Output::captured,
     false, 0, one_blank_at(6),
     exactly(gbk("我xxxxxxxxxxxx吃xxxxxxxxxxx了xxxxxxxxxxxxx一个xxxxxxxxxxxx苹果xxxxxxxxxxx。xxxxxxxxxxxx书xxxxxxxxxxx。"
                 "xxxxxxxxxxxxxx")),
     exactly("6,2,"), exactly("1")},
    // A file of 2000 bytes, not a text, with a zero byte at byte 8: the zero
    // byte cut it, not the 1000-byte limit.
    {"a zero byte at byte 8 of 2000 bytes", gbk("书/n   ") + std::string(1, '\0') + std::string(1992, '\xFF'), {},
     Output::captured, false, 0, zero_at(8, 7), exactly(gbk("书xxxxxxxxxxxxx")), exactly("0,"), exactly("1")},
    // Texts with no word/tag token: nothing is annotated.
    {"an untagged text", gbk("我 吃 了 一个 苹果 。"), {}, Output::captured, false, 0, kNoToken, exactly(""),
     exactly(""), exactly("1")},
    {"a full-width slash in place of \"/\"", gbk("我／rr   吃／v   了／ule   一个／mq   苹果／n   。／wj"), {},
     Output::captured, false, 0, kNoToken, exactly(""), exactly(""), exactly("1")},
    {"\"_\" in place of \"/\"", gbk("我_rr   吃_v   了_ule   一个_mq   苹果_n   。_wj"), {}, Output::captured, false,
     0, kNoToken, exactly(""), exactly(""), exactly("1")},
    // A tagged sentence the library lacks, then one it has: nothing is said.
    {"a tagged text the library lacks", gbk("他/rr   来/v   。/wj   书/n   。/wj"), {}, Output::captured, false, 0, "",
     exactly(gbk("他xxxxxxxxxxxxxx来xxxxxxxxxxxxx。xxxxxxxxxxxxxx书_ss20300400n$。_ss00000000wj$")), exactly("3,2,"),
     exactly("1")},
    {"only blanks", std::string(40, ' '), {}, Output::captured, false, 0, "", kAny, kAny, exactly("1")},
    {"only \"/\"", std::string(1000, '/'), {}, Output::captured, false, 0, "", kAny, kAny, exactly("1")},
    {"only \"$\"", std::string(1000, '$'), {}, Output::captured, false, 0, kNoToken, kAny, kAny, exactly("1")},
    {"333 one-letter tokens", repeated("/n ", 333), {}, Output::captured, false, 0,
     one_blank_at(3) + kSentenceTooLong, kAny, kAny, exactly("1")},
    {"250 sentences", repeated("/wj ", 250), {}, Output::captured, false, 0, one_blank_at(4), kAny, kAny,
     exactly("1")},
    // （ and ） are two bytes each in GBK.
    {"brackets that never close", gbk(repeated("（/wkz “/wyz 书/n ", 50)), {}, Output::captured, false, 0,
     one_blank_at(7), kAny, kAny, exactly("1")},
    {"closers without openers", gbk(repeated("）/wky ”/wyy 】/wky 书/n 。/wj ", 30)), {}, Output::captured, false, 0,
     one_blank_at(7), kAny, kAny, exactly("1")},
    {"a tag of 990 letters", "ab/" + std::string(990, 'n'), {}, Output::captured, false, 0, "", kAny, kAny,
     exactly("1")},
    {"format directives in words and tags", "%s%n/%s%n %d%x/%n%p %n/wj", {}, Output::captured, false, 0,
     one_blank_at(10), kAny, kAny, exactly("1")},

    // The output files.
    {"an output name that is a directory", kExample, {test_support::directory(kAnnotatedName)}, Output::captured,
     false, 1, cannot_write(kAnnotatedName, "Is a directory"), kAbsent, exactly(kExampleParameters), exactly("1")},
    // The trace ends with the token count fields, then the console's label
    // of the file that was not written.
    {"a parameter file name that is a directory", kExample, {test_support::directory(kParametersName)},
     Output::captured, false, 1, cannot_write(kParametersName, "Is a directory"), exactly(kExampleAnnotated), kAbsent,
     exactly("1"), {.trace_ends_with = kExampleParameters + "创建文件失败d！"}},
    {"an output name that is a FIFO without a reader", kExample, {test_support::fifo_alone(kAnnotatedName)},
     Output::captured, false, 1, cannot_write(kAnnotatedName, "not a regular file"), kAbsent,
     exactly(kExampleParameters), exactly("1")},
    {"an output name that is a socket", kExample, {test_support::socket(kResponseName)}, Output::captured, false, 1,
     cannot_write(kResponseName, "not a regular file"), exactly(kExampleAnnotated), exactly(kExampleParameters),
     kAbsent},
    {"a link to /dev/full at an output name", kExample, {test_support::symlink(kParametersName, "/dev/full")},
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"a link at every output name: to the input, to another file, to nothing", kExample,
     {test_support::file("other.txt", "other"), test_support::symlink(kAnnotatedName, std::string(kInputFile)),
      test_support::symlink(kParametersName, "other.txt"), test_support::symlink(kResponseName, "nowhere")},
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"a second name of the input or another file at every output name", kExample,
     {test_support::file("other.txt", "other"), test_support::hard_link(kAnnotatedName, std::string(kInputFile)),
      test_support::hard_link(kParametersName, "other.txt"), test_support::hard_link(kResponseName, "other.txt")},
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"a read-only output file", kExample, {test_support::file(kResponseName, "0", kReadOnly)}, Output::captured,
     true, 1, cannot_write(kResponseName, "Permission denied"), exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("0")},
    {"a read-only directory", kExample, {test_support::directory(".", kReadOnlyDir)}, Output::captured, true, 1,
     no_temporary(kAnnotatedName, "Permission denied") + no_temporary(kParametersName, "Permission denied") +
         no_temporary(kResponseName, "Permission denied"),
     kAbsent, kAbsent, kAbsent},
    {"earlier files in a read-only directory, rewritten in place", kExample,
     {test_support::directory(".", kReadOnlyDir), test_support::file(kAnnotatedName, "old"),
      test_support::file(kParametersName, "old"), test_support::file(kResponseName, "old")},
     Output::captured, true, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    // A file rewritten in place that could not be written whole is not
    // begun: the size limit and the room are seen to first.
    {"an earlier file rewritten in place under a file size limit of one block", kFourExamples,
     earlier_files_in_a_read_only_directory(kOverOneBlock), Output::captured, true, 1,
     cannot_write(kAnnotatedName, "File too large"), exactly(kOverOneBlock), exactly(kFourExamplesParameters),
     exactly("1"), {.file_size_limit = kBlock}},
    {"an earlier file rewritten in place on a full disk, which the new file needs one block more of", kFourExamples,
     earlier_files_in_a_read_only_directory(kOneBlock), Output::captured, true, 1,
     cannot_write(kAnnotatedName, "No space left on device"), exactly(kOneBlock), exactly(kFourExamplesParameters),
     exactly("1"), {.full_disk = true}},
    // Directories that keep their names: no rename and no removal there,
    // and no temporary file is made.
    {"earlier files in an append-only directory, rewritten in place", kExample, longer_earlier_files(),
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.temporary_made = false, .directory_flags = DirectoryFlags::append_only}},
    {"an append-only directory with no earlier files", kExample, {}, Output::captured, false, 1,
     cannot_write(kAnnotatedName, "Operation not permitted") + cannot_write(kParametersName, "Operation not permitted") +
         cannot_write(kResponseName, "Operation not permitted"),
     kAbsent, kAbsent, kAbsent, {.temporary_made = false, .directory_flags = DirectoryFlags::append_only}},
    {"earlier files in an immutable directory, rewritten in place", kExample, longer_earlier_files(),
     Output::captured, false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.temporary_made = false, .directory_flags = DirectoryFlags::immutable}},
    // The same where the user may not read the directory: its attributes
    // still say that it keeps its names.
    {"the test's earlier files in its append-only drop box, rewritten in place", kExample,
     earlier_files_in_a_drop_box(), Output::captured, true, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"),
     {.mode = kMode666, .temporary_made = false, .owner = 0, .directory_flags = DirectoryFlags::append_only}},
    {"the test's earlier files in its immutable drop box, rewritten in place", kExample,
     earlier_files_in_a_drop_box(), Output::captured, true, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"),
     {.mode = kMode666, .temporary_made = false, .owner = 0, .directory_flags = DirectoryFlags::immutable}},
    {"links at the output names of a read-only directory", kExample,
     {test_support::directory(".", kReadOnlyDir), test_support::file("other.txt", "other"),
      test_support::symlink(kAnnotatedName, "other.txt"), test_support::hard_link(kParametersName, "other.txt")},
     Output::captured, true, 1,
     no_temporary(kAnnotatedName, "Permission denied") + no_temporary(kParametersName, "Permission denied") +
         no_temporary(kResponseName, "Permission denied"),
     kAbsent, exactly("other"), kAbsent},
    {"a file size limit of 0", kExample, earlier_files(), Output::captured, false, 1,
     cannot_write(kAnnotatedName, "File too large") + cannot_write(kParametersName, "File too large") +
         cannot_write(kResponseName, "File too large"),
     exactly("old"), exactly("old"), exactly("old"), {.file_size_limit = 0}},
    {"a file size limit of one block", kFourExamples, earlier_files(), Output::captured, false, 1,
     cannot_write(kAnnotatedName, "File too large"), exactly("old"), exactly(kFourExamplesParameters), exactly("1"),
     {.file_size_limit = kBlock}},
    {"new output files under umask 022", kExample, {}, Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"), {.umask = 022, .mode = kMode644}},
    {"new output files under umask 077", kExample, {}, Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"), {.umask = 077, .mode = kMode600}},
    {"earlier output files keep their mode", kExample, earlier_files(kMode640), Output::captured, false, 0, "",
     exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"), {.umask = 022, .mode = kMode640}},
    {"40 runs at once in one directory", kExample, {}, Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"), {.copies = 40}},
    {"private earlier files stay private", kExample, earlier_files(kMode600), Output::captured, false, 0, "",
     exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"), {.umask = 022, .mode = kMode600}},
    {"earlier files of another group keep it, and the group its permissions", kExample,
     earlier_files_of_other_group(kMode640), Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"),
     {.mode = kMode640, .group = OutputGroup::other, .superuser = true}},
    group_case("earlier files of a group the user is not in: the group may read, as others may", kMode664, kMode644,
               group_readers({true, true}, {true, true}, {true, true})),
    group_case("earlier files of a group the user is not in: the group may not read, as others may not", kMode640,
               kMode600, group_readers({true, false}, {false, false}, {false, false})),
    // A group that the mode shuts out where others may read stays shut out:
    // neither the group nor others may read the new file.
    group_case("earlier files of a group the user is not in: the group may not read, others may", kMode604, kMode600,
               group_readers({false, false}, {true, false}, {true, false})),
    group_case("earlier files of a group the user is not in: the group may read, others may write", kMode646,
               kMode644, group_readers({true, true}, {true, true}, {true, true})),
    group_case("earlier files of a group the user is not in: all may write", kMode666, kMode666,
               group_readers({true, true}, {true, true}, {true, true})),
    {"earlier files with an ACL that shuts a user out keep it", kExample,
     earlier_files_with_acl(kMode644, kShutOutAcl), Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"),
     {.mode = kMode644,
      .acl = kShutOutAcl,
      .needs_acls = true,
      .readers = {{"the user the ACL shuts out", 4002, ReaderCase::own, false, false},
                  {"another user", 4001, ReaderCase::own, true, true}}}},
    named_group_case(),
    {"another user's earlier files replaced by the superuser keep their owner, group and mode", kExample,
     earlier_files_of_another_user(kMode640), Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"),
     {.mode = kMode640, .group = OutputGroup::other, .superuser = true, .owner = kOtherUser}},
    {"another user's files in a sticky directory, which the user may write", kExample,
     others_files_in_a_sticky_directory(), Output::captured, true, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"), {.mode = kMode666, .temporary_made = false}},
    {"a directory at an output name of a read-only directory", kExample,
     {test_support::directory(".", kReadOnlyDir), test_support::directory(kAnnotatedName)}, Output::captured, true,
     1,
     cannot_write(kAnnotatedName, "Is a directory") + no_temporary(kParametersName, "Permission denied") +
         no_temporary(kResponseName, "Permission denied"),
     kAbsent, kAbsent, kAbsent},
    {"run as PID 1, with every name of temporary files of an earlier form taken", kExample,
     old_temporary_names_of_pid_1(), Output::captured, false, 0, "", exactly(kExampleAnnotated),
     exactly(kExampleParameters), exactly("1"), {.own_pid_namespace = true}},

    // Signals while the run writes (each signal that ends a run, while the
    // annotated file is written, is a row of the table below).
    {"SIGHUP while a file is written, ignored from the start", kExample, earlier_files(), Output::captured, false, 0,
     "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.mode = kMode600, .ignored_signals = {SIGHUP}, .signal_while_writing = SIGHUP}},
    {"SIGQUIT while a file is written, ignored from the start", kExample, earlier_files(), Output::captured, false,
     0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.mode = kMode600, .ignored_signals = {SIGQUIT}, .signal_while_writing = SIGQUIT}},
    // A signal ignored from the start that comes while the handlers are put
    // in, once its own handler is in and before its SIG_IGN is given back,
    // stays ignored: the run writes its files.
    {"SIGHUP, ignored from the start, sent as its handler is put in", kExample, earlier_files(), Output::captured,
     false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.mode = kMode600,
      .ignored_signals = {SIGHUP},
      .signal_while_writing = SIGHUP,
      .hold_at = HoldAt::handler_installation}},
    {"SIGINT, ignored from the start, sent as its handler is put in", kExample, earlier_files(), Output::captured,
     false, 0, "", exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1"),
     {.mode = kMode600,
      .ignored_signals = {SIGINT},
      .signal_while_writing = SIGINT,
      .hold_at = HoldAt::handler_installation}},
    // A file rewritten in place is whole when the signal ends the run; the
    // files after it are not written.
    {"SIGINT at the cut of an earlier file rewritten in place", kExample,
     earlier_files_in_a_read_only_directory(kLongerEarlier),
     Output::captured, true, -1, "", exactly(kExampleAnnotated), exactly("old"), exactly("old"),
     {.shown = Shown::not_looked_at,
      .signal_while_writing = SIGINT,
      .hold_at = HoldAt::truncation,
      .ended_by = SIGINT}},

    // Standard output.
    {"standard output closed early", kExample, {}, Output::reader_gone, false, 0, trace_lost("Broken pipe"),
     exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"standard output closed", kExample, {}, Output::closed, false, 0, trace_lost("Bad file descriptor"),
     exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"standard output full", kExample, {}, Output::full, false, 0, trace_lost("No space left on device"),
     exactly(kExampleAnnotated), exactly(kExampleParameters), exactly("1")},
    {"standard output closed and no input", std::nullopt, {}, Output::closed, false, 1,
     trace_lost("Bad file descriptor") + cannot_read("No such file or directory"), exactly(""), exactly(""),
     exactly("1")},

    // The command line: nothing is read or written but the usage text or
    // the refusal.
    {"--help", kExample, {}, Output::captured, false, 0, "", kAbsent, kAbsent, kAbsent,
     {.args = {"--help"}, .shown = Shown::usage}},
    {"-h, with no input and earlier files", std::nullopt, earlier_files(), Output::captured, false, 0, "",
     exactly("old"), exactly("old"), exactly("old"), {.args = {"-h"}, .shown = Shown::usage}},
    {"--help to a full standard output", kExample, {}, Output::full, false, 1, usage_lost("No space left on device"),
     kAbsent, kAbsent, kAbsent, {.args = {"--help"}, .shown = Shown::nothing}},
    {"-h to a closed standard output, with earlier files", kExample, earlier_files(), Output::closed, false, 1,
     usage_lost("Bad file descriptor"), exactly("old"), exactly("old"), exactly("old"),
     {.args = {"-h"}, .shown = Shown::nothing}},
    {"an argument", kExample, {}, Output::captured, false, 2, kArgumentsRefused, kAbsent, kAbsent, kAbsent,
     {.args = {"my.txt"}, .shown = Shown::nothing}},
    {"-h and another argument, with earlier files", kExample, earlier_files(), Output::captured, false, 2,
     kArgumentsRefused, exactly("old"), exactly("old"), exactly("old"),
     {.args = {"-h", "my.txt"}, .shown = Shown::nothing}},
    {"an empty argument, with no input", std::nullopt, {}, Output::captured, false, 2, kArgumentsRefused, kAbsent,
     kAbsent, kAbsent, {.args = {""}, .shown = Shown::nothing}},
};
INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentTest, ::testing::ValuesIn(kCases));

// Every signal that ends a process and that a process may catch, but SIGPIPE
// and SIGXFSZ, which the program ignores.
struct NamedSignal {
  int number;
  std::string name;
};
std::vector<NamedSignal> ending_signals() {
  std::vector<NamedSignal> all = {
      {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},     {SIGILL, "SIGILL"},
      {SIGTRAP, "SIGTRAP"},     {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},
      {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"},
      {SIGTERM, "SIGTERM"},     {SIGSTKFLT, "SIGSTKFLT"}, {SIGXCPU, "SIGXCPU"}, {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"},     {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},       {SIGSYS, "SIGSYS"},
  };
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    all.push_back({signal, "SIGRTMIN+" + std::to_string(signal - SIGRTMIN)});
  }
  return all;
}

// Each sent while the run writes the annotated file: its temporary file
// goes, the earlier files stay whole, and the run ends by that signal.
std::vector<EnvironmentCase> signal_cases() {
  std::vector<EnvironmentCase> cases;
  for (const NamedSignal& signal : ending_signals()) {
    cases.push_back({signal.name + " while a file is written", kExample, earlier_files(), Output::captured, false, -1,
                     "", exactly("old"), exactly("old"), exactly("old"),
                     {.shown = Shown::not_looked_at,
                      .signal_while_writing = signal.number,
                      .ended_by = signal.number}});
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Signals, EnvironmentTest, ::testing::ValuesIn(signal_cases()));

// A directory made append-only while the run writes its first file, held
// at its first write to that file's temporary file: the rename and the
// removal it refuses there are not foreseen. That temporary file is left,
// and named with why; a file that stood there is rewritten in place all the
// same. The files after it are written as that directory's files are, with
// no temporary file.
TEST(LeftTemporaryFiles, AreNamedOnStandardErrorWithWhy) {
  if (!test_support::tracing_works()) GTEST_SKIP() << "this process may not trace the programs it starts";
  if (!test_support::directory_flags_work()) GTEST_SKIP() << "this process may not make a directory append-only";
  for (const bool earlier : {true, false}) {
    RunOptions options;
    options.directory_flags_while_held = DirectoryFlags::append_only;
    const ProgramRun run = run_program(kExample, earlier ? longer_earlier_files() : std::vector<Prepared>{}, options);
    ASSERT_TRUE(run.left_while_held.has_value()) << "the run was never held";
    std::vector<std::string> temporary;
    for (const auto& [name, entry] : run.left) {
      if (!is_output(name) && name != kInputFile) temporary.push_back(name);
    }
    ASSERT_EQ(temporary.size(), 1u) << "one temporary file is left";
    EXPECT_TRUE(is_temporary_of(temporary.front(), kAnnotatedFile)) << temporary.front();
    const std::string left_line =
        kPrefix + "the temporary file ./" + temporary.front() + " could not be removed (Operation not permitted)\n";
    const std::string err = earlier ? left_line
                                    : cannot_write(kAnnotatedName, "Operation not permitted") + left_line +
                                          cannot_write(kParametersName, "Operation not permitted") +
                                          cannot_write(kResponseName, "Operation not permitted");
    EXPECT_EQ(run.err, err) << (earlier ? "earlier files" : "no earlier files");
    EXPECT_EQ(run.status, earlier ? 0 : 1);
    expect_file("the annotated file", run.annotated, earlier ? exactly(kExampleAnnotated) : kAbsent);
    expect_file("the parameter file", run.parameters, earlier ? exactly(kExampleParameters) : kAbsent);
    expect_file("the signal file", run.response, earlier ? exactly("1") : kAbsent);
  }
}

// The same where a signal ends the run there: the handler of the signal
// cannot remove the temporary file either, and names it with why; the
// earlier files stay as they were.
TEST(LeftTemporaryFiles, OfARunEndedByASignalAreNamedOnStandardErrorWithWhy) {
  if (!test_support::tracing_works()) GTEST_SKIP() << "this process may not trace the programs it starts";
  if (!test_support::directory_flags_work()) GTEST_SKIP() << "this process may not make a directory append-only";
  RunOptions options;
  options.directory_flags_while_held = DirectoryFlags::append_only;
  options.signal_while_writing = SIGTERM;
  const ProgramRun run = run_program(kExample, earlier_files(), options);
  ASSERT_TRUE(run.left_while_held.has_value()) << "the run was never held";
  EXPECT_EQ(run.term_signal, SIGTERM);
  EXPECT_EQ(run.status, -1);
  std::vector<std::string> temporary;
  for (const auto& [name, entry] : run.left) {
    if (!is_output(name) && name != kInputFile) temporary.push_back(name);
  }
  ASSERT_EQ(temporary.size(), 1u) << "one temporary file is left";
  EXPECT_TRUE(is_temporary_of(temporary.front(), kAnnotatedFile)) << temporary.front();
  EXPECT_EQ(run.err,
            kPrefix + "the temporary file ./" + temporary.front() + " could not be removed (Operation not permitted)\n");
  expect_file("the annotated file", run.annotated, exactly("old"));
  expect_file("the parameter file", run.parameters, exactly("old"));
  expect_file("the signal file", run.response, exactly("old"));
}

// What the program does with a few inputs that look like faults but are its
// defined behaviour; each is kept as it is.

TEST(KeptBehaviour, ALineEndAfterTheLastTokenEndsOneMoreSentenceOfNoTokens) {
  // The gap marker the end fill makes after the line end is a sentence end of
  // its own, so the full stop's sentence is followed by another and counts
  // its end mark too.
  const std::string sentence = "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj";
  EXPECT_EQ(run_program(gbk(sentence)).parameters, "6,");
  for (const char* line_end : {"\r\n", "\n"}) {
    const ProgramRun run = run_program(gbk(sentence + line_end));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, one_blank_at(6));
    EXPECT_EQ(run.parameters, "7,0,") << "line end " << (line_end[0] == '\r' ? "CR LF" : "LF");
  }
}

struct KeptTextCase {
  const char* what;
  std::string input;         // UTF-8
  std::string annotated_start;  // UTF-8: what the annotated file begins with
  std::string err = "";         // standard error
  friend void PrintTo(const KeptTextCase& c, std::ostream* os) { *os << c.what; }
};

class KeptTextTest : public ::testing::TestWithParam<KeptTextCase> {};

TEST_P(KeptTextTest, ReachesTheAnnotatedFile) {
  const KeptTextCase& c = GetParam();
  const ProgramRun run = run_program(gbk(c.input));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
  ASSERT_TRUE(run.annotated.has_value());
  EXPECT_TRUE(run.annotated->starts_with(gbk(c.annotated_start))) << *run.annotated;
}

// The first token's word is everything before its "/", separators included.
const KeptTextCase kKeptTexts[] = {
    {"\"./\" becomes \"^\"", "3./m 书/n 。/wj", "3^m$书", one_blank_at(5)},
    // No token stands before the blanks before the first one; 书/n ends a byte
    // before the blank after it.
    {"one blank before the first token", " 书/n 。/wj", "$书", one_blank_at(6)},
    {"three blanks before the first token", "   书/n 。/wj", "$$$书", one_blank_at(8)},
    {"five blanks before the first token", "     书/n 。/wj", "$2$书", one_blank_at(10)},
};
INSTANTIATE_TEST_SUITE_P(Cases, KeptTextTest, ::testing::ValuesIn(kKeptTexts));

}  // namespace
}  // namespace annotate
