#include "driver/command.h"

#include <cerrno>
#include <new>

#include "driver/arguments.h"
#include "driver/pipeline.h"
#include "platform/console.h"
#include "platform/file.h"

namespace annotate {
namespace {

// Writes the usage text to standard output (closed when the program started,
// when `closed`); gives the exit status: 0, or 1 when the text could not be
// written, which is said.
int write_usage(bool closed) {
  const int error = closed ? EBADF : platform::write_standard_output(usage_text());
  if (error == 0) return 0;
  platform::report_problem("the usage text could not be written to standard output (" + platform::reason(error) +
                           ")");
  return 1;
}

}  // namespace

int run_command(std::span<const char* const> arguments) {
  // Holding the streams allocates nothing; everything after it that may is
  // inside the out-of-memory handling: the usage text and the refusal as
  // much as the run.
  const auto closed = platform::hold_standard_streams();
  try {
    const auto request = read_arguments(arguments);
    if (request == Request::kRefused) {
      platform::report_problem(refusal_message());
      return kRefusedStatus;
    }
    if (request == Request::kUsage) return write_usage(closed.output);
    auto console = platform::Console::to_stdout();
    if (closed.output) console.give_up(EBADF);
    return run_pipeline(console);
  } catch (const std::bad_alloc&) {
    platform::report_problem("out of memory; the run was stopped");
    return 1;
  }
}

}  // namespace annotate
