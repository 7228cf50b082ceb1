#include "tests/support/files.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace annotate::test_support {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& parent) {
  std::string pattern = (parent / "annotate-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

namespace {

// The inode flags of the directory at `path`, with `change` applied, where
// they can be read and set; gives 0 or the error number.
template <class Change>
int change_directory_flags(const fs::path& path, Change change) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // The system reads and writes an int, where the sanitizers take the room
  // of a long: room for both.
  std::array<unsigned char, sizeof(long)> room{};
  int error = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, room.data()) != 0) {
    error = errno;
  } else {
    int flags = 0;
    std::memcpy(&flags, room.data(), sizeof flags);
    const int changed = change(flags);
    std::memcpy(room.data(), &changed, sizeof changed);
    if (changed != flags && ::ioctl(fd, FS_IOC_SETFLAGS, room.data()) != 0) error = errno;
  }
  ::close(fd);
  return error;
}

constexpr int kKeepingNames = FS_APPEND_FL | FS_IMMUTABLE_FL;

}  // namespace

TempDir::~TempDir() {
  // A test may leave directories it made read-only, unreadable, append-only
  // or immutable: open them up again first so that everything below can be
  // removed.
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  change_directory_flags(path_, [](int flags) { return flags & ~kKeepingNames; });
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
      change_directory_flags(it->path(), [](int flags) { return flags & ~kKeepingNames; });
    }
  }
  fs::remove_all(path_, ec);
}

// An absolute name replaces path_ entirely; pass relative ones.
fs::path TempDir::operator/(std::string_view name) const { return path_ / fs::path(name); }

std::optional<std::string> read_file(const fs::path& path) {
  std::error_code ec;
  // Symlinks are followed here. An empty file gives an empty string, not nullopt.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so late write errors show up in the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

Entry entry_of(const fs::directory_entry& entry) {
  const fs::file_status status = entry.symlink_status();
  Entry e{};
  e.type = status.type();
  e.mode = status.permissions();
  struct stat st {};
  if (::lstat(entry.path().c_str(), &st) == 0) {
    e.owner = st.st_uid;
    e.group = st.st_gid;
  }
  if (status.type() == fs::file_type::regular) {
    e.links = entry.hard_link_count();
    e.bytes = read_file(entry.path());
  }
  if (status.type() != fs::file_type::symlink) e.acl = acl_of(entry.path());
  return e;
}

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

}  // namespace

std::map<std::string, Entry> entries_of(const fs::path& dir) {
  std::map<std::string, Entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    entries.emplace(entry.path().filename().string(), entry_of(entry));
  }
  return entries;
}

std::string acl_value(const std::vector<AclEntry>& entries) {
  std::string value;
  const auto put = [&](unsigned number, int bytes) {
    for (int i = 0; i < bytes; ++i) value.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return value;
}

void set_acl(const fs::path& path, const std::string& value, bool default_acl) {
  if (::lsetxattr(path.c_str(), default_acl ? kDefaultAcl : kAccessAcl, value.data(), value.size(), 0) != 0) {
    throw std::system_error(errno, std::generic_category(), "setting the ACL of " + path.string());
  }
}

std::optional<std::string> acl_of(const fs::path& path) {
  std::string value(4096, '\0');
  const ssize_t n = ::lgetxattr(path.c_str(), kAccessAcl, value.data(), value.size());
  if (n < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(n));
  return value;
}

bool acls_work() {
  const TempDir dir;
  const fs::path probe = dir / "probe";
  write_file(probe, "");
  const std::string value = acl_value({{AclEntry::user_obj, 6},
                                       {AclEntry::user, 0, 4002},
                                       {AclEntry::group_obj, 4},
                                       {AclEntry::mask, 4},
                                       {AclEntry::other, 4}});
  return ::lsetxattr(probe.c_str(), kAccessAcl, value.data(), value.size(), 0) == 0 && acl_of(probe) == value;
}

bool may_read(const fs::path& dir, const std::string& name, unsigned uid, const std::vector<unsigned>& groups) {
  const std::string dir_name = dir.string();
  std::vector<gid_t> gids(groups.begin(), groups.end());
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    if (::chdir(dir_name.c_str()) != 0 || gids.empty() || ::setgroups(gids.size(), gids.data()) != 0 ||
        ::setgid(gids.front()) != 0 || ::setuid(uid) != 0) {
      ::_exit(2);
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::_exit(fd >= 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) throw std::runtime_error("cannot become user " + std::to_string(uid));
  return WEXITSTATUS(status) == 0;
}

void set_directory_flags(const fs::path& path, DirectoryFlags flags) {
  const int wanted = flags == DirectoryFlags::append_only ? FS_APPEND_FL
                     : flags == DirectoryFlags::immutable ? FS_IMMUTABLE_FL
                                                          : 0;
  if (const int error = change_directory_flags(path, [&](int had) { return (had & ~kKeepingNames) | wanted; })) {
    throw std::system_error(error, std::generic_category(), "setting the inode flags of " + path.string());
  }
}

bool directory_flags_work() {
  const TempDir dir;
  const fs::path probe = dir / "probe";
  fs::create_directory(probe);
  if (change_directory_flags(probe, [](int flags) { return flags | FS_APPEND_FL; }) != 0) return false;
  // An append-only directory keeps its names.
  const bool kept = ::rmdir(probe.c_str()) != 0;
  change_directory_flags(probe, [](int flags) { return flags & ~FS_APPEND_FL; });
  return kept;
}

void Descriptor::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Closing the descriptor leaves the bound socket's file on disk.
void make_socket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // Equality is rejected too, leaving room for the terminating NUL: a 108-byte sun_path takes 107
  // characters.
  if (name.size() >= sizeof address.sun_path) throw std::length_error("socket path too long: " + name);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
  const int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Saved because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (rc != 0) throw std::system_error(error, std::generic_category(), "bind " + name);
}

}  // namespace annotate::test_support
