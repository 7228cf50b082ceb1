/*
 * Gives tests a scratch directory that lasts as long as its TempDir object, and helpers that fill
 * it and inspect it. Failed setup throws, whereas read_file answers nullopt and TempDir's cleanup
 * ignores errors. A directory snapshot covers one level and describes symlinks themselves, not
 * their targets.
 */
#include "tests/support/files.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace annotate::test_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "annotate-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern must be writable and holds the real name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // A test may leave directories it made read-only or unreadable: open them
  // up again first so that everything below can be removed.
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // fs::permissions follows symlinks, so without the second test a link could change a directory
    // outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      // increment descends only after this body has run, so the directory is already readable when
      // it is opened.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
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
  Entry e{status.type(), status.permissions(), 1, std::nullopt};
  struct stat st {};
  if (::lstat(entry.path().c_str(), &st) == 0) {
    e.owner = st.st_uid;
    e.group = st.st_gid;
  }
  if (status.type() == fs::file_type::regular) {
    e.links = entry.hard_link_count();
    // Stays nullopt when the file can't be read, just as for non-regular entries.
    e.bytes = read_file(entry.path());
  }
  return e;
}

}  // namespace

std::map<std::string, Entry> entries_of(const fs::path& dir) {
  std::map<std::string, Entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    entries.emplace(entry.path().filename().string(), entry_of(entry));
  }
  return entries;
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
