#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"

namespace annotate::platform {
namespace {

namespace fs = std::filesystem;
using test_support::entries_of;
using test_support::Entry;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

class FileTest : public ::testing::Test {
 protected:
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  // Reads at most `max` bytes and gives them as a string; none when the read
  // reports a failure.
  static std::optional<std::string> read_some(File& file, std::size_t max) {
    std::array<Byte, 64> buffer{};
    const auto got = file.read(buffer.data(), max);
    if (!got) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(buffer.data()), *got);
  }

  TempDir dir_;
};

TEST_F(FileTest, ReadsAtMostTheBytesAskedForThenTheRest) {
  write_file(dir_ / "in.txt", "abcdef");
  File file;
  ASSERT_TRUE(file.open_read(path("in.txt")));
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(read_some(file, 4), "abcd");
  EXPECT_EQ(read_some(file, 4), "ef");
  EXPECT_EQ(read_some(file, 4), "") << "the end of the file reads no bytes, without failing";
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.is_open());
}

TEST_F(FileTest, BothOpeningsForReadingReadTheSameBytes) {
  const std::string name = "分词文件d.txt";
  write_file(dir_ / name, "\xCE\xD2/rr");
  File file;
  ASSERT_TRUE(file.open_read(path(name)));
  EXPECT_EQ(read_some(file, 64), "\xCE\xD2/rr");
  ASSERT_TRUE(file.open_read(path(name))) << "opening again closes the first opening";
  EXPECT_EQ(read_some(file, 64), "\xCE\xD2/rr");
  EXPECT_TRUE(file.close());
}

TEST_F(FileTest, OpeningAMissingFileFailsAndLeavesTheObjectClosed) {
  File file;
  EXPECT_FALSE(file.open_read(path("missing.txt")));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(read_some(file, 4), std::nullopt);
  EXPECT_FALSE(file.write(as_bytes("x")));
  EXPECT_FALSE(file.close());
  EXPECT_FALSE(fs::exists(dir_ / "missing.txt")) << "opening for reading creates nothing";
}

TEST_F(FileTest, CreatingANewFileWritesItAndTakesNoNameInUse) {
  File file;
  ASSERT_TRUE(file.create_new(path("new.txt")));
  EXPECT_TRUE(file.write(as_bytes("one ")));
  EXPECT_TRUE(file.write(as_bytes("two")));
  EXPECT_TRUE(file.write(TextView{})) << "writing nothing is no failure";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "new.txt"), "one two");

  write_file(dir_ / "old.txt", "kept");
  EXPECT_FALSE(file.create_new(path("old.txt")));
  EXPECT_EQ(file.error(), EEXIST);
  EXPECT_EQ(read_file(dir_ / "old.txt"), "kept");

  fs::create_symlink("nowhere", dir_ / "link");
  EXPECT_FALSE(file.create_new(path("link"))) << "a link is not followed";
  EXPECT_EQ(file.error(), EEXIST);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "nowhere")));
}

TEST_F(FileTest, OpeningInPlaceEmptiesTheFile) {
  write_file(dir_ / "old.txt", "a longer content");
  File file;
  ASSERT_TRUE(file.open_in_place(path("old.txt")));
  EXPECT_TRUE(file.write(as_bytes("1")));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "1");

  ASSERT_TRUE(file.open_in_place(path("old.txt")));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "") << "opened and closed: empty";
}

TEST_F(FileTest, OpeningInPlaceTakesOnlyARegularFileOfOneName) {
  write_file(dir_ / "target.txt", "target");
  fs::create_symlink("target.txt", dir_ / "link");
  fs::create_hard_link(dir_ / "target.txt", dir_ / "second");
  fs::create_directory(dir_ / "sub");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  File file;

  EXPECT_FALSE(file.open_in_place(path("link")));
  EXPECT_EQ(file.error(), ELOOP);
  EXPECT_FALSE(file.open_in_place(path("second")));
  EXPECT_EQ(file.error(), EMLINK);
  EXPECT_FALSE(file.open_in_place(path("sub")));
  EXPECT_EQ(file.error(), EISDIR);
  EXPECT_FALSE(file.open_in_place(path("missing.txt")));
  EXPECT_EQ(file.error(), ENOENT);
  EXPECT_FALSE(fs::exists(dir_ / "missing.txt")) << "nothing is created";
  EXPECT_FALSE(file.open_in_place(path("fifo"))) << "a FIFO without a reader, without waiting for one";
  EXPECT_EQ(file.error(), ENXIO);
  const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(file.open_in_place(path("fifo"))) << "a FIFO with a reader";
  EXPECT_EQ(file.error(), kNotRegularFile);
  ::close(reader);
  if (fs::exists("/dev/null")) {
    EXPECT_FALSE(file.open_in_place("/dev/null"));
    EXPECT_EQ(file.error(), kNotRegularFile);
  }
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(read_file(dir_ / "target.txt"), "target");
}

TEST_F(FileTest, EachCallReportsAFailure) {
  write_file(dir_ / "in.txt", "abc");
  fs::create_directory(dir_ / "sub");
  File file;

  // Whatever the user's rights: a directory or a path through a file cannot
  // be opened for writing.
  EXPECT_FALSE(file.create_new(path("sub")));
  EXPECT_FALSE(file.open_in_place(path("sub")));
  EXPECT_FALSE(file.create_new(path("in.txt/x")));
  EXPECT_FALSE(file.create_new(path("none/x")));
  EXPECT_FALSE(file.is_open());

  ASSERT_TRUE(file.open_read(path("in.txt")));
  EXPECT_FALSE(file.write(as_bytes("x"))) << "a file opened for reading is not written";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "in.txt"), "abc");

  ASSERT_TRUE(file.create_new(path("out.txt")));
  EXPECT_EQ(read_some(file, 4), std::nullopt) << "a file opened for writing is not read";
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.set_mode(0600)) << "a closed file";
  ASSERT_TRUE(file.open_in_place(path("out.txt")));
  EXPECT_EQ(read_some(file, 4), std::nullopt) << "a file opened in place is not read";
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.close()) << "a second close";
  EXPECT_FALSE(file.write(as_bytes("x"))) << "a write after the close";

  // A directory opens for reading on this system; reading it fails.
  ASSERT_TRUE(file.open_read(path("sub")));
  EXPECT_EQ(read_some(file, 4), std::nullopt);
  EXPECT_TRUE(file.close());
}

TEST_F(FileTest, KeepsWhyTheFirstFailingCallFailed) {
  write_file(dir_ / "in.txt", "abc");
  fs::create_directory(dir_ / "sub");
  File file;
  EXPECT_EQ(file.error(), 0) << "nothing failed yet";

  EXPECT_FALSE(file.open_read(path("missing.txt")));
  EXPECT_EQ(file.error(), ENOENT);
  EXPECT_FALSE(file.close());
  EXPECT_EQ(file.error(), ENOENT) << "a later failure does not hide the first";

  EXPECT_FALSE(file.open_in_place(path("sub")));
  EXPECT_EQ(file.error(), EISDIR) << "a new opening starts afresh";

  ASSERT_TRUE(file.open_read(path("sub")));
  EXPECT_EQ(file.error(), 0);
  EXPECT_EQ(read_some(file, 4), std::nullopt);
  EXPECT_EQ(file.error(), EISDIR);
  EXPECT_TRUE(file.close());

  ASSERT_TRUE(file.open_read(path("in.txt")));
  EXPECT_FALSE(file.write(as_bytes("x")));
  EXPECT_EQ(file.error(), EBADF) << "a file opened for reading";
  EXPECT_TRUE(file.close());
}

TEST(FileReason, GivesTheSystemsWords) {
  EXPECT_EQ(reason(ENOENT), "No such file or directory");
  EXPECT_EQ(reason(EACCES), "Permission denied");
  EXPECT_EQ(reason(EISDIR), "Is a directory");
  EXPECT_EQ(reason(ENOSPC), "No space left on device");
  EXPECT_EQ(reason(EFBIG), "File too large");
  EXPECT_EQ(reason(kNotRegularFile), "not a regular file");
}

TEST_F(FileTest, NoFileIsCreatedInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into a read-only directory";
  fs::create_directory(dir_ / "ro");
  write_file(dir_ / "ro" / "kept.txt", "kept");
  fs::permissions(dir_ / "ro" / "kept.txt", fs::perms::owner_read);
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  File file;
  EXPECT_FALSE(file.create_new(path("ro/new.txt")));
  EXPECT_FALSE(file.open_in_place(path("ro/kept.txt")));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(write_whole_file(path("ro/new.txt"), as_bytes("new")), EACCES);
  EXPECT_EQ(write_whole_file(path("ro/kept.txt"), as_bytes("new")), EACCES);
  EXPECT_FALSE(fs::exists(dir_ / "ro" / "new.txt"));
  EXPECT_EQ(read_file(dir_ / "ro" / "kept.txt"), "kept");
}

// The whole-file writer.

using Listing = std::map<std::string, Entry>;

std::vector<std::string> names(const Listing& listing) {
  std::vector<std::string> all;
  for (const auto& [name, entry] : listing) all.push_back(name);
  return all;
}

// What may stand at the output's name "out.txt" before it is written, made
// with what it leads to; false when this system cannot make it here.
struct StandingCase {
  const char* what;
  bool (*make)(const fs::path& dir);
  int error;  // what the writer gives
  bool superuser_ignores = false;
  friend void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.what; }
};

class StandingTest : public FileTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingTest, IsReplacedByTheWholeFileOrLeftAsItWas) {
  const StandingCase& c = GetParam();
  if (c.superuser_ignores && ::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  if (!c.make(dir_.path())) GTEST_SKIP() << "cannot be made here";
  const Listing before = entries_of(dir_.path());
  // Every FIFO has a reader that never waits, so that a writer of it would
  // not wait either and what it wrote would be read here.
  std::vector<int> readers;
  for (const auto& [name, entry] : before) {
    if (entry.type == fs::file_type::fifo) {
      readers.push_back(::open(path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    }
  }
  EXPECT_EQ(write_whole_file(path("out.txt"), as_bytes("new")), c.error);
  const Listing after = entries_of(dir_.path());
  for (const int reader : readers) {
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing is written into a FIFO";
    ::close(reader);
  }

  std::vector<std::string> want = names(before);
  if (c.error == 0 && !before.contains("out.txt")) want.push_back("out.txt");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(after), want) << "nothing is made but the output, no temporary file is left";
  for (const auto& [name, entry] : before) {
    if (name == "out.txt" && c.error == 0) continue;
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(after.at(name).type, entry.type) << name;
    EXPECT_EQ(after.at(name).bytes, entry.bytes) << name << " is left as it was";
  }
  if (c.error != 0) return;
  const Entry& out = after.at("out.txt");
  EXPECT_EQ(out.type, fs::file_type::regular);
  EXPECT_EQ(out.links, 1u) << "a file of its own";
  EXPECT_EQ(out.bytes, "new");
}

bool made(int rc) { return rc == 0; }

const StandingCase kStanding[] = {
    {"nothing", [](const fs::path&) { return true; }, 0},
    {"a regular file",
     [](const fs::path& dir) {
       write_file(dir / "out.txt", "a longer content");
       return true;
     },
     0},
    {"a link to a file",
     [](const fs::path& dir) {
       write_file(dir / "target.txt", "target");
       fs::create_symlink("target.txt", dir / "out.txt");
       return true;
     },
     0},
    {"a link to nothing",
     [](const fs::path& dir) {
       fs::create_symlink("nowhere", dir / "out.txt");
       return true;
     },
     0},
    {"a link to a directory",
     [](const fs::path& dir) {
       fs::create_directory(dir / "sub");
       fs::create_symlink("sub", dir / "out.txt");
       return true;
     },
     0},
    {"a link to a FIFO",
     [](const fs::path& dir) {
       fs::create_symlink("fifo", dir / "out.txt");
       return made(::mkfifo((dir / "fifo").c_str(), 0600));
     },
     0},
    {"a second name of a file",
     [](const fs::path& dir) {
       write_file(dir / "other.txt", "other");
       fs::create_hard_link(dir / "other.txt", dir / "out.txt");
       return true;
     },
     0},
    {"a directory",
     [](const fs::path& dir) {
       fs::create_directory(dir / "out.txt");
       return true;
     },
     EISDIR},
    {"a FIFO", [](const fs::path& dir) { return made(::mkfifo((dir / "out.txt").c_str(), 0600)); },
     kNotRegularFile},
    {"a socket",
     [](const fs::path& dir) {
       test_support::make_socket(dir / "out.txt");
       return true;
     },
     kNotRegularFile},
    {"a device",
     [](const fs::path& dir) { return made(::mknod((dir / "out.txt").c_str(), S_IFCHR | 0666, makedev(1, 3))); },
     kNotRegularFile},
    {"a file the user may not write",
     [](const fs::path& dir) {
       write_file(dir / "out.txt", "kept");
       fs::permissions(dir / "out.txt", fs::perms::owner_read);
       return true;
     },
     EACCES, true},
};
INSTANTIATE_TEST_SUITE_P(AtTheName, StandingTest, ::testing::ValuesIn(kStanding));

// Sets the process's umask while it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(FileTest, ANewFileHasTheModeTheUmaskLeaves) {
  for (const auto& [mask, want] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0644}}) {
    const Umask umask(mask);
    fs::remove(dir_ / "out.txt");
    ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new")), 0);
    EXPECT_EQ(mode_of(path("out.txt")), want) << "umask " << mask;
  }
}

TEST_F(FileTest, AReplacedFileKeepsItsModeAndALinkGivesNone) {
  const Umask umask(022);
  write_file(dir_ / "out.txt", "old");
  for (const mode_t mode : {mode_t{0640}, mode_t{0606}, mode_t{0200}}) {
    ASSERT_EQ(::chmod(path("out.txt").c_str(), mode), 0);
    ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new")), 0);
    EXPECT_EQ(mode_of(path("out.txt")), mode);
  }
  write_file(dir_ / "target.txt", "target");
  ASSERT_EQ(::chmod(path("target.txt").c_str(), 0600), 0);
  fs::create_symlink("target.txt", dir_ / "link");
  ASSERT_EQ(write_whole_file(path("link"), as_bytes("new")), 0);
  EXPECT_EQ(mode_of(path("link")), 0644u) << "a new file";
  EXPECT_EQ(mode_of(path("target.txt")), 0600u);
}

// Calls of the system that fail as a test plans, to see each failure of the
// writer handled. Writes take at most four bytes a call, as a slow file
// takes them.
struct Failure {
  enum Call { create, write, write_nothing, close, rename };
  Call call;
  int error;      // what it fails with (write_nothing: it writes no byte)
  int works = 0;  // calls of its kind that go through first
  int times = 1;  // calls that then fail
};

std::vector<Failure> g_failures;
std::vector<int> g_seen;  // calls of each planned failure's kind so far
// A name whose bytes every write looks at, when set.
std::string g_watched;
std::vector<std::optional<std::string>> g_watched_bytes;
// The path and flags of every opening that creates a file.
std::vector<std::pair<std::string, int>> g_created;

const Failure* planned(Failure::Call call) {
  for (std::size_t i = 0; i < g_failures.size(); ++i) {
    if (g_failures[i].call != call) continue;
    const int n = g_seen[i]++;
    if (n >= g_failures[i].works && n < g_failures[i].works + g_failures[i].times) return &g_failures[i];
  }
  return nullptr;
}

int planned_open(const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0) {
    g_created.emplace_back(path, flags);
    if (const Failure* f = planned(Failure::create)) {
      errno = f->error;
      return -1;
    }
  }
  return ::open(path, flags, mode);
}

ssize_t planned_write(int fd, const void* data, std::size_t size) {
  if (!g_watched.empty()) g_watched_bytes.push_back(read_file(g_watched));
  if (const Failure* f = planned(Failure::write)) {
    errno = f->error;
    return -1;
  }
  if (planned(Failure::write_nothing) != nullptr) return 0;
  return ::write(fd, data, std::min<std::size_t>(size, 4));
}

int planned_close(int fd) {
  const Failure* f = planned(Failure::close);
  const int rc = ::close(fd);
  if (f == nullptr) return rc;
  errno = f->error;
  return -1;
}

int planned_rename(const char* from, const char* to) {
  if (const Failure* f = planned(Failure::rename)) {
    errno = f->error;
    return -1;
  }
  return ::rename(from, to);
}

constexpr FileCalls kPlanned{planned_open, planned_write, planned_close, planned_rename};

class PlannedCalls : public FileTest {
 protected:
  void plan(std::vector<Failure> failures) {
    g_failures = std::move(failures);
    g_seen.assign(g_failures.size(), 0);
  }
  int write_out(std::string_view content) { return write_whole_file(path("out.txt"), as_bytes(content), kPlanned); }
  std::vector<std::string> left() const { return names(entries_of(dir_.path())); }
  void TearDown() override {
    g_failures.clear();
    g_seen.clear();
    g_watched.clear();
    g_watched_bytes.clear();
    g_created.clear();
  }
};

struct FailureCase {
  const char* what;
  std::vector<Failure> failures;
  int error;  // what the writer gives
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }
};

class FailingCallTest : public PlannedCalls, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCallTest, LeavesTheEarlierFileAndNoTemporaryFile) {
  const FailureCase& c = GetParam();
  for (const auto& earlier : {std::optional<std::string>("old"), std::optional<std::string>()}) {
    fs::remove(dir_ / "out.txt");
    if (earlier) write_file(dir_ / "out.txt", *earlier);
    plan(c.failures);
    EXPECT_EQ(write_out("new content"), c.error);
    EXPECT_EQ(read_file(dir_ / "out.txt"), earlier);
    EXPECT_EQ(left(), earlier ? std::vector<std::string>{"out.txt"} : std::vector<std::string>{});
  }
}

const FailureCase kFailingCalls[] = {
    {"the temporary file cannot be made", {{Failure::create, ENOSPC}}, ENOSPC},
    {"every name of a temporary file is taken", {{Failure::create, EEXIST, 0, 100000}}, EEXIST},
    {"the first write fails", {{Failure::write, ENOSPC}}, ENOSPC},
    {"a later write fails", {{Failure::write, EFBIG, 2}}, EFBIG},
    {"a write takes no byte", {{Failure::write_nothing, 0, 1}}, ENOSPC},
    {"the close fails", {{Failure::close, EIO}}, EIO},
    {"the rename fails", {{Failure::rename, EXDEV}}, EXDEV},
    {"the rename is refused", {{Failure::rename, EACCES}}, EACCES},
};
INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest, ::testing::ValuesIn(kFailingCalls));

TEST_F(PlannedCalls, TheTemporaryFileIsMadeBesideTheFileAndNeverOpensAnythingThere) {
  plan({});
  ASSERT_EQ(write_out("new content"), 0);
  ASSERT_EQ(g_created.size(), 1u);
  EXPECT_EQ(fs::path(g_created[0].first).parent_path(), dir_.path());
  EXPECT_EQ(g_created[0].second & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
}

TEST_F(PlannedCalls, NamesOfTemporaryFilesThatAreTakenArePassedOver) {
  write_file(dir_ / "out.txt", "old");
  plan({{Failure::create, EEXIST, 0, 3}});
  EXPECT_EQ(write_out("new content"), 0);
  EXPECT_EQ(g_created.size(), 4u);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

TEST_F(PlannedCalls, AReaderSeesTheEarlierFileUntilTheNewOneIsWhole) {
  for (const auto& earlier : {std::optional<std::string>("old"), std::optional<std::string>()}) {
    fs::remove(dir_ / "out.txt");
    if (earlier) write_file(dir_ / "out.txt", *earlier);
    plan({});
    g_watched = path("out.txt");
    g_watched_bytes.clear();
    ASSERT_EQ(write_out("new content"), 0);
    EXPECT_EQ(g_watched_bytes.size(), 3u) << "eleven bytes, four at a time";
    for (const auto& seen : g_watched_bytes) EXPECT_EQ(seen, earlier);
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  }
}

TEST_F(PlannedCalls, WhereTheDirectoryMayNotBeWrittenAFileOfItsOwnIsRewrittenInPlace) {
  write_file(dir_ / "out.txt", "a longer content");
  ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
  plan({{Failure::create, EACCES, 0, 100000}});
  EXPECT_EQ(write_out("new content"), 0);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  EXPECT_EQ(mode_of(path("out.txt")), 0640u);
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

TEST_F(PlannedCalls, WhereTheDirectoryMayNotBeWrittenNoLinkIsWrittenThrough) {
  plan({{Failure::create, EACCES, 0, 100000}});
  EXPECT_EQ(write_out("new"), EACCES) << "nothing at the name";
  EXPECT_EQ(left(), std::vector<std::string>{});

  write_file(dir_ / "target.txt", "target");
  fs::create_symlink("target.txt", dir_ / "out.txt");
  EXPECT_EQ(write_out("new"), EACCES) << "a link";
  EXPECT_EQ(read_file(dir_ / "target.txt"), "target");
  EXPECT_TRUE(fs::is_symlink(dir_ / "out.txt"));

  fs::remove(dir_ / "out.txt");
  fs::create_hard_link(dir_ / "target.txt", dir_ / "out.txt");
  EXPECT_EQ(write_out("new"), EACCES) << "a second name";
  EXPECT_EQ(read_file(dir_ / "target.txt"), "target");
  EXPECT_EQ(left(), (std::vector<std::string>{"out.txt", "target.txt"}));
}

TEST_F(PlannedCalls, OnlyADirectoryThatMayNotBeWrittenLeadsToARewriteInPlace) {
  write_file(dir_ / "out.txt", "old");
  for (const int error : {ENOSPC, EROFS, EMFILE}) {
    plan({{Failure::create, error, 0, 100000}});
    EXPECT_EQ(write_out("new"), error);
    EXPECT_EQ(read_file(dir_ / "out.txt"), "old");
  }
}

TEST_F(PlannedCalls, ARewriteInPlaceThatFailsIsSaid) {
  for (const Failure failure : {Failure{Failure::write, ENOSPC, 1}, Failure{Failure::close, EIO}}) {
    write_file(dir_ / "out.txt", "old");
    plan({{Failure::create, EACCES, 0, 100000}, failure});
    EXPECT_EQ(write_out("new content"), failure.error);
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
  }
}

}  // namespace
}  // namespace annotate::platform
