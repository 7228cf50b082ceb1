// How the console's GBK table, made from the C library's converter when the
// program is built (platform/gen/gbk_table_gen.cpp), writes down what a byte
// from 0x80 up, or such a byte and the one after it, shows as.
#pragma once

#include <cstdint>

namespace annotate::platform::gbk {

// An entry of the table: the code point of the one character the byte, or
// the pair, shows as, or one of these. Every byte and pair the console reads
// has one: the build refuses a converter that says of one what no entry
// holds, so that a run never needs the converter.
constexpr std::uint16_t kEntryNotUnderstood = 0x0000;  // no character: U+FFFD for one byte
constexpr std::uint16_t kEntryLead = 0xFFFF;           // a byte that begins a pair

}  // namespace annotate::platform::gbk
