// Temporary directories and whole-file reads and writes for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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

// One entry of a directory as it stands there: a link is a link, not what it
// leads to.
struct Entry {
  std::filesystem::file_type type;
  std::filesystem::perms mode;
  std::uintmax_t links = 1;          // names of a regular file
  std::optional<std::string> bytes;  // a regular file's bytes, when it can be read
  unsigned owner = 0;                // user and group ids
  unsigned group = 0;
};

// Everything in the directory `dir` (not below it), by name. Nothing is
// opened but regular files, so a FIFO is never waited on.
std::map<std::string, Entry> entries_of(const std::filesystem::path& dir);

// A socket bound to `path` and closed again; throws when it cannot be made.
void make_socket(const std::filesystem::path& path);

}  // namespace annotate::test_support
