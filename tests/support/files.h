// Temporary directories and whole-file reads and writes for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace annotate::test_support {

// A fresh, empty directory under the system's temporary directory, or
// under `parent`. It is removed with everything in it when the object goes,
// read-only, append-only and immutable parts included.
class TempDir {
 public:
  TempDir();
  explicit TempDir(const std::filesystem::path& parent);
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
  std::optional<std::string> acl;    // its access ACL (acl_of), when it has one
};

// Everything in the directory `dir` (not below it), by name. Nothing is
// opened but regular files, so a FIFO is never waited on.
std::map<std::string, Entry> entries_of(const std::filesystem::path& dir);

// One entry of a POSIX ACL: whom it is for, what they may do (4 read,
// 2 write, 1 execute) and, for a named user or group, its id.
struct AclEntry {
  enum Tag : unsigned { user_obj = 0x01, user = 0x02, group_obj = 0x04, group = 0x08, mask = 0x10, other = 0x20 };
  Tag tag;
  unsigned permissions;
  unsigned id = 0xFFFFFFFF;  // the owner's, the group's, the mask's and others' entries name no one
};

// The extended attribute of an ACL of these entries, as the system keeps it
// ("system.posix_acl_access"): version 2, then 8 bytes an entry (tag,
// permissions, id; little-endian). The entries are given in the system's
// order: the owner, named users, the group, named groups, the mask, others.
std::string acl_value(const std::vector<AclEntry>& entries);

// Gives the file or directory at `path` the ACL `value` (acl_value) as its
// access ACL or, with `default_acl`, as the default ACL a directory hands
// its new files; throws when it cannot.
void set_acl(const std::filesystem::path& path, const std::string& value, bool default_acl = false);

// The access ACL of `path` (not following a link), or none when it has no
// ACL beyond its permission bits.
std::optional<std::string> acl_of(const std::filesystem::path& path);

// Whether this system keeps ACLs of files in the system's temporary
// directory (set_acl works there).
bool acls_work();

// Whether the user `uid`, a member of the groups `groups` (the first its
// primary group), may open the file `name` in the directory `dir` for
// reading. The directory is reached as this process's own user, so that
// only the file's own access and the search permission of `dir` decide;
// needs the superuser for another user.
bool may_read(const std::filesystem::path& dir, const std::string& name, unsigned uid,
              const std::vector<unsigned>& groups);

// The inode flags of a directory that keep its names (`chattr +a`, `+i`).
enum class DirectoryFlags {
  none,
  append_only,  // names may be made, not taken away
  immutable,    // names may be neither made nor taken away
};

// Gives the directory at `path` the flags `flags`, the other of the two
// taken away; throws when it cannot (it needs the superuser).
void set_directory_flags(const std::filesystem::path& path, DirectoryFlags flags);

// Whether this process may set them on a directory in the system's
// temporary directory.
bool directory_flags_work();

// A descriptor closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset();

 private:
  int fd_ = -1;
};

// A socket bound to `path` and closed again; throws when it cannot be made.
void make_socket(const std::filesystem::path& path);

}  // namespace annotate::test_support
