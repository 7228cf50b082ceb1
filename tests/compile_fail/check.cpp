// Compiled once per malformed table under tests/compile_fail: the build of
// each must fail. ANNOTATE_FINDER_TABLE names the table.
#include "core/finder_rows.h"

namespace annotate {
#include "core/finder_declare.inc"
#include "core/finder_define.inc"
}  // namespace annotate
