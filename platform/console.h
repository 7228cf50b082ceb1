// The console the run traces its steps on.
//
// The program works in GBK; a Linux terminal shows UTF-8. The console takes
// the program's GBK bytes and writes them as UTF-8, as the C library's iconv
// converts them: from a table of what the converter says of every byte and
// pair, made from it when the program is built. The table answers for every
// byte (the build stops where the converter says something it cannot hold),
// so a run needs no converter: a static program would have to load one from
// the system's gconv modules. A byte that is no GBK character (or a character
// cut at the end of a write) shows as U+FFFD and never stops the output. The
// program's own labels are UTF-8 already and pass unchanged. Output is held
// in a buffer of the console's own and handed on in whole characters, so no
// character is split across two writes.
//
// Standard output that cannot be written (a reader that went away, a full
// disk, a closed stream) is said once on standard error; the trace is then
// dropped and the run goes on.
//
// A console made by `in_memory` keeps what it would write, for tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace annotate::platform {

class Console {
 public:
  static Console to_stdout();
  static Console in_memory();

  // A console stays where it was made (what it holds is part of it).
  Console(Console&&) = delete;
  Console& operator=(Console&&) = delete;
  ~Console();

  // A label or message of the program (UTF-8), written as it stands.
  void label(std::string_view utf8) {
    if (utf8.size() > kRoom - held_) return append_apart(utf8);
    std::copy(utf8.begin(), utf8.end(), buffer_ + held_);
    held_ += utf8.size();
    if (held_ >= hand_on_at_) flush();
  }
  // Text of the run (GBK), converted to UTF-8.
  void text(TextView gbk);
  // A decimal number, as "%d" writes it.
  void number(long long value);

  // Hands what is held on: to standard output, or to what is captured.
  void flush();
  // Stops writing to standard output, which failed with `error`: says so
  // once on standard error and drops the trace from here on.
  void give_up(int error);
  // What an in-memory console holds (empty for standard output).
  const std::string& captured() const { return captured_; }

 private:
  Console(int fd, bool keep);
  // Standard output is handed on once this much is held.
  static constexpr std::size_t kFlushAt = 4096;
  // What is held before it is handed on: labels, numbers and texts are
  // stored straight into it. A text is shown in it when there is room for
  // the longest UTF-8 it could show as, else on its own.
  static constexpr std::size_t kRoom = 16384;

  // A label longer than the room left: what is held is handed on, then it.
  void append_apart(std::string_view utf8);
  // Hands `utf8` on (dropped once standard output was given up).
  void pass_on(std::string_view utf8);

  int fd_;
  bool keep_;
  bool lost_ = false;
  std::size_t held_ = 0;    // how many bytes of buffer_ wait
  std::size_t hand_on_at_;  // kFlushAt on standard output; in memory every byte is captured at once
  std::string captured_;
  char buffer_[kRoom];
};

// Writes all of `bytes` to standard output, as the console hands on what it
// holds: goes on after a signal, waits while a stream that does not block
// has no room, and writes the rest after a write that took only part. Gives
// 0 when every byte was written, otherwise why not (the system's error
// number; ENOSPC for a write that took no byte).
int write_standard_output(std::string_view bytes);

// The offset of the first byte of `gbk` that the console shows as U+FFFD: a
// byte that begins no GBK character, or a lead byte that the end of the text
// cuts. It is the console's own reading, so what this names is what the
// trace shows. None when every byte is part of a character.
std::optional<std::size_t> first_byte_not_gbk(TextView gbk);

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
