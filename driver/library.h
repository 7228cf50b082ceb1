// The grammar library: sentence patterns by query key.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace annotate {

using GrammarLibrary = std::map<std::string, std::string, std::less<>>;

// Fills the library from its rows (a repeated key keeps its last row's
// template) and prints the step's label.
GrammarLibrary fill_grammar_library(platform::Console& console);

// The template stored under exactly `key`, or nullptr.
const std::string* look_up(const GrammarLibrary& library, std::string_view key);

}  // namespace annotate
