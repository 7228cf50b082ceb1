// Every finder pair of every table, for checks that run over all of them
// (the engine's properties, the fuzz target).
#pragma once

#include <span>

#include "core/scan.h"

namespace annotate {

std::span<const scan::FinderEntry> all_finders();

}  // namespace annotate
