// The usage text of `annotate --help`, written out by hand, line by line.
#pragma once

#include <string_view>

namespace annotate::test_support {

inline constexpr std::string_view kUsageText =
    "Usage: annotate\n"
    "Annotates the grammar of a Chinese text. Reads ./分词文件d.txt in the working\n"
    "directory (GBK word/tag tokens, three blanks between tokens, the whole text on\n"
    "one line; its first 1000 bytes) and writes there, each file whole or not at all:\n"
    "  ./标注d.txt      the text merged with the syntax templates found for it\n"
    "  ./标注参数d.txt  the token count field of every sentence, each followed by \",\"\n"
    "  ./应答信号d.txt  the response signal \"1\"\n"
    "Every step is traced on standard output. The program takes no arguments.\n"
    "\n"
    "Exit status: 0 when every file was written; 1 when the input could not be read\n"
    "or an output file could not be written; 2 when an argument other than a lone -h\n"
    "or --help was given.\n"
    "The README says more.\n";

}  // namespace annotate::test_support
