// A small file system of a test's own, mounted where the test can fill it,
// and filling it to its last block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace annotate::test_support {

// Mounted when it is made, unmounted and removed with everything in it when
// it goes. Mounting needs the superuser; where it cannot be mounted,
// mounted() is false and why_not() says why.
class SmallFileSystem {
 public:
  enum class Kind {
    ext4,   // in blocks of 1 KiB, none kept for the superuser, on a loop device over an image file
    tmpfs,  // in pages of memory
  };
  SmallFileSystem(Kind kind, std::uint64_t kib);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  // Where it is mounted.
  std::filesystem::path path() const { return dir_ / "mount"; }

 private:
  TempDir dir_;  // the image and the mount point
  bool mounted_ = false;
  std::string why_not_;
};

// Fills the file system of the directory `dir` with files made there until
// not a byte more can be written to a new file: not a block is free.
void fill_file_system(const std::filesystem::path& dir);

}  // namespace annotate::test_support
