// The console the run traces its steps on.
//
// The program works in GBK; a Linux terminal shows UTF-8. The console takes
// the program's GBK bytes and writes them as UTF-8, converting with the C
// library's iconv; a byte that is no GBK character (or a character cut at the
// end of a write) shows as U+FFFD and never stops the output. The program's
// own labels are UTF-8 already and pass unchanged. Output is buffered and
// handed on in whole characters, so no character is split across two writes.
//
// Standard output that cannot be written (a reader that went away, a full
// disk, a closed stream) is said once on standard error; the trace is then
// dropped and the run goes on.
//
// A console made by `in_memory` keeps what it would write, for tests.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate::platform {

class Console {
 public:
  static Console to_stdout();
  static Console in_memory();

  Console(Console&& other) noexcept;
  Console& operator=(Console&&) = delete;
  Console(const Console&) = delete;
  ~Console();

  // A label or message of the program (UTF-8), written as it stands.
  void label(std::string_view utf8);
  // Text of the run (GBK), converted to UTF-8.
  void text(TextView gbk);
  // A decimal number, as "%d" writes it.
  void number(long long value);

  // Hands what is buffered to standard output (a no-op in memory).
  void flush();
  // Stops writing to standard output, which failed with `error`: says so
  // once on standard error and drops the trace from here on.
  void give_up(int error);
  // What an in-memory console holds (empty for standard output).
  const std::string& captured() const { return captured_; }

 private:
  Console(int fd, bool keep);
  void append(std::string_view utf8);
  void convert(const char* from, std::size_t in_left, std::string& out);

  int fd_;
  bool keep_;
  bool lost_ = false;
  iconv_t from_gbk_;
  std::string pending_;
  std::string captured_;
  // What each byte from 0x80 up, and each such byte with the one after it,
  // stands for, as the converter said (0: not asked yet): 128 and 128 * 256
  // entries, taken zeroed from the allocator when a text first needs them.
  struct FreeTable {
    void operator()(std::uint32_t* table) const { std::free(table); }
  };
  std::unique_ptr<std::uint32_t[], FreeTable> singles_;
  std::unique_ptr<std::uint32_t[], FreeTable> pairs_;
};

// Which of the standard streams were closed when the program started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Holds every closed standard stream open on /dev/null, so that no file the
// run opens takes its number (and receives the trace or a message meant for
// the user); says which were closed.
ClosedStreams hold_standard_streams();

}  // namespace annotate::platform
