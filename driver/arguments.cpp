#include "driver/arguments.h"

#include <string_view>

#include "driver/load.h"
#include "driver/output_files.h"
#include "platform/file.h"

namespace annotate {

Request read_arguments(std::span<const char* const> arguments) {
  if (arguments.empty()) return Request::kRun;
  // Refusing two or more here leaves exactly one argument to index below, so "-h --help" is
  // refused too.
  if (arguments.size() > 1) return Request::kRefused;
  const std::string_view only = arguments[0];
  // The match is exact: "-H", "-help" and an empty argument are all refused.
  return only == "-h" || only == "--help" ? Request::kUsage : Request::kRefused;
}

std::string usage_text() {
  const auto path = [](std::string_view name) { return platform::drive_path(name); };
  return "Usage: annotate\n"
         "Annotates the grammar of a Chinese text. Reads " + path(kInputName) +
         " in the working\n"
         "directory (GBK word/tag tokens, three blanks between tokens, the whole text on\n"
         "one line; its first 1000 bytes) and writes there, each file whole or not at all:\n"
         "  " + path(kAnnotatedName) + "      the text merged with the syntax templates found for it\n"
         "  " + path(kParametersName) + "  the token count field of every sentence, each followed by \",\"\n"
         "  " + path(kResponseName) + "  the response signal \"1\"\n"
         "Every step is traced on standard output. The program takes no arguments.\n"
         "\n"
         "Exit status: 0 when every file was written; 1 when the input could not be read\n"
         "or an output file could not be written; 2 when an argument other than a lone -h\n"
         "or --help was given.\n"
         "The README says more.\n";
}

// Unlike the usage text, this has no newline at its end.
std::string refusal_message() {
  return "the program takes no arguments; it reads " + platform::drive_path(kInputName) +
         " in the working directory (annotate --help says more)";
}

}  // namespace annotate
