#include "driver/load.h"

#include <algorithm>
#include <utility>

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
  return loaded;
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
  return messages;
}

}  // namespace annotate
