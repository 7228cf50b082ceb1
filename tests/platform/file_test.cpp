/*
 * Checks the File class and the whole-file writer against real files in a temporary directory,
 * comparing return values, error numbers and what is left on disk. The later tests hand the writer
 * a table of planned calls, which note what they are asked in globals and fail where the plan in
 * g_failures says so. A test sets its plan before each write; the globals outlive a fixture, so
 * they are cleared after each test of that fixture and between writes that must be looked at
 * apart. Tests of signals, limits and other users write in a forked child, which inherits the plan
 * but whose notes the parent sees only if they are sent through a pipe.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sched.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <linux/fs.h>
#include <sys/xattr.h>
#include <sys/random.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/small_file_system.h"

namespace annotate::platform {
namespace {

namespace fs = std::filesystem;
using test_support::entries_of;
using test_support::Entry;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// The directory is a member, and gtest builds one fixture object for each test, so no test sees
// the files of another.
class FileTest : public ::testing::Test {
 protected:
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  // Reads at most `max` bytes and gives them as a string; none when the read
  // reports a failure.
  static std::optional<std::string> read_some(File& file, std::size_t max) {
    // The read is given a bare pointer and `max`, so `max` must not be above 64, the size of this
    // array.
    std::array<Byte, 64> buffer{};
    const auto got = file.read(buffer.data(), max);
    // A failure gives nullopt and the end of the file gives an empty string, so that a test can
    // tell the two apart by comparing.
    if (!got) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(buffer.data()), *got);
  }

  TempDir dir_;
};

// Six bytes asked for four at a time come as 4, then 2, then 0. A read shorter than asked is no
// failure, and neither is one of no bytes.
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
  // No close comes between the two openings. Getting the whole content once more shows that the
  // second starts at the first byte instead of going on where the first stopped.
  ASSERT_TRUE(file.open_read(path(name))) << "opening again closes the first opening";
  EXPECT_EQ(read_some(file, 64), "\xCE\xD2/rr");
  EXPECT_TRUE(file.close());
}

// An object whose opening failed must report a failure from read, write and close alike, so a
// caller that missed the failed opening still learns of it from whatever it calls next.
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

  // The link leads to a name that does not exist. An opening that followed it would create
  // "nowhere" and succeed, so EEXIST together with the absence of that name shows that the link
  // itself counts as a name in use.
  fs::create_symlink("nowhere", dir_ / "link");
  EXPECT_FALSE(file.create_new(path("link"))) << "a link is not followed";
  EXPECT_EQ(file.error(), EEXIST);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "nowhere")));
}

TEST_F(FileTest, OpeningInPlaceLeavesTheBytesUntilTheyAreWrittenOverAndCut) {
  write_file(dir_ / "old.txt", "a longer content");
  File file;
  ASSERT_TRUE(file.open_in_place(path("old.txt")));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "a longer content") << "opened and closed: as it was";

  ASSERT_TRUE(file.open_in_place(path("old.txt")));
  EXPECT_TRUE(file.write(as_bytes("1")));
  // read_file looks through an opening of its own while `file` is still open, so the byte has to
  // be with the system when write returns and cannot wait in a buffer for the close.
  EXPECT_EQ(read_file(dir_ / "old.txt"), "1 longer content") << "written over from its start";
  EXPECT_TRUE(file.cut(1));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "1");
  EXPECT_FALSE(file.cut(0)) << "a closed file";
  EXPECT_EQ(file.error(), EBADF);
}

// Room for 8192 bytes is reserved for a file of three. The blocks may lie past its end, but its
// size must stay 3, or the read below would give zero bytes after "old".
TEST_F(FileTest, AReservationLeavesTheFilesSizeAndBytes) {
  write_file(dir_ / "old.txt", "old");
  File file;
  ASSERT_TRUE(file.open_in_place(path("old.txt")));
  EXPECT_TRUE(file.reserve(8192));
  EXPECT_TRUE(file.reserve(0)) << "no room for no byte";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "old");
  EXPECT_FALSE(file.reserve(1)) << "a closed file";
  EXPECT_EQ(file.error(), EBADF);
}

// Each thing that may stand at a name has an error number of its own, and the tests of the
// whole-file writer rest on these refusals: a link or a second name written through would change a
// file that is known by another name.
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
  // With a reader there, a non-blocking opening for writing succeeds, so the system no longer
  // gives ENXIO. The refusal now has to come from a look at the type of the file, which is told by
  // kNotRegularFile.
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
  // "in.txt" is a file and "none" does not exist, so neither can be passed through on the way to
  // "x".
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

// error() holds the first failure since the last opening. Here the missing file leaves ENOENT, the
// failing close does not change it, the next opening puts EISDIR in its place, and an opening that
// succeeds sets it back to 0.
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

// The first five are the C library's English messages for numbers of the system. The last two
// numbers are the program's own, so their words have to come from the program.
TEST(FileReason, GivesTheSystemsWords) {
  EXPECT_EQ(reason(ENOENT), "No such file or directory");
  EXPECT_EQ(reason(EACCES), "Permission denied");
  EXPECT_EQ(reason(EISDIR), "Is a directory");
  EXPECT_EQ(reason(ENOSPC), "No space left on device");
  EXPECT_EQ(reason(EFBIG), "File too large");
  EXPECT_EQ(reason(kNotRegularFile), "not a regular file");
  EXPECT_EQ(reason(kReplacedMeanwhile), "the file at the name was replaced before it could be written");
}

TEST_F(FileTest, NoFileIsCreatedInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into a read-only directory";
  fs::create_directory(dir_ / "ro");
  write_file(dir_ / "ro" / "kept.txt", "kept");
  fs::permissions(dir_ / "ro" / "kept.txt", fs::perms::owner_read);
  // The directory loses its write permission last, since "kept.txt" has to be made in it first.
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  File file;
  EXPECT_FALSE(file.create_new(path("ro/new.txt")));
  EXPECT_FALSE(file.open_in_place(path("ro/kept.txt")));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(write_whole_file(path("ro/new.txt"), as_bytes("new")).error, EACCES);
  // Neither way is open here: the directory takes no temporary file, and the file itself is
  // read-only, so it cannot be rewritten in place either.
  EXPECT_EQ(write_whole_file(path("ro/kept.txt"), as_bytes("new")).error, EACCES);
  EXPECT_FALSE(fs::exists(dir_ / "ro" / "new.txt"));
  EXPECT_EQ(read_file(dir_ / "ro" / "kept.txt"), "kept");
}

// The whole-file writer.

using Listing = std::map<std::string, Entry>;

// A map is walked in the order of its keys, so the names come out sorted. A list they are compared
// with has to be sorted as well.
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
  // The case rests on permission bits, which do not hold the superuser back, so it is skipped for
  // that user.
  bool superuser_ignores = false;
  friend void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.what; }
};

class StandingTest : public FileTest, public ::testing::WithParamInterface<StandingCase> {};

// Takes a listing of the directory before and after the write and compares the two. Whatever is
// not the output must be the same in both, which covers the targets of links, the other names of a
// file and any temporary file left behind.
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
  EXPECT_EQ(write_whole_file(path("out.txt"), as_bytes("new")).error, c.error);
  const Listing after = entries_of(dir_.path());
  for (const int reader : readers) {
    char byte = 0;
    // A non-blocking read of an empty FIFO gives 0 when no writer has it open and -1 with EAGAIN
    // when one has. Either way no byte has arrived, so anything but a positive count passes.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing is written into a FIFO";
    ::close(reader);
  }

  std::vector<std::string> want = names(before);
  // A write that succeeds adds a name to the directory only where nothing stood at "out.txt". In
  // the other cases the names before and after are the same.
  if (c.error == 0 && !before.contains("out.txt")) want.push_back("out.txt");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(after), want) << "nothing is made but the output, no temporary file is left";
  for (const auto& [name, entry] : before) {
    if (name == "out.txt" && c.error == 0) continue;
    ASSERT_TRUE(after.contains(name)) << name;
    // Type and bytes are compared but not the count of links: in the case of a second name,
    // "other.txt" goes from two names to one when "out.txt" is replaced.
    EXPECT_EQ(after.at(name).type, entry.type) << name;
    EXPECT_EQ(after.at(name).bytes, entry.bytes) << name << " is left as it was";
  }
  if (c.error != 0) return;
  const Entry& out = after.at("out.txt");
  EXPECT_EQ(out.type, fs::file_type::regular);
  // A count of 1 shows that the name now has a new file. Had the writer written through a second
  // name, the count would still be 2.
  EXPECT_EQ(out.links, 1u) << "a file of its own";
  EXPECT_EQ(out.bytes, "new");
}

// Turns the 0 or -1 of a system call into the answer of a maker, so that a FIFO or a device that
// cannot be made here skips its case instead of failing it.
bool made(int rc) { return rc == 0; }

// Regular files and links are replaced at the name itself, so their rows expect 0, whatever a link
// leads to. A directory, FIFO, socket or device is refused with an error, and so is a file that
// the user may not write, even though the directory would allow a rename over it.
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
  // umask gives back the mask it replaces, so this one call both sets the new mask and keeps the
  // old one for the destructor.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  // A copy would set the old mask back a second time, perhaps after another mask had been set.
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Looks at a link itself, not at what it leads to. When the call fails the test is marked as
// failed and the struct stays all zero; the fatal ASSERT macros cannot be used in a function that
// returns a value.
struct stat lstat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The mask drops the type of the file and keeps the nine permissions with the set-user-id,
// set-group-id and sticky bits, so a bit wrongly carried over would show.
mode_t mode_of(const std::string& path) { return lstat_of(path).st_mode & 07777; }
gid_t group_of(const std::string& path) { return lstat_of(path).st_gid; }
uid_t owner_of(const std::string& path) { return lstat_of(path).st_uid; }

// The mode asked for is 0644, from which the umask takes its bits: 022 leaves 0644, 077 leaves
// 0600. With a mask of 0 the result is still 0644 and not 0666.
TEST_F(FileTest, ANewFileHasTheModeTheUmaskLeaves) {
  for (const auto& [mask, want] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0644}}) {
    const Umask umask(mask);
    fs::remove(dir_ / "out.txt");
    ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new")).error, 0);
    EXPECT_EQ(mode_of(path("out.txt")), want) << "umask " << mask;
  }
}

TEST_F(FileTest, AReplacedFileKeepsItsModeAndALinkGivesNone) {
  // This mask takes the write permission from the group and others. A mode of 0606 merely asked
  // for at the creation would come out as 0604, so getting 0606 below shows that the mode is set
  // on the file after it is made.
  const Umask umask(022);
  write_file(dir_ / "out.txt", "old");
  // No set-user-id, set-group-id or sticky bit is carried over.
  for (const auto& [mode, want] : {std::pair<mode_t, mode_t>{0640, 0640}, {0606, 0606}, {0200, 0200}, {04755, 0755},
                                   {02750, 0750}, {01644, 0644}}) {
    ASSERT_EQ(::chmod(path("out.txt").c_str(), mode), 0);
    ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new")).error, 0);
    EXPECT_EQ(mode_of(path("out.txt")), want) << "earlier mode " << std::oct << mode;
  }
  write_file(dir_ / "target.txt", "target");
  ASSERT_EQ(::chmod(path("target.txt").c_str(), 0600), 0);
  fs::create_symlink("target.txt", dir_ / "link");
  ASSERT_EQ(write_whole_file(path("link"), as_bytes("new")).error, 0);
  EXPECT_EQ(mode_of(path("link")), 0644u) << "a new file";
  EXPECT_EQ(mode_of(path("target.txt")), 0600u);
}

TEST_F(FileTest, AReplacedFileKeepsItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file any group";
  const gid_t other_group = 3000;
  // If the process had this group already, a new file could have it without the writer doing
  // anything, and the test would show nothing.
  ASSERT_NE(::getegid(), other_group);
  write_file(dir_ / "out.txt", "old");
  // An owner of -1 tells chown to leave the owner as it is and to change the group alone.
  ASSERT_EQ(::chown(path("out.txt").c_str(), static_cast<uid_t>(-1), other_group), 0);
  ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
  ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new")).error, 0);
  EXPECT_EQ(group_of(path("out.txt")), other_group);
  EXPECT_EQ(mode_of(path("out.txt")), 0640u) << "the group's permissions stay, as the group does";
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new");
}

// Calls of the system that fail as a test plans, to see each failure of the
// writer handled. Writes take at most four bytes a call, as a slow file
// takes them.
struct Failure {
  enum Call {
    create, write, write_nothing, close, rename, chown, get_acl, set_acl, remove_acl, random, unlink,
    directory_attributes, directory_flags, reserve,
    reserve_some,  // reserves the room of the first half of what is asked for, then fails
    truncate
  };
  Call call;
  int error;      // what it fails with (write_nothing: it writes no byte)
  // With n calls of the kind gone before, a call fails when works <= n < works + times. {write,
  // EFBIG, 2} lets two writes through and fails the third; {create, EEXIST, 0, 3} fails the first
  // three openings and lets the fourth through.
  int works = 0;  // calls of its kind that go through first
  // The plans give 100000 where every call of the kind is to fail, far more calls than one write
  // makes.
  int times = 1;  // calls that then fail
};

std::vector<Failure> g_failures;
// Runs beside g_failures by index, so both have to be set together and be of one size, as plan()
// and say() do.
std::vector<int> g_seen;  // calls of each planned failure's kind so far
// A name whose bytes every write looks at, when set.
std::string g_watched;
// One look for each write, taken before its bytes go out; nullopt where no file stands at the
// watched name.
std::vector<std::optional<std::string>> g_watched_bytes;
// Every opening that creates a file.
struct Created {
  std::string path;
  int flags;
  // The mode the caller asked for, before the umask takes its bits away.
  mode_t mode;
};
std::vector<Created> g_created;
// The calls made, in order, and the mode of the file at every write.
std::vector<std::string> g_calls;
// The mode is read before the bytes of that write go out, so the first entry shows the file as it
// was while it was still empty.
std::vector<mode_t> g_modes_written;
// The owners and groups asked for.
std::vector<uid_t> g_owners;
std::vector<gid_t> g_groups;
// The access ACL of the file at every write (none: it has none).
std::vector<std::optional<std::string>> g_acls_written;
// The mode of the file when it is given an ACL.
std::vector<mode_t> g_modes_at_acl;
// What the random source gives, 8 bytes a call, while there is any.
std::vector<std::string> g_random;
// The attributes every directory is said to have, and those its file system
// is said to report; none: its own.
struct Attributes {
  std::uint64_t attributes;
  std::uint64_t reported;
};
std::optional<Attributes> g_directory_attributes;
// The directories whose attributes were asked for.
std::vector<std::string> g_attributes_asked;
// The inode flags every directory is said to have; none: its own.
std::optional<int> g_directory_flags;
// The directories whose flags were asked for.
std::vector<std::string> g_flags_asked;
// Every reservation asked for: its mode, start and length.
struct Reservation {
  int mode;
  off_t offset;
  off_t length;
  // Lets a test compare the whole list of reservations with EXPECT_EQ.
  friend bool operator==(const Reservation&, const Reservation&) = default;
};
std::vector<Reservation> g_reserved;
// The length of every cut.
std::vector<off_t> g_cuts;
// A signal raised by a call of one kind, once the call has done its work.
struct Raise {
  Failure::Call call;
  int signal;
};
// Stays set once it has fired: a signal that is ignored is raised again by each later call of the
// kind.
std::optional<Raise> g_raise;

// A signal raised this way is handled before raise returns, unless it is blocked or ignored. It
// therefore comes at a known point, after the call has done its work and before the writer hears
// of the result.
void raise_if_planned(Failure::Call call) {
  if (g_raise && g_raise->call == call) ::raise(g_raise->signal);
}

// Gives the entry by which this call is to fail, or null when it goes through. Each question
// counts as one call of the kind, so a planned function has to ask once for each call. When two
// entries are of one kind and the first answers, the second does not count that call.
const Failure* planned(Failure::Call call) {
  for (std::size_t i = 0; i < g_failures.size(); ++i) {
    if (g_failures[i].call != call) continue;
    const int n = g_seen[i]++;
    if (n >= g_failures[i].works && n < g_failures[i].works + g_failures[i].times) return &g_failures[i];
  }
  return nullptr;
}

int planned_open(const char* path, int flags, mode_t mode) {
  // An opening that creates nothing passes through unplanned and without a note. An opening for a
  // rewrite in place therefore does not appear in g_calls.
  if ((flags & O_CREAT) == 0) return ::open(path, flags, mode);
  g_calls.emplace_back("create");
  // Noted before the plan is asked, so that names whose creation fails are in the list too; the
  // tests count them as names tried.
  g_created.push_back({path, flags, mode});
  if (const Failure* f = planned(Failure::create)) {
    errno = f->error;
    return -1;
  }
  // The signal comes when the file exists but the writer has not yet been given its descriptor,
  // the moment at which a temporary file is most easily lost sight of.
  const int fd = ::open(path, flags, mode);
  raise_if_planned(Failure::create);
  return fd;
}

std::optional<std::string> acl_of_fd(int fd) {
  // An ACL is stored as 4 bytes and 8 more for each entry, so the largest here, of 104 entries,
  // takes 836 bytes. A value longer than the buffer would fail and read as no ACL.
  std::string value(4096, '\0');
  const ssize_t n = ::fgetxattr(fd, "system.posix_acl_access", value.data(), value.size());
  if (n < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(n));
  return value;
}

// Notes the state of the file first and asks the plan afterwards, so even a write that fails
// leaves a look at the mode, the ACL and the watched file.
ssize_t planned_write(int fd, const void* data, std::size_t size) {
  g_calls.emplace_back("write");
  struct stat st {};
  if (::fstat(fd, &st) == 0) g_modes_written.push_back(st.st_mode & 07777);
  g_acls_written.push_back(acl_of_fd(fd));
  if (!g_watched.empty()) g_watched_bytes.push_back(read_file(g_watched));
  if (const Failure* f = planned(Failure::write)) {
    errno = f->error;
    return -1;
  }
  // Answers 0 without setting errno. The writer has to treat a write that takes nothing as a
  // failure and find an error number itself, or it would try forever.
  if (planned(Failure::write_nothing) != nullptr) return 0;
  // Taking four bytes at most makes the writer go on with the rest: the 11 bytes of "new content"
  // need three writes, of 4, 4 and 3 bytes. The counts of writes in the tests rest on this.
  const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 4));
  raise_if_planned(Failure::write);
  return n;
}

int planned_close(int fd) {
  g_calls.emplace_back("close");
  const Failure* f = planned(Failure::close);
  // The descriptor is closed even when a failure is planned, so that none is left open. errno is
  // set after it, since the real close may change it.
  const int rc = ::close(fd);
  raise_if_planned(Failure::close);
  if (f == nullptr) return rc;
  errno = f->error;
  return -1;
}

int planned_rename(const char* from, const char* to) {
  g_calls.emplace_back("rename");
  if (const Failure* f = planned(Failure::rename)) {
    errno = f->error;
    return -1;
  }
  return ::rename(from, to);
}

// Both numbers are noted before the plan is asked, so a call that fails and the one that follows
// it can both be seen in g_owners and g_groups.
int planned_chown(int fd, uid_t owner, gid_t group) {
  g_calls.emplace_back("chown");
  g_owners.push_back(owner);
  g_groups.push_back(group);
  if (const Failure* f = planned(Failure::chown)) {
    errno = f->error;
    return -1;
  }
  return ::fchown(fd, owner, group);
}

// Leaves no entry in g_calls, as it changes nothing. The lists of calls that the tests compare
// hold the steps that change something, not the looks at a file.
ssize_t planned_get_attribute(const char* path, const char* name, void* value, std::size_t size) {
  if (const Failure* f = planned(Failure::get_acl)) {
    errno = f->error;
    return -1;
  }
  return ::lgetxattr(path, name, value, size);
}

int planned_set_attribute(int fd, const char* name, const void* value, std::size_t size, int flags) {
  g_calls.emplace_back("set acl");
  struct stat st {};
  // Read before the ACL is given, because giving an ACL changes the mode of the file as well.
  if (::fstat(fd, &st) == 0) g_modes_at_acl.push_back(st.st_mode & 07777);
  if (const Failure* f = planned(Failure::set_acl)) {
    errno = f->error;
    return -1;
  }
  return ::fsetxattr(fd, name, value, size, flags);
}

int planned_remove_attribute(int fd, const char* name) {
  g_calls.emplace_back("remove acl");
  if (const Failure* f = planned(Failure::remove_acl)) {
    errno = f->error;
    return -1;
  }
  return ::fremovexattr(fd, name);
}

// Hands out the strings of g_random one to a call and turns to the system's source when they run
// out. A string shorter than `size` gives a short count, as the real call may.
ssize_t planned_random(void* buffer, std::size_t size, unsigned flags) {
  if (const Failure* f = planned(Failure::random)) {
    errno = f->error;
    return -1;
  }
  if (g_random.empty()) return ::getrandom(buffer, size, flags);
  const std::string bytes = g_random.front();
  g_random.erase(g_random.begin());
  std::memcpy(buffer, bytes.data(), std::min(size, bytes.size()));
  return static_cast<ssize_t>(std::min(size, bytes.size()));
}

// The handler of the ending signals removes a temporary file through it
// too; the signals of these tests are raised at known points, never inside
// an allocation.
int planned_unlink(const char* path) {
  g_calls.emplace_back("unlink");
  if (const Failure* f = planned(Failure::unlink)) {
    // ENOENT: another process removed it first.
    if (f->error == ENOENT) ::unlink(path);
    // With any error but ENOENT the file stays where it is, so the writer has something left to
    // report.
    errno = f->error;
    return -1;
  }
  return ::unlink(path);
}

int planned_directory_attributes(const char* path, std::uint64_t* attributes, std::uint64_t* reported) {
  g_attributes_asked.emplace_back(path);
  if (const Failure* f = planned(Failure::directory_attributes)) {
    errno = f->error;
    return -1;
  }
  // With no answer planned the real directory is asked, so tests that are not about directories
  // get what the temporary directory really says.
  if (!g_directory_attributes) return system_file_calls().directory_attributes(path, attributes, reported);
  *attributes = g_directory_attributes->attributes;
  *reported = g_directory_attributes->reported;
  return 0;
}

int planned_directory_flags(const char* path, int* flags) {
  g_flags_asked.emplace_back(path);
  if (const Failure* f = planned(Failure::directory_flags)) {
    errno = f->error;
    return -1;
  }
  if (!g_directory_flags) return system_file_calls().directory_flags(path, flags);
  *flags = *g_directory_flags;
  return 0;
}

int planned_reserve(int fd, int mode, off_t offset, off_t length) {
  g_calls.emplace_back("reserve");
  g_reserved.push_back({mode, offset, length});
  if (const Failure* f = planned(Failure::reserve)) {
    errno = f->error;
    return -1;
  }
  if (const Failure* f = planned(Failure::reserve_some)) {
    // Really takes the room of the first half, so that a test can see in the blocks of the file
    // whether the writer gives it back. If this call fails by itself, its own error number stands.
    if (::fallocate(fd, mode, offset, length / 2) != 0) return -1;
    errno = f->error;
    return -1;
  }
  const int rc = ::fallocate(fd, mode, offset, length);
  raise_if_planned(Failure::reserve);
  return rc;
}

int planned_truncate(int fd, off_t length) {
  g_calls.emplace_back("truncate");
  g_cuts.push_back(length);
  if (const Failure* f = planned(Failure::truncate)) {
    errno = f->error;
    return -1;
  }
  // The cut is made before the signal is raised, so a test can have the signal come when the file
  // is already whole but still open.
  const int rc = ::ftruncate(fd, length);
  raise_if_planned(Failure::truncate);
  return rc;
}

// The functions stand in the order of the members of FileCalls. No two of them have the same
// signature, so two that change places do not compile.
constexpr FileCalls kPlanned{planned_open,          planned_write,
                             planned_close,         planned_rename,
                             planned_chown,         planned_get_attribute,
                             planned_set_attribute, planned_remove_attribute,
                             planned_random,        planned_unlink,
                             planned_directory_attributes, planned_directory_flags,
                             planned_reserve,       planned_truncate};

class PlannedCalls : public FileTest {
 protected:
  // Starts the counts of calls afresh but keeps what earlier calls noted. A test that wants the
  // notes of the next write alone calls forget() first; after plan() it would throw the plan away
  // too.
  void plan(std::vector<Failure> failures) {
    g_failures = std::move(failures);
    g_seen.assign(g_failures.size(), 0);
  }
  int write_out(std::string_view content) { return write_result(content).error; }
  WriteResult write_result(std::string_view content) {
    return write_whole_file(path("out.txt"), as_bytes(content), kPlanned);
  }
  std::vector<std::string> left() const { return names(entries_of(dir_.path())); }
  // gtest calls this after a failed assertion as well, so a test that stops half way does not
  // leave its plan to the next one.
  void TearDown() override { forget(); }
  // Forgets the plan and what the calls saw.
  static void forget() {
    // Anything the planned functions note has to be cleared here as well, or the calls of one
    // write would be counted with those of the next.
    g_failures.clear();
    g_seen.clear();
    g_watched.clear();
    g_watched_bytes.clear();
    g_created.clear();
    g_calls.clear();
    g_modes_written.clear();
    g_owners.clear();
    g_groups.clear();
    g_acls_written.clear();
    g_modes_at_acl.clear();
    g_random.clear();
    g_raise.reset();
    g_directory_attributes.reset();
    g_attributes_asked.clear();
    g_directory_flags.reset();
    g_flags_asked.clear();
    g_reserved.clear();
    g_cuts.clear();
  }
};

struct FailureCase {
  const char* what;
  std::vector<Failure> failures;
  int error;          // what the writer gives
  bool no_temporary;  // ... as why no temporary file could be made
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }
};

class FailingCallTest : public PlannedCalls, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCallTest, LeavesTheEarlierFileAndNoTemporaryFile) {
  const FailureCase& c = GetParam();
  // Each plan runs once over an earlier file and once where nothing stands. read_file gives
  // nullopt for a missing file, so one comparison with `earlier` covers both.
  for (const auto& earlier : {std::optional<std::string>("old"), std::optional<std::string>()}) {
    fs::remove(dir_ / "out.txt");
    if (earlier) write_file(dir_ / "out.txt", *earlier);
    plan(c.failures);
    const WriteResult result = write_result("new content");
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.no_temporary, c.no_temporary);
    EXPECT_EQ(result.left_temporary, "") << "the temporary file is removed";
    EXPECT_EQ(read_file(dir_ / "out.txt"), earlier);
    EXPECT_EQ(left(), earlier ? std::vector<std::string>{"out.txt"} : std::vector<std::string>{});
  }
}

// A creation refused with EACCES and a rename refused with EPERM are not here, as they lead to a
// rewrite in place. A rename that fails with EACCES or EXDEV does not, and its error is given as
// it is. Where a write takes no byte the call sets no error, and the writer gives ENOSPC.
const FailureCase kFailingCalls[] = {
    {"the temporary file cannot be made", {{Failure::create, ENOSPC}}, ENOSPC, true},
    {"every name of a temporary file is taken", {{Failure::create, EEXIST, 0, 100000}}, EEXIST, true},
    {"the first write fails", {{Failure::write, ENOSPC}}, ENOSPC, false},
    {"a later write fails", {{Failure::write, EFBIG, 2}}, EFBIG, false},
    {"a write takes no byte", {{Failure::write_nothing, 0, 1}}, ENOSPC, false},
    {"the close fails", {{Failure::close, EIO}}, EIO, false},
    {"the rename fails", {{Failure::rename, EXDEV}}, EXDEV, false},
    {"the rename is refused", {{Failure::rename, EACCES}}, EACCES, false},
    {"a group that cannot be given and a write that fails", {{Failure::chown, EPERM}, {Failure::write, ENOSPC}},
     ENOSPC, false},
};
INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest, ::testing::ValuesIn(kFailingCalls));

TEST_F(PlannedCalls, TheTemporaryFileIsMadeBesideTheFileAndNeverOpensAnythingThere) {
  plan({});
  ASSERT_EQ(write_out("new content"), 0);
  ASSERT_EQ(g_created.size(), 1u);
  // In one directory both names are on one file system, which rename needs: between two it fails
  // with EXDEV.
  EXPECT_EQ(fs::path(g_created[0].path).parent_path(), dir_.path());
  // O_EXCL makes the creation fail on any name in use, a link included, so nothing another user
  // has put at the temporary name is opened.
  EXPECT_EQ(g_created[0].flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
}

TEST_F(PlannedCalls, NamesOfTemporaryFilesThatAreTakenArePassedOver) {
  write_file(dir_ / "out.txt", "old");
  plan({{Failure::create, EEXIST, 0, 3}});
  EXPECT_EQ(write_out("new content"), 0);
  // Three names that fail and the fourth that is free: the count takes in the failed openings.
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
    // The looks come before each write, when the temporary file holds 0, 4 and 8 bytes. All that
    // time the output's name shows the old bytes, or nothing.
    for (const auto& seen : g_watched_bytes) EXPECT_EQ(seen, earlier);
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  }
}

// The earlier 16 bytes are more than the new 11, so a rewrite without a cut would leave five old
// bytes at the end. The mode stays because the file is the same one.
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
  const WriteResult nothing = write_result("new");
  EXPECT_EQ(nothing.error, EACCES) << "nothing at the name";
  EXPECT_TRUE(nothing.no_temporary);
  EXPECT_EQ(left(), std::vector<std::string>{});

  write_file(dir_ / "target.txt", "target");
  fs::create_symlink("target.txt", dir_ / "out.txt");
  // The error is that of the refused creation, EACCES, and not the ELOOP or EMLINK with which an
  // opening in place turns such a file down.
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
  // These errors say nothing of the user's rights in the directory, so the write ends with them
  // and the earlier file is not touched, although it could be opened.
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
    // The bytes of the file are not compared here: a rewrite in place that stops part way may
    // leave new bytes over old ones, unlike a write that goes through a temporary file.
    EXPECT_EQ(write_out("new content"), failure.error);
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
  }
}

TEST_F(PlannedCalls, TemporaryNamesAreOfTheirFormAndNeverTriedTwice) {
  // "out.txt.PID.NUMBER.tmp", NUMBER 16 hexadecimal digits.
  const std::string stem = path("out.txt") + "." + std::to_string(::getpid()) + ".";
  const auto of_the_form = [&](const std::string& name) {
    // The length is checked before the digits are looked at, so the range below is the 16
    // characters between the process number and ".tmp".
    if (!name.starts_with(stem) || !name.ends_with(".tmp") || name.size() != stem.size() + 16 + 4) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end() - 4,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  };
  plan({{Failure::create, EEXIST, 0, 5}});
  ASSERT_EQ(write_out("new content"), 0);
  // plan() keeps the notes, so g_created goes on counting over both writes: 5 + 1 + 1 = 7.
  plan({});
  ASSERT_EQ(write_out("newer content"), 0);
  ASSERT_EQ(g_created.size(), 7u) << "five names taken, then one free name for each of two writes";
  std::set<std::string> tried;
  for (const Created& created : g_created) {
    EXPECT_TRUE(of_the_form(created.path)) << created.path;
    EXPECT_TRUE(tried.insert(created.path).second) << created.path << " was tried twice";
  }
  EXPECT_EQ(read_file(dir_ / "out.txt"), "newer content");
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

TEST_F(PlannedCalls, TheTemporaryFileIsCreatedWithNoPermissionTheEarlierFileLacks) {
  // With no bits masked, the modes seen below are exactly those the writer asked for.
  const Umask umask(0);
  struct Modes {
    mode_t earlier;
    mode_t created;  // the mode asked for at the creation
    mode_t final;    // the mode at every write and after
  };
  for (const Modes m : {Modes{0600, 0600, 0600}, {0640, 0600, 0640}, {0644, 0600, 0644}, {0666, 0600, 0666},
                        {0604, 0600, 0604}, {0200, 0200, 0200}, {04755, 0600, 0755}}) {
    // The file is created with the earlier owner's read and write permissions and nothing for
    // anyone else: 0604 and 04755 both give 0600, and 0200 stays 0200. The full mode follows
    // before the first byte, so nobody can open the new file by permissions the earlier one did
    // not give.
    write_file(dir_ / "out.txt", "old");
    ASSERT_EQ(::chmod(path("out.txt").c_str(), m.earlier), 0);
    forget();
    plan({});
    ASSERT_EQ(write_out("new content"), 0);
    ASSERT_EQ(g_created.size(), 1u);
    EXPECT_EQ(g_created[0].mode, m.created) << "earlier mode " << std::oct << m.earlier;
    ASSERT_EQ(g_modes_written.size(), 3u);
    for (const mode_t mode : g_modes_written) EXPECT_EQ(mode, m.final) << "earlier mode " << std::oct << m.earlier;
    EXPECT_EQ(mode_of(path("out.txt")), m.final);
  }
  // Where nothing or a link stood there is no earlier file to keep private.
  fs::remove(dir_ / "out.txt");
  fs::create_symlink("nowhere", dir_ / "out.txt");
  for (const char* what : {"a link", "nothing"}) {
    forget();
    plan({});
    ASSERT_EQ(write_out("new"), 0) << what;
    ASSERT_EQ(g_created.size(), 1u) << what;
    EXPECT_EQ(g_created[0].mode, 0644u) << what;
    EXPECT_TRUE(g_groups.empty()) << what << ": a new file keeps the group it was made with";
    // The first round has put a regular file where the link stood. Taking it away makes the second
    // round the one with nothing at the name.
    fs::remove(dir_ / "out.txt");
  }
}

TEST_F(PlannedCalls, TheGroupAndTheModeAreGivenBeforeAByteIsWritten) {
  write_file(dir_ / "out.txt", "old");
  ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
  const gid_t group = group_of(path("out.txt"));
  plan({});
  ASSERT_EQ(write_out("new content"), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "chown", "remove acl", "write", "write", "write", "close",
                                               "rename"}))
      << "no ACL but the one the earlier file had (none)";
  EXPECT_EQ(g_groups, std::vector<gid_t>{group});
  // Setting the mode is not among the planned calls and so is missing from g_calls. That it comes
  // before the first byte is seen from the mode at each write.
  EXPECT_EQ(g_modes_written, (std::vector<mode_t>{0640, 0640, 0640}));
}

TEST_F(PlannedCalls, AGroupThatCannotBeGivenGivesTheGroupAndOthersWhatBothHad) {
  // The members of the earlier group are others now, and the user's own
  // group gets the group's permissions: neither gains.
  for (const auto& [earlier, want] :
       {std::pair<mode_t, mode_t>{0640, 0600}, {0660, 0600}, {0664, 0644}, {0674, 0644}, {0606, 0600}, {0666, 0666},
        {0750, 0700}, {0604, 0600}, {0646, 0644}, {0677, 0677}, {0635, 0611}, {0755, 0755}}) {
    // The group and others each get the permissions that both had. From 0674 the group's 7 and
    // others' 4 have 4 in common, which gives 0644; from 0635 the 3 and the 5 have 1 in common,
    // which gives 0611. The owner's permissions do not change.
    write_file(dir_ / "out.txt", "old");
    ASSERT_EQ(::chmod(path("out.txt").c_str(), earlier), 0);
    forget();
    plan({{Failure::chown, EPERM}});
    ASSERT_EQ(write_out("new content"), 0) << "a group that cannot be given is no failure";
    EXPECT_EQ(mode_of(path("out.txt")), want) << "earlier mode " << std::oct << earlier;
    ASSERT_FALSE(g_modes_written.empty());
    EXPECT_EQ(g_modes_written.front(), want) << "before the first byte";
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  }
}

TEST_F(PlannedCalls, AnInterruptedWriteIsTriedAgain) {
  // The second write is interrupted before it takes a byte. It has to be made again with the same
  // bytes: skipping them would lose four, and giving up would make a harmless signal a failure.
  plan({{Failure::write, EINTR, 1}});
  ASSERT_EQ(write_out("new content"), 0);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "write"), 4) << "three writes and the one interrupted";
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

TEST_F(PlannedCalls, WhereTheRenameIsRefusedAFileOfItsOwnIsRewrittenInPlace) {
  // As in a sticky directory, for a file of another user that this user may
  // write.
  write_file(dir_ / "out.txt", "a longer content");
  ASSERT_EQ(::chmod(path("out.txt").c_str(), 0606), 0);
  // The temporary file is written whole before the rename is refused, so the new bytes are written
  // a second time, now into the earlier file.
  plan({{Failure::rename, EPERM}});
  EXPECT_EQ(write_out("new content"), 0);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  EXPECT_EQ(mode_of(path("out.txt")), 0606u);
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << "the temporary file is removed";

  fs::remove(dir_ / "out.txt");
  // The plan is set again because its one failure was used up by the write before.
  plan({{Failure::rename, EPERM}});
  EXPECT_EQ(write_out("new"), EPERM) << "nothing at the name";
  EXPECT_EQ(left(), std::vector<std::string>{});

  write_file(dir_ / "target.txt", "target");
  fs::create_hard_link(dir_ / "target.txt", dir_ / "out.txt");
  plan({{Failure::rename, EPERM}});
  // The refusal of the rename stays the error, since a file with two names is not opened for a
  // rewrite.
  EXPECT_EQ(write_out("new"), EPERM) << "a second name is not written through";
  EXPECT_EQ(read_file(dir_ / "target.txt"), "target");
  EXPECT_EQ(left(), (std::vector<std::string>{"out.txt", "target.txt"}));
}

// A directory that keeps its names, by its attributes or, where they
// cannot tell, by its inode flags.

constexpr std::uint64_t kBothAttributes = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
// Attributes that say nothing about the names in a directory. They are mixed in to show that the
// other two are picked out by their bits and the whole value is not compared.
constexpr std::uint64_t kOtherAttributes = STATX_ATTR_NODUMP | STATX_ATTR_COMPRESSED;

// What a directory's attributes and inode flags are said to be.
struct DirectorySays {
  std::optional<Attributes> attributes;  // none: they cannot be read (ENOSYS)
  std::optional<int> flags;              // none: they cannot be read
  int flags_error = 0;                   // ... and why not
  bool flags_asked = true;               // whether the inode flags are asked for
};

// Makes the directory calls say it.
void say(const DirectorySays& says) {
  // Puts its own list in place of g_failures, so it cannot be joined with plan(): whichever is
  // called later wins. Call forget() before it, not after.
  std::vector<Failure> failures;
  g_directory_attributes = says.attributes;
  if (!says.attributes) failures.push_back({Failure::directory_attributes, ENOSYS, 0, 100000});
  g_directory_flags = says.flags;
  if (!says.flags) failures.push_back({Failure::directory_flags, says.flags_error, 0, 100000});
  g_failures = std::move(failures);
  g_seen.assign(g_failures.size(), 0);
}

TEST_F(PlannedCalls, ADirectoryThatKeepsItsNamesGetsNoTemporaryFileAndItsFilesAreRewrittenInPlace) {
  struct Case {
    const char* what;
    DirectorySays says;
  };
  // An attribute that is reported and set settles the matter, even where the other is not
  // reported. In the rows where neither is, flags_asked keeps its default of true and the inode
  // flags have to give the answer.
  const Case cases[] = {
      // The attributes tell it, though the inode flags cannot be read (a
      // directory the user may write and search, not read).
      {"append-only, by its attributes", {Attributes{STATX_ATTR_APPEND, kBothAttributes}, {}, EACCES, false}},
      {"immutable, by its attributes", {Attributes{STATX_ATTR_IMMUTABLE, kBothAttributes}, {}, EACCES, false}},
      {"append-only and immutable, with attributes of other kinds",
       {Attributes{kBothAttributes | kOtherAttributes, kBothAttributes | kOtherAttributes}, {}, EACCES, false}},
      {"append-only, by its attributes, where immutable is not reported",
       {Attributes{STATX_ATTR_APPEND, STATX_ATTR_APPEND}, {}, EACCES, false}},
      // The inode flags tell it where the attributes cannot.
      {"append-only, by its inode flags, its attributes not reported", {Attributes{0, 0}, FS_APPEND_FL}},
      {"immutable, by its inode flags, its attributes not reported", {Attributes{0, 0}, FS_IMMUTABLE_FL}},
      {"append-only and immutable, by its inode flags with flags of other kinds",
       {Attributes{0, 0}, FS_APPEND_FL | FS_IMMUTABLE_FL | FS_NOATIME_FL}},
      {"immutable, by its inode flags, where only append-only is reported (not set)",
       {Attributes{0, STATX_ATTR_APPEND}, FS_IMMUTABLE_FL}},
      {"append-only, by its inode flags, where its attributes cannot be read", {std::nullopt, FS_APPEND_FL}},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "out.txt");
    fs::remove_all(dir_ / "target.txt");
    write_file(dir_ / "out.txt", "a longer content");
    ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
    forget();
    say(c.says);
    EXPECT_EQ(write_out("new content"), 0) << c.what << ": an earlier file";
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content") << c.what;
    EXPECT_EQ(mode_of(path("out.txt")), 0640u) << c.what;
    // One look for the one write since forget(). The directory is asked about by its own path, not
    // by that of the output.
    EXPECT_EQ(g_attributes_asked, std::vector<std::string>{dir_.path().string()}) << c.what << ": its attributes";
    EXPECT_EQ(g_flags_asked, c.says.flags_asked ? std::vector<std::string>{dir_.path().string()}
                                                : std::vector<std::string>{})
        << c.what << ": its inode flags";

    fs::remove(dir_ / "out.txt");
    const WriteResult nothing = write_result("new");
    // Nothing was tried that the system could refuse, so this EPERM is the writer's own answer,
    // the same that a refused rename would give.
    EXPECT_EQ(nothing.error, EPERM) << c.what << ": nothing at the name";
    EXPECT_FALSE(nothing.no_temporary) << c.what << ": the rename is refused, not the temporary file";
    EXPECT_EQ(left(), std::vector<std::string>{}) << c.what;

    write_file(dir_ / "target.txt", "target");
    fs::create_symlink("target.txt", dir_ / "out.txt");
    EXPECT_EQ(write_out("new"), EPERM) << c.what << ": a link";
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.txt")) << c.what;
    fs::remove(dir_ / "out.txt");
    fs::create_hard_link(dir_ / "target.txt", dir_ / "out.txt");
    EXPECT_EQ(write_out("new"), EPERM) << c.what << ": a second name";
    EXPECT_EQ(read_file(dir_ / "target.txt"), "target") << c.what;
    // Nothing has been cleared since the round began, so this holds for all four writes: over the
    // earlier file, over nothing, over a link and over a second name.
    EXPECT_TRUE(g_created.empty()) << c.what << ": no temporary file is made";
    EXPECT_EQ(left(), (std::vector<std::string>{"out.txt", "target.txt"})) << c.what;
  }
}

TEST_F(PlannedCalls, WhereTheDirectorysAttributesAndFlagsKeepNoNamesOrCannotBeReadATemporaryFileIsMade) {
  struct Case {
    const char* what;
    DirectorySays says;
  };
  // With both attributes reported and neither set, the inode flags are not needed. An attribute
  // that is set but not reported counts for nothing. Where neither source can be read, the
  // directory is treated as an ordinary one, since most directories are and the rename would still
  // tell.
  const Case cases[] = {
      // The attributes tell it: the inode flags are not asked for.
      {"both attributes reported, neither set", {Attributes{0, kBothAttributes}, {}, EACCES, false}},
      {"attributes of other kinds", {Attributes{kOtherAttributes, kBothAttributes | kOtherAttributes}, {}, EACCES, false}},
      // The inode flags tell it where the attributes cannot.
      {"no flags, its attributes not reported", {Attributes{0, 0}, 0}},
      {"flags of other kinds, its attributes not reported",
       {Attributes{0, 0}, FS_NOATIME_FL | FS_NODUMP_FL | FS_SYNC_FL | FS_NOCOW_FL}},
      {"a file system that keeps no flags, its attributes not reported", {Attributes{0, 0}, {}, ENOTTY}},
      {"a directory this user may not read, its attributes not reported", {Attributes{0, 0}, {}, EACCES}},
      {"only append-only reported, not set, and no flags", {Attributes{0, STATX_ATTR_APPEND}, 0}},
      {"an attribute set that is not reported, and no flags", {Attributes{STATX_ATTR_APPEND, 0}, 0}},
      {"attributes that cannot be read, and no flags", {std::nullopt, 0}},
      {"neither attributes nor flags that can be read", {std::nullopt, {}, EACCES}},
  };
  for (const Case& c : cases) {
    for (const bool earlier : {true, false}) {
      fs::remove(dir_ / "out.txt");
      if (earlier) write_file(dir_ / "out.txt", "old");
      forget();
      say(c.says);
      EXPECT_EQ(write_out("new content"), 0) << c.what;
      EXPECT_EQ(g_created.size(), 1u) << c.what << ": a temporary file is made";
      // One rename shows that the output was replaced. A rewrite in place would leave the same
      // bytes and the same list of names.
      EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "rename"), 1) << c.what;
      EXPECT_EQ(g_flags_asked.size(), c.says.flags_asked ? 1u : 0u) << c.what << ": its inode flags";
      EXPECT_EQ(read_file(dir_ / "out.txt"), "new content") << c.what;
      EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << c.what;
    }
  }
}

// The system's attributes of a directory, in the temporary directories of
// two kinds of file system (ext4 or whatever the system's is, and tmpfs),
// where the directory's inode flags can be set.
TEST_F(FileTest, TheSystemsAttributesOfADirectoryTellWhetherItKeepsItsNames) {
  if (!test_support::directory_flags_work()) GTEST_SKIP() << "this process may not make a directory append-only";
  using test_support::DirectoryFlags;
  struct Case {
    DirectoryFlags flags;
    std::uint64_t attributes;  // of the two that keep names
  };
  const Case cases[] = {{DirectoryFlags::none, 0},
                        {DirectoryFlags::append_only, STATX_ATTR_APPEND},
                        {DirectoryFlags::immutable, STATX_ATTR_IMMUTABLE}};
  for (const fs::path& parent : {fs::temp_directory_path(), fs::path("/dev/shm")}) {
    if (!fs::is_directory(parent)) continue;
    const TempDir base(parent);
    for (const Case& c : cases) {
      const fs::path sub = base / ("flags" + std::to_string(static_cast<int>(c.flags)));
      fs::create_directory(sub);
      try {
        test_support::set_directory_flags(sub, c.flags);
      } catch (const std::system_error&) {
        break;  // a file system whose inode flags cannot be set
      }
      std::uint64_t attributes = 0;
      std::uint64_t reported = 0;
      ASSERT_EQ(system_file_calls().directory_attributes(sub.c_str(), &attributes, &reported), 0) << sub;
      // Where both are reported, the attributes alone settle the question and the inode flags need
      // not be read.
      EXPECT_EQ(reported & kBothAttributes, kBothAttributes) << sub << ": both are reported";
      EXPECT_EQ(attributes & kBothAttributes, c.attributes) << sub;
    }
  }
}

TEST_F(FileTest, InAnAppendOnlyOrImmutableDirectoryOfThisSystemNoTemporaryFileIsMade) {
  if (!test_support::directory_flags_work()) GTEST_SKIP() << "this process may not make a directory append-only";
  using test_support::DirectoryFlags;
  for (const DirectoryFlags flags : {DirectoryFlags::append_only, DirectoryFlags::immutable}) {
    const fs::path sub = dir_ / (flags == DirectoryFlags::append_only ? "append-only" : "immutable");
    fs::create_directory(sub);
    write_file(sub / "out.txt", "a longer content");
    // The flag comes after the file, since an immutable directory takes no new name. An
    // append-only one would take a temporary file but then let it be neither renamed nor removed,
    // so none may be made there.
    test_support::set_directory_flags(sub, flags);
    EXPECT_EQ(write_whole_file((sub / "out.txt").string(), as_bytes("new content")).error, 0);
    EXPECT_EQ(read_file(sub / "out.txt"), "new content");
    const WriteResult nothing = write_whole_file((sub / "new.txt").string(), as_bytes("new"));
    EXPECT_EQ(nothing.error, EPERM);
    EXPECT_FALSE(nothing.no_temporary);
    EXPECT_EQ(nothing.left_temporary, "");
    EXPECT_EQ(names(entries_of(sub)), std::vector<std::string>{"out.txt"}) << "nothing is made there";
  }
}

// A temporary file that cannot be removed.

TEST_F(PlannedCalls, ATemporaryFileThatCannotBeRemovedIsNamedWithWhy) {
  struct Case {
    const char* what;
    bool earlier;  // an earlier "out.txt" of "old"
    std::vector<Failure> failures;
    int error;       // what the writer gives
    int left_error;  // why the temporary file could not be removed; 0: none is left
    std::string bytes;  // what "out.txt" holds then; empty: nothing stands there
  };
  const Case cases[] = {
      {"a rename refused, the earlier file rewritten in place", true,
       {{Failure::rename, EPERM}, {Failure::unlink, EPERM}}, 0, EPERM, "new content"},
      {"a rename refused where nothing stood", false, {{Failure::rename, EPERM}, {Failure::unlink, EPERM}}, EPERM,
       EPERM, ""},
      {"a rename that fails", true, {{Failure::rename, EXDEV}, {Failure::unlink, EROFS}}, EXDEV, EROFS, "old"},
      {"a write that fails", true, {{Failure::write, ENOSPC}, {Failure::unlink, EACCES}}, ENOSPC, EACCES, "old"},
      {"a close that fails", false, {{Failure::close, EIO}, {Failure::unlink, EIO}}, EIO, EIO, ""},
      {"a temporary file another process removed first", true,
       {{Failure::rename, EXDEV}, {Failure::unlink, ENOENT}}, EXDEV, 0, "old"},
  };
  for (const Case& c : cases) {
    // A round may leave its temporary file behind on purpose, so the directory is emptied before
    // the next one lists it.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    if (c.earlier) write_file(dir_ / "out.txt", "old");
    forget();
    plan(c.failures);
    const WriteResult result = write_result("new content");
    EXPECT_EQ(result.error, c.error) << c.what;
    ASSERT_EQ(g_created.size(), 1u) << c.what;
    const std::string temporary = g_created[0].path;
    // The whole path is given, so that a message can name the file. The field is empty when
    // nothing is left, also when another process has removed the file first.
    EXPECT_EQ(result.left_temporary, c.left_error != 0 ? temporary : "") << c.what;
    EXPECT_EQ(result.left_temporary_error, c.left_error) << c.what;
    std::vector<std::string> want;
    if (!c.bytes.empty()) want.push_back("out.txt");
    if (c.left_error != 0) want.push_back(fs::path(temporary).filename().string());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left(), want) << c.what;
    EXPECT_EQ(read_file(dir_ / "out.txt"), c.bytes.empty() ? std::nullopt : std::optional(c.bytes)) << c.what;
  }
}

// A rewrite in place: its size limit, its room, its writing over and its
// cut.

TEST_F(PlannedCalls, ARewriteInPlaceReservesItsRoomWritesOverTheFileAndCutsItAfterTheLastByte) {
  struct Case {
    const char* what;
    std::string earlier;
    std::string content;
    std::vector<std::optional<std::string>> seen;  // what the file holds at each write
  };
  // Four bytes a write.
  const Case cases[] = {
      {"an earlier file longer than the new one", "a longer content", "new content",
       {"a longer content", "new nger content", "new cont content"}},
      {"an earlier file shorter than the new one", "old", "new content", {"old", "new ", "new cont"}},
  };
  for (const Case& c : cases) {
    write_file(dir_ / "out.txt", c.earlier);
    forget();
    plan({{Failure::create, EACCES, 0, 100000}});
    g_watched = path("out.txt");
    ASSERT_EQ(write_out(c.content), 0) << c.what;
    EXPECT_EQ(read_file(dir_ / "out.txt"), c.content) << c.what;
    // Room is asked for before the first byte is written over, so a full disk is found while the
    // earlier file is still whole. The cut comes after the last byte, so the file never stands
    // empty.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "reserve", "write", "write", "write", "truncate", "close"}))
        << c.what;
    // The 11 bytes of the new content are asked for, with the size of the file kept. Otherwise
    // "old" would grow to 11 bytes at once, and a reader would see zeros after it.
    EXPECT_EQ(g_reserved, (std::vector<Reservation>{{FALLOC_FL_KEEP_SIZE, 0, 11}})) << c.what << ": the new size";
    EXPECT_EQ(g_cuts, std::vector<off_t>{11}) << c.what;
    EXPECT_EQ(g_watched_bytes, c.seen) << c.what << ": never emptied";
  }
  // Nothing to write: no room is asked for, and the file is cut to nothing.
  write_file(dir_ / "out.txt", "old");
  forget();
  plan({{Failure::create, EACCES, 0, 100000}});
  ASSERT_EQ(write_out(""), 0);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "");
  // fallocate refuses a length of 0 as an error of the caller, so with nothing to write it must
  // not be called at all.
  EXPECT_TRUE(g_reserved.empty());
  EXPECT_EQ(g_cuts, std::vector<off_t>{0});
}

TEST_F(PlannedCalls, ARewriteInPlaceWhoseRoomCannotBeHadLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    Failure failure;
    int error;  // what the writer gives; 0: the file is rewritten all the same
  };
  // ENOSPC, EDQUOT and EIO say that the room cannot be had, and the rewrite stops before it
  // touches a byte. EOPNOTSUPP and ENOSYS say that room cannot be asked for here, so the rewrite
  // goes on without it.
  const Case cases[] = {
      {"a full disk", {Failure::reserve, ENOSPC}, ENOSPC},
      {"a quota that is used up", {Failure::reserve, EDQUOT}, EDQUOT},
      {"a failure of the disk", {Failure::reserve, EIO}, EIO},
      {"a reservation interrupted, then tried again", {Failure::reserve, EINTR}, 0},
      {"a file system that reserves no room", {Failure::reserve, EOPNOTSUPP}, 0},
      {"a system that has no reservation", {Failure::reserve, ENOSYS}, 0},
  };
  for (const Case& c : cases) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}}) {
      write_file(dir_ / "out.txt", "a longer content");
      ASSERT_EQ(::chmod(path("out.txt").c_str(), mode), 0);
      forget();
      plan({{Failure::create, EACCES, 0, 100000}, c.failure});
      EXPECT_EQ(write_out("new content"), c.error) << c.what;
      EXPECT_EQ(read_file(dir_ / "out.txt"), c.error == 0 ? "new content" : "a longer content") << c.what;
      EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "write"), c.error == 0 ? 3 : 0) << c.what;
      EXPECT_EQ(mode_of(path("out.txt")), mode) << c.what;
      if (c.error != 0) {
        EXPECT_TRUE(g_cuts.empty()) << c.what << ": a file that took no room is not cut";
      }
    }
  }
}

TEST_F(PlannedCalls, AReservationThatFailsPartWayGivesBackTheRoomItTook) {
  write_file(dir_ / "probe", "");
  {
    const int fd = ::open(path("probe").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Tried on a file of its own first: where the file system has no reservations, the planned
    // half would fail with another error than the plan's.
    const bool reserves = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
    ::close(fd);
    fs::remove(dir_ / "probe");
    if (!reserves) GTEST_SKIP() << "the file system of the temporary directory reserves no room";
  }
  write_file(dir_ / "out.txt", "a longer content");
  // st_blocks also counts blocks beyond the end of the file, which its size does not show, so room
  // that was taken and not given back can be seen here.
  const blkcnt_t blocks = lstat_of(path("out.txt")).st_blocks;
  plan({{Failure::create, EACCES, 0, 100000}, {Failure::reserve_some, ENOSPC}});
  EXPECT_EQ(write_out(std::string(1 << 20, 'n')), ENOSPC);
  EXPECT_EQ(g_cuts, std::vector<off_t>{16}) << "cut to its own size";
  EXPECT_EQ(lstat_of(path("out.txt")).st_blocks, blocks) << "the half MiB taken beyond its end is given back";
  EXPECT_EQ(read_file(dir_ / "out.txt"), "a longer content");
}

TEST_F(PlannedCalls, OnAFullFileSystemARewriteInPlaceHasTheRoomTheFileHadAndNoMore) {
  using test_support::SmallFileSystem;
  for (const SmallFileSystem::Kind kind : {SmallFileSystem::Kind::ext4, SmallFileSystem::Kind::tmpfs}) {
    const char* what = kind == SmallFileSystem::Kind::ext4 ? "ext4" : "tmpfs";
    const SmallFileSystem disk(kind, 2048);
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    const std::string out = (disk.path() / "out.txt").string();
    struct statvfs file_system {};
    ASSERT_EQ(::statvfs(disk.path().c_str(), &file_system), 0);
    const std::size_t block = file_system.f_bsize;  // 1 KiB on ext4, a page on tmpfs
    // The file fills exactly one block before the rest of the disk is used up. One byte more needs
    // a second block, which is not to be had; the same number of bytes fits into the block it
    // already has.
    write_file(out, std::string(block, 'o'));
    test_support::fill_file_system(disk.path());
    forget();
    plan({{Failure::create, EACCES, 0, 100000}});
    EXPECT_EQ(write_whole_file(out, as_bytes(std::string(block + 1, 'n')), kPlanned).error, ENOSPC) << what;
    EXPECT_EQ(read_file(out), std::string(block, 'o')) << what << ": a block more than the file had";
    EXPECT_EQ(write_whole_file(out, as_bytes(std::string(block, 'n')), kPlanned).error, 0) << what;
    EXPECT_EQ(read_file(out), std::string(block, 'n')) << what << ": the blocks the file had";
  }
}

TEST_F(PlannedCalls, ARewriteInPlaceThatFailsAfterTheReservationIsSaidAndLeftUncut) {
  // What is left: the bytes written over, then the earlier file's own.
  write_file(dir_ / "out.txt", "a longer content");
  plan({{Failure::create, EACCES, 0, 100000}, {Failure::write, EIO, 1}});
  EXPECT_EQ(write_out("new content"), EIO);
  // One write of four bytes went through, so "new " stands over "a lo" and the rest is the earlier
  // file's.
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new nger content");
  EXPECT_TRUE(g_cuts.empty());

  write_file(dir_ / "out.txt", "a longer content");
  forget();
  plan({{Failure::create, EACCES, 0, 100000}, {Failure::truncate, EIO}});
  EXPECT_EQ(write_out("new content"), EIO) << "a cut that fails";
  // All 11 bytes are written and only the cut is missing, so the last five of the earlier 16,
  // "ntent", are still there.
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new contentntent");
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

TEST_F(PlannedCalls, ARewriteInPlaceOverTheFileSizeLimitLeavesTheFileAsItWas) {
  // The limit is set in a child, which ignores SIGXFSZ as the program does;
  // it ends with the writer's error.
  const std::string earlier(2000, 'o');
  // 1025 bytes are one more than the limit allows. Without a check beforehand, the first 1024
  // would be written over the earlier file before a write failed. 1024 bytes just fit, and the
  // earlier file's 2000 bytes do not matter, as they were there before the limit.
  for (const auto& [size, error] : {std::pair<std::size_t, int>{1025, EFBIG}, {1024, 0}, {10, 0}}) {
    write_file(dir_ / "out.txt", earlier);
    plan({{Failure::create, EACCES, 0, 100000}});
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // Sets the soft and the hard limit. An ordinary user cannot raise a hard limit again, which
      // is one more reason to do this in a child.
      const rlimit limit{1024, 1024};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
      ::_exit(write_out(std::string(size, 'n')));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << size << " bytes";
    // The exit status carries the writer's error number, which fits into its eight bits; 100 says
    // that the limit could not be set.
    EXPECT_EQ(WEXITSTATUS(status), error) << size << " bytes";
    EXPECT_EQ(read_file(dir_ / "out.txt"), error != 0 ? earlier : std::string(size, 'n')) << size << " bytes";
  }
}

// The access ACL of an earlier file.

using test_support::acl_of;
using test_support::acl_value;
using test_support::AclEntry;
using test_support::set_acl;

// An ACL that shuts the user 4002 out of a file others may read.
const std::string kShutOut = acl_value({{AclEntry::user_obj, 6},
                                        {AclEntry::user, 0, 4002},
                                        {AclEntry::group_obj, 4},
                                        {AclEntry::mask, 4},
                                        {AclEntry::other, 4}});

class AclTest : public PlannedCalls {
 protected:
  void SetUp() override {
    if (!test_support::acls_work()) GTEST_SKIP() << "this file system keeps no ACLs";
  }
  // An earlier "out.txt" with the mode `mode` and the ACL `acl`, if any.
  void earlier(mode_t mode, const std::optional<std::string>& acl) {
    // Removed first, not just written over, so that an ACL from the round before does not stay on
    // the file.
    fs::remove(dir_ / "out.txt");
    write_file(dir_ / "out.txt", "old");
    ASSERT_EQ(::chmod(path("out.txt").c_str(), mode), 0);
    // Comes after the chmod: on a file with an ACL, chmod changes the mask entry instead of the
    // group's, and the ACL would no longer be the one asked for.
    if (acl) set_acl(dir_ / "out.txt", *acl);
    // Clears the plan with the notes, so a test has to call plan() after this helper, not before.
    forget();
  }
};

TEST_F(AclTest, IsCarriedOverBeforeAByteIsWritten) {
  earlier(0644, kShutOut);
  ASSERT_EQ(write_out("new content"), 0);
  EXPECT_EQ(acl_of(dir_ / "out.txt"), kShutOut) << "every entry as it was";
  // On a file with an ACL the group's digit of the mode shows the mask. Here the owner's 6, the
  // mask's 4 and others' 4 give 0644.
  EXPECT_EQ(mode_of(path("out.txt")), 0644u);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  ASSERT_EQ(g_acls_written.size(), 3u);
  for (const auto& acl : g_acls_written) EXPECT_EQ(acl, kShutOut) << "at every write";
  for (const mode_t mode : g_modes_written) EXPECT_EQ(mode, 0644u) << "at every write";
  EXPECT_EQ(g_modes_at_acl, std::vector<mode_t>{0600}) << "no one but the owner may open it before it has the ACL";
}

TEST_F(AclTest, OfAGroupThatCannotBeGivenCutsTheGroupToOthersAndEveryNamedGroup) {
  struct Case {
    const char* what;
    mode_t mode;  // the earlier file's: the owner's, the mask's and others' permissions
    std::string earlier;
    std::string want;
    mode_t want_mode;
  };
  // Others keep what they and the group, as the mask limits it, both had. The group keeps what
  // that group, others and every named group had. With a group of 6 under a mask of 4 and others
  // 6, both end at 4. Named users are matched by their own entries whatever the group is, so they
  // cut nothing and stay as they were.
  const Case cases[] = {
      {"the group shut out, others may read, a named user may write", 0664,
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 6, 4002},
                  {AclEntry::group_obj, 0},
                  {AclEntry::mask, 6},
                  {AclEntry::other, 4}}),
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 6, 4002},
                  {AclEntry::group_obj, 0},
                  {AclEntry::mask, 6},
                  {AclEntry::other, 0}}),
       0660},
      {"a named user shut out, the group and others may read", 0644, kShutOut, kShutOut, 0644},
      {"the group may write but the mask lets it read only, others may write", 0646,
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::group_obj, 6},
                  {AclEntry::group, 4, 3000},
                  {AclEntry::mask, 4},
                  {AclEntry::other, 6}}),
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::group_obj, 4},
                  {AclEntry::group, 4, 3000},
                  {AclEntry::mask, 4},
                  {AclEntry::other, 4}}),
       0644},
      {"the mask narrower than the group, others may write, no named group", 0646,
       acl_value({{AclEntry::user_obj, 6}, {AclEntry::group_obj, 6}, {AclEntry::mask, 4}, {AclEntry::other, 6}}),
       acl_value({{AclEntry::user_obj, 6}, {AclEntry::group_obj, 4}, {AclEntry::mask, 4}, {AclEntry::other, 4}}),
       0644},
      {"the group and others may read and run", 0755,
       acl_value({{AclEntry::user_obj, 7},
                  {AclEntry::user, 0, 4002},
                  {AclEntry::group_obj, 5},
                  {AclEntry::mask, 5},
                  {AclEntry::other, 5}}),
       acl_value({{AclEntry::user_obj, 7},
                  {AclEntry::user, 0, 4002},
                  {AclEntry::group_obj, 5},
                  {AclEntry::mask, 5},
                  {AclEntry::other, 5}}),
       0755},
      // The user 4005 writes the file and is in the group 3001, whose members
      // the named group's entry shuts out: the new file, of the group 3001,
      // keeps them out.
      {"a named group shut out, the group and others may read", 0664,
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 6, 4005},
                  {AclEntry::group_obj, 4},
                  {AclEntry::group, 0, 3001},
                  {AclEntry::mask, 6},
                  {AclEntry::other, 4}}),
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 6, 4005},
                  {AclEntry::group_obj, 0},
                  {AclEntry::group, 0, 3001},
                  {AclEntry::mask, 6},
                  {AclEntry::other, 4}}),
       0664},
      // The group keeps only what every named group had (rw-, r-x, rwx: r--);
      // a named user shut out cuts nothing.
      {"several named groups, the group and others may do all", 0677,
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 0, 4002},
                  {AclEntry::group_obj, 7},
                  {AclEntry::group, 6, 3001},
                  {AclEntry::group, 5, 3002},
                  {AclEntry::group, 7, 3003},
                  {AclEntry::mask, 7},
                  {AclEntry::other, 7}}),
       acl_value({{AclEntry::user_obj, 6},
                  {AclEntry::user, 0, 4002},
                  {AclEntry::group_obj, 4},
                  {AclEntry::group, 6, 3001},
                  {AclEntry::group, 5, 3002},
                  {AclEntry::group, 7, 3003},
                  {AclEntry::mask, 7},
                  {AclEntry::other, 7}}),
       0677},
  };
  for (const Case& c : cases) {
    earlier(c.mode, c.earlier);
    // The failing call leaves the new file in the group of the writing process, which is why the
    // group's entry has to shrink.
    plan({{Failure::chown, EPERM}});
    ASSERT_EQ(write_out("new content"), 0) << c.what;
    EXPECT_EQ(acl_of(dir_ / "out.txt"), c.want) << c.what;
    EXPECT_EQ(mode_of(path("out.txt")), c.want_mode) << c.what;
    ASSERT_FALSE(g_acls_written.empty()) << c.what;
    EXPECT_EQ(g_acls_written.front(), c.want) << c.what << ": before the first byte";
  }
}

TEST_F(AclTest, ThatCannotBeCarriedOverLeavesTheGroupAndOthersNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> acl;  // the earlier file's
    Failure failure;
    mode_t mode = 0644;  // the earlier file's
    mode_t want = 0600;
  };
  // The mode alone cannot say that one user is shut out, so without the ACL the group and others
  // get nothing: 0644 becomes 0600 and 0755 becomes 0700. An ACL that cannot be read is handled in
  // the same way even if the file has none, since the writer cannot know that.
  const Case cases[] = {
      {"the ACL cannot be given", kShutOut, {Failure::set_acl, EOPNOTSUPP}},
      {"the ACL cannot be read", kShutOut, {Failure::get_acl, EIO}},
      {"a file of no ACL, whose new file's ACL cannot be taken away", std::nullopt, {Failure::remove_acl, EIO}},
      // The owner keeps what it had, execute included.
      {"the ACL of a file all may run cannot be read", std::nullopt, {Failure::get_acl, EIO}, 0755, 0700},
      {"the ACL of a file all may run cannot be given",
       acl_value({{AclEntry::user_obj, 7},
                  {AclEntry::user, 0, 4002},
                  {AclEntry::group_obj, 5},
                  {AclEntry::mask, 5},
                  {AclEntry::other, 5}}),
       {Failure::set_acl, EOPNOTSUPP}, 0755, 0700},
  };
  for (const Case& c : cases) {
    earlier(c.mode, c.acl);
    plan({c.failure});
    ASSERT_EQ(write_out("new content"), 0) << c.what;
    EXPECT_EQ(mode_of(path("out.txt")), c.want) << c.what;
    ASSERT_FALSE(g_modes_written.empty()) << c.what;
    EXPECT_EQ(g_modes_written.front(), c.want) << c.what << ": before the first byte";
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content") << c.what;
  }
}

TEST_F(PlannedCalls, WhereTheFileSystemKeepsNoAclsTheModeIsCarriedOver) {
  // Reading the ACL and taking it away both answer that the file system
  // keeps none: the file has the mode alone, and the new file takes it.
  for (const mode_t mode : {0644, 0755, 0640}) {
    write_file(dir_ / "out.txt", "old");
    ASSERT_EQ(::chmod(path("out.txt").c_str(), mode), 0);
    forget();
    // This answer differs from the EIO of the test above: it says for certain that there are no
    // entries to lose, so the mode can be taken over whole.
    plan({{Failure::get_acl, ENOTSUP, 0, 100000}, {Failure::remove_acl, ENOTSUP, 0, 100000}});
    ASSERT_EQ(write_out("new content"), 0);
    EXPECT_EQ(mode_of(path("out.txt")), mode) << "earlier mode " << std::oct << mode;
    ASSERT_FALSE(g_modes_written.empty());
    EXPECT_EQ(g_modes_written.front(), mode) << "before the first byte";
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  }
}

// An ACL of the owner, `users` named users (the ids 5000 on, their
// permissions 0 to 7 in turn), the group, the mask and others.
std::string acl_of_named_users(unsigned users) {
  std::vector<AclEntry> entries{{AclEntry::user_obj, 6}};
  for (unsigned i = 0; i < users; ++i) entries.push_back({AclEntry::user, i % 8, 5000 + i});
  entries.push_back({AclEntry::group_obj, 4});
  entries.push_back({AclEntry::mask, 7});
  entries.push_back({AclEntry::other, 4});
  return acl_value(entries);
}

TEST_F(AclTest, OfMoreEntriesThanTheFirstReadTakesIsCarriedOverByteForByte) {
  // The first read has room for 63 entries (59 named users and four more):
  // 64 is the least that needs a second.
  for (const unsigned users : {59u, 60u, 100u}) {
    const std::string acl = acl_of_named_users(users);
    earlier(0600, acl);
    // Makes sure that the file system kept every entry, so that a difference after the write is
    // the writer's doing.
    ASSERT_EQ(acl_of(dir_ / "out.txt"), acl) << users << " named users";
    ASSERT_EQ(write_out("new content"), 0) << users << " named users";
    EXPECT_EQ(acl_of(dir_ / "out.txt"), acl) << users << " named users";
    // The owner's 6, the mask's 7 and others' 4, although the file was given 0600 before it got
    // its ACL.
    EXPECT_EQ(mode_of(path("out.txt")), 0674u) << users << " named users";
    ASSERT_FALSE(g_acls_written.empty());
    EXPECT_EQ(g_acls_written.front(), acl) << users << " named users: before the first byte";
  }
}

TEST_F(AclTest, ADefaultAclOfTheDirectoryDoesNotReachAFileThatHadNone) {
  // The directory gives its new files an ACL that lets the user 4002 write;
  // the earlier file, of no ACL, kept that user out.
  fs::create_directory(dir_ / "sub");
  // The last argument makes this the default ACL, which the system gives to each file created in
  // the directory, the writer's temporary file among them. The writer therefore has to take an ACL
  // away even where the earlier file had none.
  set_acl(dir_ / "sub",
          acl_value({{AclEntry::user_obj, 7},
                     {AclEntry::user, 6, 4002},
                     {AclEntry::group_obj, 5},
                     {AclEntry::mask, 7},
                     {AclEntry::other, 5}}),
          true);
  write_file(dir_ / "sub" / "out.txt", "old");
  // The earlier file, made there, had that ACL too; it is taken away.
  ASSERT_EQ(::lremovexattr(path("sub/out.txt").c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod(path("sub/out.txt").c_str(), 0640), 0);
  ASSERT_EQ(acl_of(dir_ / "sub" / "out.txt"), std::nullopt);
  forget();
  plan({});
  ASSERT_EQ(write_whole_file(path("sub/out.txt"), as_bytes("new content"), kPlanned).error, 0);
  EXPECT_EQ(acl_of(dir_ / "sub" / "out.txt"), std::nullopt);
  EXPECT_EQ(mode_of(path("sub/out.txt")), 0640u);
  for (const auto& acl : g_acls_written) EXPECT_EQ(acl, std::nullopt) << "at every write";
}

TEST_F(PlannedCalls, TheSuperuserGivesTheNewFileTheEarlierOwnerAndGroupInOneCall) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file another owner";
  constexpr uid_t kOwner = 4003;
  constexpr gid_t kGroup = 3000;
  // The value that tells chown to leave the owner as it is.
  constexpr auto kKept = static_cast<uid_t>(-1);
  write_file(dir_ / "out.txt", "old");
  ASSERT_EQ(::chown(path("out.txt").c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(path("out.txt").c_str(), 0640), 0);
  plan({});
  ASSERT_EQ(write_out("new content"), 0);
  EXPECT_EQ(owner_of(path("out.txt")), kOwner);
  EXPECT_EQ(group_of(path("out.txt")), kGroup);
  EXPECT_EQ(mode_of(path("out.txt")), 0640u);
  EXPECT_EQ(g_owners, std::vector<uid_t>{kOwner});
  EXPECT_EQ(g_groups, std::vector<gid_t>{kGroup});

  // Where the owner cannot be given, the group still is.
  ASSERT_EQ(::chown(path("out.txt").c_str(), kOwner, kGroup), 0);
  forget();
  plan({{Failure::chown, EPERM}});
  ASSERT_EQ(write_out("newer content"), 0);
  // The first call asks for owner and group together and fails. The second asks for the group
  // alone, so losing the owner does not lose the group with it.
  EXPECT_EQ(g_owners, (std::vector<uid_t>{kOwner, kKept}));
  EXPECT_EQ(owner_of(path("out.txt")), ::geteuid());
  EXPECT_EQ(group_of(path("out.txt")), kGroup);
  // The group was given after all, so its permissions are not cut as they are when the group is
  // lost.
  EXPECT_EQ(mode_of(path("out.txt")), 0640u);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "newer content");
}

TEST_F(PlannedCalls, EachTemporaryNameTakesItsNumberAfreshFromTheSystemsRandomSource) {
  const std::string stem = path("out.txt") + "." + std::to_string(::getpid()) + ".";
  g_random = {std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8), std::string("\xF0\xE1\xD2\xC3\xB4\xA5\x96\x87", 8)};
  plan({{Failure::create, EEXIST}});
  ASSERT_EQ(write_out("new content"), 0);
  ASSERT_EQ(g_created.size(), 2u);
  // The 8 bytes read as one number of this machine (little-endian).
  EXPECT_EQ(g_created[0].path, stem + "efcdab8967452301.tmp");
  // A name that is taken makes the writer ask the source again. A number counted up from the first
  // would let anyone who saw one name guess the next.
  EXPECT_EQ(g_created[1].path, stem + "8796a5b4c3d2e1f0.tmp");

  // Without a random source, names of the process's own, none twice.
  forget();
  plan({{Failure::random, ENOSYS, 0, 100000}, {Failure::create, EEXIST, 0, 5}});
  ASSERT_EQ(write_out("newer content"), 0);
  ASSERT_EQ(g_created.size(), 6u);
  std::set<std::string> tried;
  for (const Created& created : g_created) {
    // The names keep their length without the source, so whatever knows a temporary file by its
    // form still knows these.
    EXPECT_TRUE(created.path.starts_with(stem) && created.path.size() == stem.size() + 16 + 4) << created.path;
    EXPECT_TRUE(tried.insert(created.path).second) << created.path << " was tried twice";
  }
  EXPECT_EQ(read_file(dir_ / "out.txt"), "newer content");
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"});
}

// A sticky directory of the superuser's, open to all, as /tmp is, where the
// user "nobody" writes.
// What a write in a child as another user gave, told back through a pipe.
struct WrittenAs {
  // Starts as a value no error number has, so an answer that never came cannot pass for a success.
  int error = -2;  // -2: the child could not become the user, or did not tell
  bool no_temporary = false;
  std::size_t created = 0;  // openings that create a file (temporary names tried)
};

// Writes `content` as the whole of `path` through the planned calls, in a
// child that runs as the user `uid` of the group `gid`, or as the superuser
// where `uid` is 0.
WrittenAs write_as(uid_t uid, gid_t gid, const std::string& path, std::string_view content) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return {};
  }
  if (pid == 0) {
    ::close(ends[0]);
    // The order matters: after setuid the process has no right left to change its groups, and
    // would keep those of the superuser.
    if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(1);
    const WriteResult result = write_whole_file(path, as_bytes(content), kPlanned);
    // Holds plain values only, so the parent can read its bytes back as they are. g_created is the
    // child's copy, which the parent could not see otherwise.
    const WrittenAs written{result.error, result.no_temporary, g_created.size()};
    ::_exit(::write(ends[1], &written, sizeof written) == static_cast<ssize_t>(sizeof written) ? 0 : 1);
  }
  ::close(ends[1]);
  // The parent's write end is closed by now, so a child that ends without an answer makes the read
  // give 0 instead of waiting forever.
  WrittenAs written;
  const bool told = ::read(ends[0], &written, sizeof written) == static_cast<ssize_t>(sizeof written);
  ::close(ends[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  // An answer counts only if it came whole and the child ended well. In any other case the caller
  // gets the defaults, whose error is -2.
  return told && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? written : WrittenAs{};
}

class StickyDirectoryTest : public PlannedCalls {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to run as another user";
    const passwd* user = ::getpwnam("nobody");
    if (user == nullptr || user->pw_uid == 0) GTEST_SKIP() << "no user \"nobody\"";
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    fs::create_directory(dir_ / "sticky");
    fs::permissions(dir_ / "sticky", fs::perms::all | fs::perms::sticky_bit);
    // Lets other users pass through the temporary directory without listing it. The user nobody
    // could not reach "sticky" otherwise, and every write would fail for the wrong reason.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  }
  // Writes "sticky/out.txt" as the user nobody, in a child; gives the
  // writer's error, or -1 when a temporary file was made.
  int write_as_nobody(std::string_view content) {
    const WrittenAs written = write_as(uid_, gid_, path("sticky/out.txt"), content);
    // A temporary file hides the writer's own error behind -1, so a test that expects 0 or EPERM
    // also checks that none was made.
    return written.created != 0 ? -1 : written.error;
  }
  void own_file(const std::string& name, std::string_view content, uid_t owner) {
    write_file(dir_ / "sticky" / name, content);
    // Open to all, so that the rights of the file never stop the user nobody, and only the sticky
    // directory can. chmod is used because the umask would take bits from a mode given at the
    // creation.
    ASSERT_EQ(::chmod(path("sticky/" + name).c_str(), 0666), 0);
    ASSERT_EQ(::chown(path("sticky/" + name).c_str(), owner, owner == 0 ? 0 : gid_), 0);
  }
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

TEST_F(StickyDirectoryTest, AnotherUsersFileIsRewrittenInPlaceAndNoTemporaryFileIsMade) {
  own_file("out.txt", "a longer content", 0);
  // In a sticky directory a user may not rename over the file of another, unless the directory is
  // the user's own. The writer has to see that beforehand and write into the file.
  EXPECT_EQ(write_as_nobody("new content"), 0);
  EXPECT_EQ(read_file(dir_ / "sticky" / "out.txt"), "new content");
  EXPECT_EQ(owner_of(path("sticky/out.txt")), 0u) << "the file stays its owner's";
  EXPECT_EQ(mode_of(path("sticky/out.txt")), 0666u);
  EXPECT_EQ(names(entries_of(dir_ / "sticky")), std::vector<std::string>{"out.txt"});
}

TEST_F(StickyDirectoryTest, AnotherUsersLinkOrSecondNameIsRefusedAndNoTemporaryFileIsMade) {
  own_file("target.txt", "target", 0);
  fs::create_hard_link(dir_ / "sticky" / "target.txt", dir_ / "sticky" / "out.txt");
  EXPECT_EQ(write_as_nobody("new"), EPERM) << "a second name";
  fs::remove(dir_ / "sticky" / "out.txt");
  fs::create_symlink("target.txt", dir_ / "sticky" / "out.txt");
  EXPECT_EQ(write_as_nobody("new"), EPERM) << "a link";
  EXPECT_EQ(read_file(dir_ / "sticky" / "target.txt"), "target");
  EXPECT_EQ(names(entries_of(dir_ / "sticky")), (std::vector<std::string>{"out.txt", "target.txt"}));
}

TEST_F(StickyDirectoryTest, TheUsersOwnFileIsReplacedThroughATemporaryFile) {
  own_file("out.txt", "old", uid_);
  // The user owns the file and so may rename over it, which keeps the earlier bytes until the new
  // ones are whole.
  EXPECT_EQ(write_as_nobody("new content"), -1) << "a temporary file is made, as anywhere";
  EXPECT_EQ(read_file(dir_ / "sticky" / "out.txt"), "new content");
  EXPECT_EQ(owner_of(path("sticky/out.txt")), uid_);
  EXPECT_EQ(names(entries_of(dir_ / "sticky")), std::vector<std::string>{"out.txt"});
}

TEST_F(StickyDirectoryTest, ARefusedLinkOrSecondNameIsNoFailureToMakeATemporaryFile) {
  own_file("target.txt", "target", 0);
  fs::create_symlink("target.txt", dir_ / "sticky" / "out.txt");
  plan({});
  const WrittenAs link = write_as(uid_, gid_, path("sticky/out.txt"), "new");
  EXPECT_EQ(link.error, EPERM) << "a link";
  EXPECT_FALSE(link.no_temporary) << "a link";
  // The link was refused before any temporary name was tried, so the error is not about making
  // one, and no_temporary has to say so.
  EXPECT_EQ(link.created, 0u) << "a link";

  fs::remove(dir_ / "sticky" / "out.txt");
  fs::create_hard_link(dir_ / "sticky" / "target.txt", dir_ / "sticky" / "out.txt");
  const WrittenAs second = write_as(uid_, gid_, path("sticky/out.txt"), "new");
  EXPECT_EQ(second.error, EPERM) << "a second name";
  EXPECT_FALSE(second.no_temporary) << "a second name";
  EXPECT_EQ(read_file(dir_ / "sticky" / "target.txt"), "target");
}

TEST_F(StickyDirectoryTest, AFailingRewriteInPlaceOfAnotherUsersFileIsNoFailureToMakeATemporaryFile) {
  own_file("out.txt", "a longer content", 0);
  // The child inherits this plan. Its first write into the other user's file goes through and its
  // second fails.
  plan({{Failure::write, ENOSPC, 1}});
  const WrittenAs written = write_as(uid_, gid_, path("sticky/out.txt"), "new content");
  EXPECT_EQ(written.error, ENOSPC);
  EXPECT_FALSE(written.no_temporary);
  EXPECT_EQ(written.created, 0u);
}

// A sticky directory of the user nobody's own, open to all, where a third
// user (4003) keeps a file or a link at the output's name.
class StickyDirectoryOfTheUsersOwnTest : public StickyDirectoryTest {
 protected:
  static constexpr uid_t kThirdUser = 4003;
  void SetUp() override {
    StickyDirectoryTest::SetUp();
    // A skip in the base's SetUp returns from that function alone. Without this check the chown
    // would run with uid_ and gid_ not filled in.
    if (IsSkipped()) return;
    ASSERT_EQ(::chown(path("sticky").c_str(), uid_, gid_), 0);
  }
};

// Who writes there, and what stands at the name.
struct ReplacedInStickyCase {
  const char* what;
  bool superuser;  // the superuser writes; else the user nobody, whose directory it is
  bool link;       // a link to the third user's file stands at the name; else that user's file
  friend void PrintTo(const ReplacedInStickyCase& c, std::ostream* os) { *os << c.what; }
};

class ReplacedInStickyTest : public StickyDirectoryOfTheUsersOwnTest,
                             public ::testing::WithParamInterface<ReplacedInStickyCase> {};

// The superuser and the owner of the directory may rename over any file in a sticky directory. For
// them the usual way through a temporary file has to be kept.
TEST_P(ReplacedInStickyTest, IsReplacedByTheRenameOfATemporaryFileNotRewrittenInPlace) {
  const ReplacedInStickyCase& c = GetParam();
  own_file("target.txt", "target", kThirdUser);
  if (c.link) {
    fs::create_symlink("target.txt", dir_ / "sticky" / "out.txt");
    // lchown changes the owner of the link itself; chown would follow it and change the target.
    ASSERT_EQ(::lchown(path("sticky/out.txt").c_str(), kThirdUser, gid_), 0);
  } else {
    own_file("out.txt", "a longer content", kThirdUser);
  }
  // A rewrite in place would keep this number. The temporary file exists beside the earlier one,
  // so it cannot have the same number.
  const ino_t before = lstat_of(path("sticky/out.txt")).st_ino;
  plan({});
  const WrittenAs written = c.superuser ? write_as(0, 0, path("sticky/out.txt"), "new content")
                                        : write_as(uid_, gid_, path("sticky/out.txt"), "new content");
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.created, 1u) << "one temporary file";
  const struct stat after = lstat_of(path("sticky/out.txt"));
  EXPECT_TRUE(S_ISREG(after.st_mode));
  EXPECT_NE(after.st_ino, before) << "a new file, not the earlier one rewritten";
  EXPECT_EQ(read_file(dir_ / "sticky" / "out.txt"), "new content");
  EXPECT_EQ(read_file(dir_ / "sticky" / "target.txt"), "target");
  EXPECT_EQ(names(entries_of(dir_ / "sticky")), (std::vector<std::string>{"out.txt", "target.txt"}));
}

const ReplacedInStickyCase kReplacedInSticky[] = {
    {"the superuser, one user's file in another's directory", true, false},
    {"the superuser, one user's link in another's directory", true, true},
    {"the owner of the directory, another user's file", false, false},
    {"the owner of the directory, another user's link", false, true},
};
INSTANTIATE_TEST_SUITE_P(Writers, ReplacedInStickyTest, ::testing::ValuesIn(kReplacedInSticky));

// A signal that ends a run while an output file is written, and the call
// after which it comes.
struct EndingSignalCase {
  const char* what;
  Failure::Call call;
  int signal;
  bool ignored = false;   // the signal was ignored when the process started
  bool in_place = false;  // the file is rewritten in place (no temporary file can be made)
  friend void PrintTo(const EndingSignalCase& c, std::ostream* os) { *os << c.what; }
};

class EndingSignalTest : public PlannedCalls, public ::testing::WithParamInterface<EndingSignalCase> {};

TEST_P(EndingSignalTest, RemovesTheTemporaryFileAndEndsTheProcessByTheSignal) {
  const EndingSignalCase& c = GetParam();
  // Longer than the new content, so that a rewrite in place ended before
  // its cut would leave the earlier file's end.
  const std::string earlier = "an earlier content";
  write_file(dir_ / "out.txt", earlier);
  // With each creation refused the writer turns to a rewrite in place, where there is no temporary
  // file to remove and the earlier file itself is at stake.
  plan(c.in_place ? std::vector<Failure>{{Failure::create, EACCES, 0, 100000}} : std::vector<Failure>{});
  g_raise = Raise{c.call, c.signal};
  // The process that writes is a child, so that the signal ends it, not the
  // test; it leaves no core where the signal would dump one.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    // Set before the handlers are put in place, since they have to find the signal already
    // ignored, as it would be for a program started that way, and leave it so.
    if (c.ignored) ::signal(c.signal, SIG_IGN);
    // Called in the child alone, so the test program keeps its own handling of these signals.
    remove_temporary_file_on_ending_signals();
    ::_exit(write_out("new content") == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  if (c.ignored) {
    ASSERT_TRUE(WIFEXITED(status)) << "the ignored signal ended the process";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process ended by itself, status " << status;
    // The process has to end by the signal itself and not by an exit of the handler, so that a
    // shell or a parent sees what ended it.
    EXPECT_EQ(WTERMSIG(status), c.signal);
    // A rewrite in place holds the signal until the file is whole again.
    EXPECT_EQ(read_file(dir_ / "out.txt"), c.in_place ? "new content" : earlier) << "the file is whole";
  }
  EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << "no temporary file is left";
}

// After the first write, 4 of the 11 bytes are in the file. After the close, the temporary file is
// whole but not yet renamed, so it still has to be removed and the earlier file kept.
const EndingSignalCase kEndingSignals[] = {
    {"SIGINT after the first write", Failure::write, SIGINT},
    {"SIGTERM after the first write", Failure::write, SIGTERM},
    {"SIGHUP after the first write", Failure::write, SIGHUP},
    {"SIGQUIT after the first write", Failure::write, SIGQUIT},
    {"SIGUSR1 after the first write", Failure::write, SIGUSR1},
    {"SIGUSR2 after the first write", Failure::write, SIGUSR2},
    {"SIGALRM after the first write", Failure::write, SIGALRM},
    {"SIGVTALRM after the first write", Failure::write, SIGVTALRM},
    {"SIGPROF after the first write", Failure::write, SIGPROF},
    {"SIGXCPU after the first write", Failure::write, SIGXCPU},
    {"SIGIO after the first write", Failure::write, SIGIO},
    {"SIGPWR after the first write", Failure::write, SIGPWR},
    {"SIGSTKFLT after the first write", Failure::write, SIGSTKFLT},
    {"the first real-time signal after the first write", Failure::write, SIGRTMIN},
    {"the last real-time signal after the first write", Failure::write, SIGRTMAX},
    {"SIGABRT after the first write", Failure::write, SIGABRT},
    {"SIGSEGV after the first write", Failure::write, SIGSEGV},
    {"SIGBUS after the first write", Failure::write, SIGBUS},
    {"SIGFPE after the first write", Failure::write, SIGFPE},
    {"SIGILL after the first write", Failure::write, SIGILL},
    {"SIGTRAP after the first write", Failure::write, SIGTRAP},
    {"SIGSYS after the first write", Failure::write, SIGSYS},
    // The signal waits until the handler knows the new file.
    {"SIGINT while the temporary file is made", Failure::create, SIGINT},
    {"SIGTERM after the close", Failure::close, SIGTERM},
    {"SIGHUP, ignored from the start", Failure::write, SIGHUP, true},
    {"SIGINT, ignored from the start", Failure::create, SIGINT, true},
    {"SIGQUIT, ignored from the start", Failure::write, SIGQUIT, true},
    {"SIGINT after the first write of a rewrite in place", Failure::write, SIGINT, false, true},
    {"SIGQUIT after the first write of a rewrite in place", Failure::write, SIGQUIT, false, true},
    {"SIGTERM after the reservation of a rewrite in place", Failure::reserve, SIGTERM, false, true},
    {"SIGHUP after the cut of a rewrite in place", Failure::truncate, SIGHUP, false, true},
};
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::ValuesIn(kEndingSignals));


// A rewrite in place where another file is put at the name between the look
// at it and its opening, as a user who may rename entries in the directory
// can (`mv other.txt out.txt`).

// The planned calls, but the opening of a file for a rewrite in place first
// renames the file at `g_put_at_name` to its name, once.
std::string g_put_at_name;

// Writing without creating is how a file is opened for a rewrite in place, so the exchange comes
// after the writer has looked at the name and just before it opens it. Clearing the global makes
// it happen once and shows the test that it did.
int open_after_putting_another_at_the_name(const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) == 0 && (flags & O_ACCMODE) == O_WRONLY && !g_put_at_name.empty()) {
    if (::rename(g_put_at_name.c_str(), path) != 0) return -1;
    g_put_at_name.clear();
  }
  return planned_open(path, flags, mode);
}

constexpr FileCalls kPutAtTheName = [] {
  // The member is set by its name on a copy, so kPlanned stays as it is and the place of the
  // member does not matter.
  FileCalls calls = kPlanned;
  calls.open = open_after_putting_another_at_the_name;
  return calls;
}();

TEST_F(PlannedCalls, ARewriteInPlaceLeavesAnotherFilePutAtTheNameSinceItWasLookedAtAsItWas) {
  struct Case {
    const char* what;  // why the file is rewritten in place
    std::vector<Failure> failures;
    std::optional<Attributes> attributes;  // of the directory; none: its own
  };
  const Case cases[] = {
      {"the directory may not be written", {{Failure::create, EACCES, 0, 100000}}, std::nullopt},
      {"the directory keeps its names", {}, Attributes{STATX_ATTR_APPEND, kBothAttributes}},
      {"the rename is refused", {{Failure::rename, EPERM}}, std::nullopt},
  };
  const std::string other = "another file of the user's, longer than the new content";
  for (const Case& c : cases) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    write_file(dir_ / "out.txt", "the earlier file");
    write_file(dir_ / "other.txt", other);
    ASSERT_EQ(::chmod(path("other.txt").c_str(), 0604), 0);
    const ino_t other_inode = lstat_of(path("other.txt")).st_ino;
    forget();
    plan(c.failures);
    // Set after forget(), which resets it.
    g_directory_attributes = c.attributes;
    g_put_at_name = path("other.txt");
    const WriteResult result = write_whole_file(path("out.txt"), as_bytes("new content"), kPutAtTheName);
    EXPECT_TRUE(g_put_at_name.empty()) << c.what << ": the other file was put at the name";
    // The opening succeeds, on a regular file that the user may write. The writer therefore has to
    // notice that it is not the file it looked at.
    EXPECT_EQ(result.error, kReplacedMeanwhile) << c.what;
    EXPECT_FALSE(result.no_temporary) << c.what;
    EXPECT_EQ(read_file(dir_ / "out.txt"), other) << c.what << ": the other file, byte for byte";
    EXPECT_EQ(lstat_of(path("out.txt")).st_ino, other_inode) << c.what;
    EXPECT_EQ(mode_of(path("out.txt")), 0604u) << c.what;
    // Writes are not counted here, as in the last case the temporary file takes its own before the
    // rename is refused. That the other file took none is seen from its bytes.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "reserve"), 0) << c.what << ": no room is asked for it";
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "truncate"), 0) << c.what << ": it is not cut";
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << c.what;
  }
}

// A signal that ends the run where the temporary file cannot be removed.

TEST_F(PlannedCalls, ASignalWhoseRemovalOfTheTemporaryFileFailsNamesItOnStandardErrorWithWhy) {
  struct Case {
    const char* what;
    int signal;
    int error;        // why the removal fails
    std::string why;  // what is said of it; empty: nothing is said
  };
  const Case cases[] = {
      {"SIGTERM, a removal not permitted", SIGTERM, EPERM, "Operation not permitted"},
      {"SIGINT, a removal denied", SIGINT, EACCES, "Permission denied"},
      {"SIGHUP, a read-only file system", SIGHUP, EROFS, "Read-only file system"},
      {"SIGQUIT, a busy file", SIGQUIT, EBUSY, "Device or resource busy"},
      {"SIGUSR1, a failure of input or output", SIGUSR1, EIO, "Input/output error"},
      {"the last real-time signal, a stale file handle", SIGRTMAX, ESTALE, "Stale file handle"},
      {"SIGTERM, an error number a removal does not give", SIGTERM, EXDEV, "error 18"},
      {"SIGTERM, a temporary file another process removed first", SIGTERM, ENOENT, ""},
  };
  for (const Case& c : cases) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    write_file(dir_ / "out.txt", "old");
    forget();
    plan({{Failure::unlink, c.error}});
    g_raise = Raise{Failure::write, c.signal};
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      // The child's standard error becomes the pipe, so the parent can read what the handler says.
      if (::dup2(ends[1], STDERR_FILENO) < 0) ::_exit(100);
      remove_temporary_file_on_ending_signals();
      ::_exit(write_out("new content") == 0 ? 0 : 1);
    }
    ::close(ends[1]);
    int status = 0;
    // Waiting before reading works because the one short message fits into the pipe, so the child
    // never blocks on it.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::string err;
    std::array<char, 4096> chunk{};
    for (ssize_t n; (n = ::read(ends[0], chunk.data(), chunk.size())) > 0;) err.append(chunk.data(), n);
    ::close(ends[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what << ": the process ended by itself, status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.what;
    EXPECT_EQ(read_file(dir_ / "out.txt"), "old") << c.what;
    std::vector<std::string> temporary = left();
    std::erase(temporary, "out.txt");
    // In this row the planned removal fails with ENOENT after really removing the file. Nothing is
    // left, so nothing is to be said.
    if (c.why.empty()) {
      EXPECT_EQ(temporary, std::vector<std::string>{}) << c.what;
      EXPECT_EQ(err, "") << c.what;
      continue;
    }
    ASSERT_EQ(temporary.size(), 1u) << c.what << ": the temporary file is left";
    // The handler names the whole path and the reason. A number it has no words for is given as a
    // number, such as "error 18".
    EXPECT_EQ(err, "annotate: the temporary file " + path(temporary.front()) + " could not be removed (" + c.why +
                       ")\n")
        << c.what;
  }
}

// What a rewrite in place that fails gives.

TEST_F(PlannedCalls, AFailingRewriteInPlaceIsNoFailureToMakeATemporaryFile) {
  struct Case {
    const char* what;
    std::vector<Failure> failures;
  };
  // "new content" goes to a temporary file in three writes before a rename.
  const Case cases[] = {
      {"the directory may not be written", {{Failure::create, EACCES, 0, 100000}, {Failure::write, ENOSPC, 1}}},
      {"the rename is refused", {{Failure::rename, EPERM}, {Failure::write, ENOSPC, 4}}},
  };
  for (const Case& c : cases) {
    write_file(dir_ / "out.txt", "a longer content");
    forget();
    // The counts differ because of the temporary file. Where its creation is refused, the second
    // write is already one in place. Where the rename is refused, writes 0 to 2 go to the
    // temporary file and 3 to the earlier one, so it is write 4 that fails, in place.
    plan(c.failures);
    const WriteResult result = write_result("new content");
    EXPECT_EQ(result.error, ENOSPC) << c.what;
    EXPECT_FALSE(result.no_temporary) << c.what;
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << c.what;
  }
}

// The calls of the plan, but a write first lists the directory of `g_listed`.
fs::path g_listed;
std::vector<std::vector<std::string>> g_listings;

ssize_t listing_write(int fd, const void* data, std::size_t size) {
  // Listed before the bytes go out, so the entry for the first write in place shows whether the
  // temporary file had gone by then.
  g_listings.push_back(names(entries_of(g_listed)));
  return planned_write(fd, data, size);
}

constexpr FileCalls kListing = [] {
  FileCalls calls = kPlanned;
  calls.write = listing_write;
  return calls;
}();

TEST_F(PlannedCalls, ARefusedRenameRemovesTheTemporaryFileBeforeTheRewriteInPlace) {
  write_file(dir_ / "out.txt", "a longer content");
  g_listed = dir_.path();
  g_listings.clear();
  plan({{Failure::rename, EPERM}});
  ASSERT_EQ(write_whole_file(path("out.txt"), as_bytes("new content"), kListing).error, 0);
  // Three writes of four bytes at most to the temporary file, three to the
  // earlier file.
  ASSERT_EQ(g_listings.size(), 6u);
  // Two names: the output and the temporary file. Once the rewrite has begun, the output has to be
  // alone, so that a run ending there leaves no other file behind.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(g_listings[i].size(), 2u) << "write " << i << " of the temporary file";
  for (std::size_t i = 3; i < 6; ++i) {
    EXPECT_EQ(g_listings[i], std::vector<std::string>{"out.txt"}) << "write " << i - 3 << " in place";
  }
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
}

TEST_F(PlannedCalls, AHundredNamesAreTriedBeforeNoTemporaryFileCanBeMade) {
  struct Case {
    int taken;  // names taken, one after the other
    int error;
    std::size_t tried;
  };
  // With 99 names taken the hundredth is free and the write succeeds. With 100 taken no further
  // name is tried, and the last error, EEXIST, is given.
  for (const Case c : {Case{99, 0, 100}, Case{100, EEXIST, 100}}) {
    write_file(dir_ / "out.txt", "old");
    forget();
    plan({{Failure::create, EEXIST, 0, c.taken}});
    const WriteResult result = write_result("new content");
    EXPECT_EQ(result.error, c.error) << c.taken << " names taken";
    EXPECT_EQ(result.no_temporary, c.error != 0) << c.taken << " names taken";
    EXPECT_EQ(g_created.size(), c.tried) << c.taken << " names taken";
    EXPECT_EQ(read_file(dir_ / "out.txt"), c.error == 0 ? "new content" : "old") << c.taken << " names taken";
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << c.taken << " names taken";
  }
}

// The handler of the ending signals after a rename and as the first process
// of a PID namespace.

// The planned rename, after which a file is put at the temporary file's
// name it left, and SIGTERM is raised.
int rename_then_put_back(const char* from, const char* to) {
  const int rc = planned_rename(from, to);
  if (rc != 0) return rc;
  // The rename has freed the name, so O_EXCL succeeds, and the file made here belongs to someone
  // else as far as the writer is concerned.
  const int fd = ::open(from, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (::write(fd, "put back", 8) != 8) ::_exit(100);
    ::close(fd);
  }
  ::raise(SIGTERM);
  return rc;
}

constexpr FileCalls kPutBack = [] {
  FileCalls calls = kPlanned;
  calls.rename = rename_then_put_back;
  return calls;
}();

// Once the rename is done, the handler must no longer hold the temporary name. If it did, it would
// remove the file that the planned rename has put there.
TEST_F(PlannedCalls, ASignalAfterTheRenameRemovesNothingAtTheTemporaryName) {
  write_file(dir_ / "out.txt", "old");
  plan({});
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    remove_temporary_file_on_ending_signals();
    ::_exit(write_whole_file(path("out.txt"), as_bytes("new content"), kPutBack).error == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the process ended by itself, status " << status;
  // The signal still ends the process, although there is nothing left to remove.
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(read_file(dir_ / "out.txt"), "new content");
  const Listing listing = entries_of(dir_.path());
  ASSERT_EQ(listing.size(), 2u) << "the file put at the temporary name stays";
  for (const auto& [name, entry] : listing) {
    if (name == "out.txt") continue;
    EXPECT_TRUE(name.starts_with("out.txt.") && name.ends_with(".tmp")) << name;
    EXPECT_EQ(entry.bytes, "put back") << name;
  }
}

// The system drops a signal that the first process of a PID namespace sends to itself when the
// default action would end it. Raising the signal again is therefore not enough, and the handler
// has to end the process with a status instead.
TEST_F(PlannedCalls, AsTheFirstProcessOfAPidNamespaceTheProcessEndsWithTheStatusOfItsSignal) {
  if (!test_support::pid_namespaces_work()) GTEST_SKIP() << "this process may not make a PID namespace";
  // The status a shell gives a process ended by the signal: 128 and its
  // number.
  for (const auto& [signal, want] : {std::pair{SIGINT, 130}, {SIGQUIT, 131}, {SIGTERM, 143}}) {
    write_file(dir_ / "out.txt", "old");
    forget();
    plan({});
    g_raise = Raise{Failure::write, signal};
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // This child waits for the first process of the new namespace and
      // ends as it ended; by a signal: 255.
      if (::unshare(CLONE_NEWPID) != 0) ::_exit(254);
      // unshare moves only later children into the new namespace, not the caller, so a second fork
      // is needed to get its first process.
      const pid_t first = ::fork();
      if (first < 0) ::_exit(254);
      if (first == 0) {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        remove_temporary_file_on_ending_signals();
        ::_exit(write_out("new content") == 0 ? 0 : 1);
      }
      int status = 0;
      if (::waitpid(first, &status, 0) != first) ::_exit(254);
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
    // A status of 1 would mean that the write failed and 0 that the signal was lost and the run
    // went on to its end.
    EXPECT_EQ(WEXITSTATUS(status), want) << "signal " << signal;
    EXPECT_EQ(read_file(dir_ / "out.txt"), "old") << "signal " << signal;
    EXPECT_EQ(left(), std::vector<std::string>{"out.txt"}) << "signal " << signal;
  }
}

}  // namespace
}  // namespace annotate::platform
