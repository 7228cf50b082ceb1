// The command the program runs: what main does once the signals are set.
#pragma once

#include <span>

namespace annotate {

// Holds the closed standard streams open, reads the arguments after the
// program's name and does what they ask: the run, the usage text, or the
// refusal. Memory that runs out in any of them stops the command with one
// line on standard error and status 1. Gives the exit status.
int run_command(std::span<const char* const> arguments);

}  // namespace annotate
