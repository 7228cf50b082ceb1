// Small pieces of the console trace that several steps print.
#pragma once

#include <span>
#include <string_view>

#include "platform/console.h"

namespace annotate {

// Every value followed by `separator`, as "%d," prints a list with ",".
inline void print_values(platform::Console& console, std::span<const int> values, std::string_view separator) {
  for (int v : values) {
    console.number(v);
    console.label(separator);
  }
}

}  // namespace annotate
