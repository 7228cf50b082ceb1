// The command line: the program takes no arguments. "-h" or "--help" alone
// asks for a short usage text; anything else is refused before a file is
// read or written.
#pragma once

#include <span>
#include <string>

namespace annotate {

enum class Request {
  kRun,      // no arguments: the run
  kUsage,    // "-h" or "--help" alone: the usage text on standard output
  kRefused,  // anything else: one line on standard error
};

// What the arguments after the program's name ask for.
Request read_arguments(std::span<const char* const> arguments);

// The exit status of a command line that is refused.
inline constexpr int kRefusedStatus = 2;

// The usage text (UTF-8, ending its last line): the files read and written,
// the exit statuses, and that the README says more.
std::string usage_text();

// What standard error says of a command line that is refused: that the
// program takes no arguments and which file it reads.
std::string refusal_message();

}  // namespace annotate
