#include "driver/load.h"

#include <algorithm>
#include <string>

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

Reading reading_of(const InputFile& input) {
  Reading reading;
  reading.opened = input.opened;
  reading.read_ok = input.read_ok;
  reading.error = input.error;
  const auto begin = input.bytes.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(std::min(input.bytes.size(), kReadLimit));
  const auto zero = std::find(begin, end, Byte{0});
  reading.text.assign(begin, zero);
  if (zero != end) reading.zero_at = static_cast<std::size_t>(zero - begin);
  reading.cut = input.bytes.size() > kReadLimit;
  return reading;
}

namespace {

void report_reading(const Reading& reading, const std::string& path) {
  if (!reading.opened || !reading.read_ok) {
    platform::report_problem("cannot read the input file " + path + " (" + platform::reason(reading.error) +
                             "); the run goes on with an empty text");
    return;
  }
  if (reading.zero_at) {
    const std::size_t kept = *reading.zero_at;
    platform::report_problem("the input file " + path + " holds a zero byte at byte " + std::to_string(kept + 1) +
                             "; the text was cut there (" + std::to_string(kept) + (kept == 1 ? " byte" : " bytes") +
                             " kept)");
  }
  if (reading.cut) {
    platform::report_problem("the input file " + path + " is longer than 1000 bytes; only its first 1000 bytes were read");
  }
}

}  // namespace

void load_input(Run& run) {
  run.console.label("☆☆☆☆☆☆☆☆编程顺序：1.加载中文分词词性标注文件☆☆☆☆☆☆☆☆");
  const std::string path = platform::drive_path(kInputName);
  Reading used = reading_of(read_input_file(path));
  report_reading(used, path);
  if (!used.opened || !used.read_ok) run.failed = true;
  run.text = std::move(used.text);

  run.console.label("-----------分词文件（str1）--------------------------------");
  run.console.text(run.text);
  run.console.label("----------000---------");
}

}  // namespace annotate
