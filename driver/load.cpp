#include "driver/load.h"

#include <algorithm>
#include <utility>

#include "core/strings.h"
#include "platform/console.h"
#include "platform/file.h"

namespace annotate {

InputFile read_input_file(const std::string& path) {
  InputFile input;
  platform::File file;
  input.opened = file.open_read(path);
  if (input.opened) {
    input.bytes.resize(kReadLimit + 1);
    const auto got = file.read(input.bytes.data(), input.bytes.size());
    input.read_ok = got.has_value();
    input.bytes.resize(got.value_or(0));
    file.close();
  }
  input.error = file.error();
  return input;
}

InputFile input_of_bytes(Text bytes) {
  InputFile input;
  input.opened = true;
  input.read_ok = true;
  input.bytes = std::move(bytes);
  return input;
}

LoadedText load_text(const InputFile& input) {
  LoadedText loaded;
  if (!input.opened || !input.read_ok) {
    loaded.unreadable = true;
    loaded.error = input.error;
    return loaded;
  }
  const auto begin = input.bytes.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(std::min(input.bytes.size(), kReadLimit));
  const auto zero = std::find(begin, end, Byte{0});
  loaded.str1.assign(begin, zero);
  if (zero != end) loaded.zero_at = static_cast<std::size_t>(zero - begin);
  loaded.cut = input.bytes.size() > kReadLimit;
  loaded.encoding = read_encoding(input.bytes, loaded.str1, loaded.cut && !loaded.zero_at);
  return loaded;
}

TextEncoding read_encoding(TextView read, TextView str1, bool cut_at_limit) {
  TextEncoding encoding;
  if (is_utf8(str1, cut_at_limit)) {
    // Every character from U+0080 up has one lead byte, from 0xC0 up. The
    // lead of a character that the cut split is not counted: a text whose
    // only such byte is the one the cut left (which may as well be the lead
    // of a GBK character) is not taken for UTF-8.
    const auto leads = std::count_if(str1.begin(), str1.end(), [](Byte b) { return b >= 0xC0; });
    const bool split = cut_at_limit && !is_utf8(str1, false);
    encoding.seems_utf8 = leads > (split ? 1 : 0);
  }
  // With the byte after the cut, a character the cut split is whole again;
  // only what lies inside the text is named.
  const TextView checked = cut_at_limit ? read.first(std::min(read.size(), str1.size() + 1)) : str1;
  const auto not_gbk = platform::first_byte_not_gbk(checked);
  if (not_gbk && *not_gbk < str1.size()) encoding.not_gbk_at = not_gbk;
  return encoding;
}

std::vector<std::string> load_problem_messages(const LoadedText& loaded, const std::string& path) {
  std::vector<std::string> messages;
  if (loaded.unreadable) {
    messages.push_back("cannot read the input file " + path + " (" + platform::reason(loaded.error) +
                       "); the run goes on with an empty text");
    return messages;
  }
  if (loaded.zero_at) {
    const std::size_t kept = *loaded.zero_at;
    messages.push_back("the input file " + path + " holds a zero byte at byte " + std::to_string(kept + 1) +
                       "; the text was cut there (" + std::to_string(kept) + (kept == 1 ? " byte" : " bytes") +
                       " kept)");
  }
  if (loaded.cut) {
    messages.push_back("the input file " + path +
                       " is longer than 1000 bytes; only its first 1000 bytes were read");
  }
  if (loaded.encoding.seems_utf8) {
    messages.push_back("the input file " + path +
                       " seems to be UTF-8, but the program reads GBK; convert it first, e.g. with iconv -f UTF-8 "
                       "-t GBK");
  } else if (loaded.encoding.not_gbk_at) {
    const std::size_t at = *loaded.encoding.not_gbk_at;
    constexpr char kHex[] = "0123456789ABCDEF";
    const Byte byte = loaded.str1[at];
    messages.push_back("the input file " + path + " is not all GBK: byte " + std::to_string(at + 1) + " (0x" +
                       kHex[byte >> 4] + kHex[byte & 0xF] +
                       ") begins no GBK character; the trace shows such bytes as U+FFFD");
  }
  return messages;
}

}  // namespace annotate
