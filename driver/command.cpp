#include "driver/command.h"

#include <cerrno>
#include <new>

#include "driver/arguments.h"
#include "driver/pipeline.h"
#include "platform/console.h"
#include "platform/file.h"

namespace annotate {

int run_command(std::span<const char* const> arguments) {
  const auto closed = platform::hold_standard_streams();
  const auto request = read_arguments(arguments);
  if (request == Request::kRefused) {
    platform::report_problem(refusal_message());
    return kRefusedStatus;
  }
  try {
    auto console = platform::Console::to_stdout();
    if (closed.output) console.give_up(EBADF);
    if (request == Request::kUsage) {
      console.label(usage_text());
      console.flush();
      return 0;
    }
    return run_pipeline(console);
  } catch (const std::bad_alloc&) {
    platform::report_problem("out of memory; the run was stopped");
    return 1;
  }
}

}  // namespace annotate
