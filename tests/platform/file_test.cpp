#include "platform/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace annotate::platform {
namespace {

namespace fs = std::filesystem;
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

TEST_F(FileTest, OpeningForWritingCreatesOrTruncates) {
  File file;
  ASSERT_TRUE(file.open_write(path("new.txt")));
  EXPECT_TRUE(file.write(as_bytes("one ")));
  EXPECT_TRUE(file.write(as_bytes("two")));
  EXPECT_TRUE(file.write(TextView{})) << "writing nothing is no failure";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "new.txt"), "one two");

  write_file(dir_ / "old.txt", "a longer content");
  ASSERT_TRUE(file.open_write(path("old.txt")));
  EXPECT_TRUE(file.write(as_bytes("1")));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "1");

  ASSERT_TRUE(file.open_write(path("old.txt")));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "old.txt"), "") << "opened and closed: empty";
}

TEST_F(FileTest, EachCallReportsAFailure) {
  write_file(dir_ / "in.txt", "abc");
  fs::create_directory(dir_ / "sub");
  File file;

  // Whatever the user's rights: a directory or a path through a file cannot
  // be opened for writing.
  EXPECT_FALSE(file.open_write(path("sub")));
  EXPECT_FALSE(file.open_write(path("in.txt/x")));
  EXPECT_FALSE(file.open_write(path("none/x")));
  EXPECT_FALSE(file.is_open());

  ASSERT_TRUE(file.open_read(path("in.txt")));
  EXPECT_FALSE(file.write(as_bytes("x"))) << "a file opened for reading is not written";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(read_file(dir_ / "in.txt"), "abc");

  ASSERT_TRUE(file.open_write(path("out.txt")));
  EXPECT_EQ(read_some(file, 4), std::nullopt) << "a file opened for writing is not read";
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.close()) << "a second close";
  EXPECT_FALSE(file.write(as_bytes("x"))) << "a write after the close";

  // A directory opens for reading on this system; reading it fails.
  ASSERT_TRUE(file.open_read(path("sub")));
  EXPECT_EQ(read_some(file, 4), std::nullopt);
  EXPECT_TRUE(file.close());
}

TEST_F(FileTest, AWriteThatFindsNoRoomFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  File file;
  ASSERT_TRUE(file.open_write("/dev/full"));
  EXPECT_EQ(file.error(), 0);
  EXPECT_FALSE(file.write(as_bytes("1")));
  EXPECT_EQ(file.error(), ENOSPC);
  file.close();
  EXPECT_EQ(file.error(), ENOSPC) << "the first failure is kept";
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

  EXPECT_FALSE(file.open_write(path("sub")));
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
}

TEST_F(FileTest, NoFileIsCreatedInAReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into a read-only directory";
  fs::create_directory(dir_ / "ro");
  write_file(dir_ / "ro" / "kept.txt", "kept");
  fs::permissions(dir_ / "ro" / "kept.txt", fs::perms::owner_read);
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  File file;
  EXPECT_FALSE(file.open_write(path("ro/new.txt")));
  EXPECT_FALSE(file.open_write(path("ro/kept.txt")));
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(fs::exists(dir_ / "ro" / "new.txt"));
  EXPECT_EQ(read_file(dir_ / "ro" / "kept.txt"), "kept");
}

}  // namespace
}  // namespace annotate::platform
