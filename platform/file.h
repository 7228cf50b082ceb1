// Files of the drive the program works on.
//
// The program knows its files by fixed names on one drive; on this system the
// drive is the working directory and the names are UTF-8 file names. File
// contents are bytes, untouched (GBK text).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate::platform {

// The path of a file of the drive: the name in the working directory.
std::string drive_path(std::string_view name);

// One file object, opened for reading or for writing at a time. Every call
// says whether it worked; a failed opening leaves the object closed. Why the
// file did not work is kept as the system's error number.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens an existing file for reading.
  bool open_read(const std::string& path);
  // Creates the file, or empties an existing one, for writing.
  bool open_write(const std::string& path);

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
  bool open_with(const std::string& path, int flags);
  bool fail(int error);
  int fd_ = -1;
  int error_ = 0;
};

// The system's words for an error number ("No such file or directory",
// "Permission denied", "Is a directory", "No space left on device", ...).
std::string reason(int error);

// Says on standard error, in plain words, what went wrong that the user must
// know; the console trace on standard output is not touched.
void report_problem(std::string_view message);

}  // namespace annotate::platform
