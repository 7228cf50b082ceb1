// Temporary directories and whole-file reads and writes for tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace annotate::test_support {

// A fresh, empty directory under the system's temporary directory. It is
// removed with everything in it when the object goes, read-only parts
// included.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file, or none when there is no regular file at `path` or it
// cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Creates or truncates the file and writes `bytes`; throws when it cannot.
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace annotate::test_support
