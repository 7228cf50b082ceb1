// Files of the drive the program works on.
//
// The program knows its files by fixed names on one drive; on this system the
// drive is the working directory and the names are UTF-8 file names. File
// contents are bytes, untouched (GBK text).
//
// An output file is written whole or not at all: its bytes go to a new
// temporary file beside it, which takes the file's name once it is written
// and closed. A reader of the name sees the earlier file or the new one,
// never a part; a link at the name is replaced, never written through. The
// temporary file never lets in a user the earlier file kept out, by its
// permission bits, its group, its access ACL or its owner, and a run ended
// by any signal that ends a process removes it before it ends.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate::platform {

// The path of a file of the drive: the name in the working directory.
std::string drive_path(std::string_view name);

// The calls to the system through which files are opened, written, closed,
// renamed, given their owner and group and their access ACL (an extended
// attribute), and through which temporary names take their random part; a
// temporary file is removed, a directory's attributes and inode flags are
// read, and room is reserved for a file and its end cut. The program uses
// the system's own; a test may put in calls that fail, to see every failure
// handled.
struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*chown)(int fd, uid_t owner, gid_t group);
  // lgetxattr, fsetxattr and fremovexattr.
  ssize_t (*get_attribute)(const char* path, const char* name, void* value, std::size_t size);
  int (*set_attribute)(int fd, const char* name, const void* value, std::size_t size, int flags);
  int (*remove_attribute)(int fd, const char* name);
  // getrandom.
  ssize_t (*random)(void* buffer, std::size_t size, unsigned flags);
  // unlink; the handler of the ending signals removes a temporary file
  // through it too, so it must be safe to call in a signal handler.
  int (*unlink)(const char* path);
  // The attributes of the directory at `path` (statx: STATX_ATTR_APPEND,
  // STATX_ATTR_IMMUTABLE, ...) into `attributes`, and those its file system
  // reports into `reported` (stx_attributes_mask); 0, or -1 and errno. It
  // needs no permission to read the directory, only to reach it.
  int (*directory_attributes)(const char* path, std::uint64_t* attributes, std::uint64_t* reported);
  // The inode flags (FS_IOC_GETFLAGS: FS_APPEND_FL, FS_IMMUTABLE_FL, ...)
  // of the directory at `path`, into `flags`; 0, or -1 and errno. It opens
  // the directory for reading.
  int (*directory_flags)(const char* path, int* flags);
  // fallocate and ftruncate.
  int (*reserve)(int fd, int mode, off_t offset, off_t length);
  int (*truncate)(int fd, off_t length);
};

// The system's own calls.
const FileCalls& system_file_calls();

// The error number of this program's own for a name that holds something
// other than a regular file, a directory or a link (a FIFO, a socket, a
// device), which is never written.
inline constexpr int kNotRegularFile = -1;
// The error number of this program's own for a file that is to be rewritten
// in place where another file stands at its name when it is opened than
// when the name was looked at; that other file is left as it is.
inline constexpr int kReplacedMeanwhile = -2;

// Which file a name held when it was looked at: its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// One file object, open for reading or for writing at a time. Every call
// says whether it worked; a failed opening leaves the object closed. Why the
// file did not work is kept as the system's error number.
class File {
 public:
  File() : File(system_file_calls()) {}
  explicit File(const FileCalls& calls) : calls_(&calls) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens an existing file for reading.
  bool open_read(const std::string& path);
  // Creates a new file for writing, with the permissions `mode` leaves under
  // the process's umask; fails when anything stands at `path` (a link
  // included, which is not followed).
  bool create_new(const std::string& path, mode_t mode = 0644);
  // Opens an existing regular file of one link for writing, its bytes left
  // as they are until they are written over; no link is followed and
  // nothing blocks: a name that holds anything else fails (kNotRegularFile,
  // or EMLINK for a file of more links). Where `looked_at` says a file, the
  // file opened must be that one: any other file at the name fails
  // (kReplacedMeanwhile) and is closed as it was.
  bool open_in_place(const std::string& path, const FileIdentity* looked_at = nullptr);
  // Reserves the room of the file's first `size` bytes on its file system,
  // its size and bytes unchanged, so that writing them cannot find the disk
  // full. True where the room is had, or where the file system reserves no
  // room (then the writes take their chance, as without it); false when it
  // cannot be had (ENOSPC, EDQUOT, ...), and whatever room the attempt took
  // beyond the file's end is given back.
  bool reserve(std::size_t size);
  // Cuts the file to its first `size` bytes.
  bool cut(std::size_t size);
  // Gives the open file the owner `owner` and the group `group` in one call
  // (the owner -1: the owner stays); false when the user may not (which is
  // no failure of the file: error() does not change).
  bool set_owner(uid_t owner, gid_t group);
  // Gives the open file the extended attribute `name` with `value`, or
  // takes it away (an attribute it does not have is no failure); false when
  // it cannot (no failure of the file either).
  bool set_attribute(const char* name, TextView value);
  bool remove_attribute(const char* name);
  // Gives the open file the permission bits of `mode` (no set-id or sticky
  // bit).
  bool set_mode(mode_t mode);

  // Reads up to `max` bytes into `buffer`, fewer only at the end of the file;
  // nothing when the file is not open for reading or a read fails.
  std::optional<std::size_t> read(Byte* buffer, std::size_t max);
  // Writes all of `data`; false when any byte could not be written.
  bool write(TextView data);
  // Closes the file; false when the close reports a failure (for a written
  // file: data that may not have reached it).
  bool close();

  bool is_open() const { return fd_ >= 0; }
  // The error number of the first call that failed since the last opening
  // (that opening included); 0 when none failed.
  int error() const { return error_; }

 private:
  bool open_with(const std::string& path, int flags, mode_t mode = 0644);
  // Gives back the room beyond the file's end that a reservation took,
  // where its blocks grew beyond `blocks`; its size and bytes stay.
  void give_back_room(blkcnt_t blocks, off_t size);
  // Keeps the file open when it is a regular file of one link, and the file
  // `looked_at` says where it says one; else closes it.
  bool check_single_regular(const FileIdentity* looked_at);
  bool fail(int error);
  const FileCalls* calls_;
  int fd_ = -1;
  int error_ = 0;
};

// What writing a whole file gave.
struct WriteResult {
  int error = 0;              // 0 when the file was written, otherwise why not
  bool no_temporary = false;  // `error` says why no temporary file could be made beside it
  // A temporary file that could not be removed and stands beside the file
  // still: its name (empty when none was left) and why it could not be.
  std::string left_temporary = {};
  int left_temporary_error = 0;
};

// Writes `content` as the whole of the file at `path`, whatever stood there:
// nothing, a regular file (whose access the new file takes: its permission
// bits, its group, its access ACL and, where the user may give it, its
// owner), or a link (which is replaced, its target untouched). The bytes go
// to a temporary file made beside `path`, created with no permission the
// earlier file lacks and given the earlier file's access before a byte is
// written, then renamed over `path` once written and closed; on any failure
// the temporary file is removed and the earlier file stays as it was. Where
// the group cannot be given, the group's and others' permissions both
// become what both had, and in an ACL the group's no more than what every
// named group had, so that no member of the user's own group gets what its
// named group's entry denied; where the ACL cannot be carried over, the
// group and others get none.
// A directory, a FIFO, a socket or a device at `path` is
// not written (EISDIR, kNotRegularFile), nor a regular file the user may not
// write (EACCES). An earlier regular file of one link that the user may
// write is rewritten in place where no temporary file can be made because
// the directory may not be written, where the rename over it is sure to be
// refused (another user's file in a sticky directory that is not this
// user's, for a user other than the superuser; any name of an append-only
// or immutable directory: then no temporary file is made at all, and what
// is not such a file is refused, EPERM), and where the rename is refused all
// the same (EPERM). A rewrite in place never begins a file over the size the
// process may write (EFBIG), nor one whose room cannot be reserved (ENOSPC,
// ...): the file stays as it was. Else it is written over from its start and
// cut after its last byte, the ending signals held from before its first
// change to its cut; only the file that was looked at is rewritten: where
// another has been put at the name meanwhile, it is left as it is
// (kReplacedMeanwhile). A temporary file that cannot be removed is named in
// the result.
WriteResult write_whole_file(const std::string& path, TextView content,
                             const FileCalls& calls = system_file_calls());

// From here on, every signal whose default action ends the process (but
// SIGKILL, which no process can catch, and SIGPIPE and SIGXFSZ, which the
// program ignores) removes the temporary file being written (if any) and
// then ends the process by that same signal, as it would have ended it,
// with a core where its default action dumps one. A temporary file it
// cannot remove is named on standard error with why, as
// left_temporary_message says it (an error number it has no words for:
// "error N"). A signal that is ignored stays ignored.
void remove_temporary_file_on_ending_signals();

// The system's words for an error number ("No such file or directory",
// "Permission denied", "Is a directory", "No space left on device", ...),
// "not a regular file" for kNotRegularFile, and "the file at the name was
// replaced before it could be written" for kReplacedMeanwhile.
std::string reason(int error);

// What is said of the temporary file `name` that could not be removed, for
// the reason `error`: "the temporary file NAME could not be removed
// (REASON)".
std::string left_temporary_message(const std::string& name, int error);

// Says on standard error, in plain words, what went wrong that the user must
// know; the console trace on standard output is not touched.
void report_problem(std::string_view message);

}  // namespace annotate::platform
