// GBK bytes for tests written in UTF-8 source.
#pragma once

#include <string>
#include <string_view>

namespace annotate::test_support {

// The GBK bytes of a UTF-8 text (converted with iconv); throws when a
// character has no GBK form.
std::string gbk(std::string_view utf8);

}  // namespace annotate::test_support
