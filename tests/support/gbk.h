// GBK bytes for tests written in UTF-8 source.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace annotate::test_support {

// The GBK bytes of a UTF-8 text (converted with iconv); throws when a
// character has no GBK form.
std::string gbk(std::string_view utf8);

// The same in another encoding, as iconv names it ("UTF-16LE"), with no byte
// order mark; throws when there is no such converter or a character has no
// form there.
std::string in_encoding(std::string_view utf8, const char* encoding);

// Where the C library's converter, converting `gbk` from GBK in one run,
// first stops (a byte that starts no character, or a character cut by the
// end of the text); none when it converts all of it. Throws when there is no
// converter.
std::optional<std::size_t> first_stop_as_gbk(std::string_view gbk);

}  // namespace annotate::test_support
