// The command the program runs: what main does once the signals are set.
#pragma once

#include <span>

namespace annotate {

// Holds the closed standard streams open, reads the arguments after the
// program's name and does what they ask: the run, the usage text, or the
// refusal. Memory that runs out stops the run with one line on standard
// error. Gives the exit status.
int run_command(std::span<const char* const> arguments);

}  // namespace annotate
