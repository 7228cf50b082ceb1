#include "tests/support/small_file_system.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace annotate::test_support {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Runs the command `args` (its program looked for in PATH, then in the
// system's own directories, where an ordinary user's PATH may not reach),
// its standard output and error going to the file `output`. Gives whether it
// ended with status 0.
bool run_command(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> programs{args.front()};
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) programs.push_back(dir + args.front());
  const std::string output_name = output.string();
  const pid_t pid = ::fork();
  if (pid < 0) throw_errno("fork");
  if (pid == 0) {
    const int fd = ::open(output_name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0 || ::dup2(fd, STDOUT_FILENO) < 0 ||
        ::dup2(fd, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    for (const std::string& program : programs) ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw_errno("waitpid");
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The last line of what a command wrote into `output`, to say why it failed.
std::string last_line(const fs::path& output) {
  std::string text = read_file(output).value_or("");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t end = text.rfind('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

}  // namespace

SmallFileSystem::SmallFileSystem(Kind kind, std::uint64_t kib) {
  if (::geteuid() != 0) {
    why_not_ = "mounting a file system needs the superuser";
    return;
  }
  fs::create_directory(path());
  const fs::path output = dir_ / "output";
  const std::string size = std::to_string(kib) + "k";
  bool made = true;
  std::vector<std::string> mount{"mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", path().string()};
  if (kind == Kind::ext4) {
    const fs::path image = dir_ / "image";
    Descriptor file(::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0) throw_errno("open " + image.string());
    if (::ftruncate(file.get(), static_cast<off_t>(kib * 1024)) != 0) throw_errno("ftruncate " + image.string());
    file.reset();
    made = run_command({"mkfs.ext4", "-q", "-F", "-b", "1024", "-m", "0", image.string()}, output);
    mount = {"mount", "-o", "loop", image.string(), path().string()};
  }
  mounted_ = made && run_command(mount, output);
  if (!mounted_) why_not_ = "cannot mount a small file system: " + last_line(output);
}

SmallFileSystem::~SmallFileSystem() {
  if (!mounted_) return;
  // What is in it goes with it. A file system still busy (a process of the
  // test not yet ended) is tried again, then let go of once it is free; the
  // loop device goes with the last unmount.
  const std::string mount_point = path().string();
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::umount2(mount_point.c_str(), 0) == 0) return;
    if (errno != EBUSY) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::umount2(mount_point.c_str(), MNT_DETACH);
}

void fill_file_system(const fs::path& dir) {
  const std::string chunk(64 * 1024, 'f');
  for (int n = 0;; ++n) {
    const fs::path name = dir / ("filler-" + std::to_string(n));
    Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0 && (errno == ENOSPC || errno == EDQUOT)) return;  // no inode left
    if (file.get() < 0) throw_errno("open " + name.string());
    // Writes ever smaller, down to one byte, until the file takes not one
    // more: the end of its last block is filled too.
    std::uint64_t written = 0;
    for (std::size_t size = chunk.size(); size > 0;) {
      const ssize_t got = ::write(file.get(), chunk.data(), size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno != ENOSPC && errno != EDQUOT) throw_errno("write " + name.string());
      if (got > 0) {
        written += static_cast<std::uint64_t>(got);
      } else {
        size /= 2;
      }
    }
    // The file system settles what it set aside for writes not yet on the
    // disk.
    if (::fsync(file.get()) != 0 && errno != ENOSPC) throw_errno("fsync " + name.string());
    if (written == 0) return;
  }
}

}  // namespace annotate::test_support
