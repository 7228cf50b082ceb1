#include "driver/load.h"

#include <algorithm>
#include <array>

#include "platform/file.h"

namespace annotate {

Reading read_input(const std::string& path, OpenMode mode) {
  Reading reading;
  platform::File file;
  reading.opened = mode == OpenMode::plain ? file.open_read(path) : file.open_read_deny_write(path);
  if (!reading.opened) return reading;
  std::array<Byte, kReadLimit> buffer{};
  const auto got = file.read(buffer.data(), buffer.size());
  reading.read_ok = got.has_value();
  if (got) {
    const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(*got);
    reading.text.assign(buffer.begin(), std::find(buffer.begin(), end, Byte{0}));
    Byte more = 0;
    reading.cut = *got == kReadLimit && file.read(&more, 1).value_or(0) == 1;
  }
  file.close();
  return reading;
}

void load_input(Run& run) {
  run.console.label("☆☆☆☆☆☆☆☆编程顺序：1.加载中文分词词性标注文件☆☆☆☆☆☆☆☆");
  const std::string path = platform::drive_path(kInputName);
  Reading used = read_input(path, OpenMode::plain);
  Reading second = read_input(path, OpenMode::deny_write);
  if (second.opened) used = std::move(second);

  if (!used.opened || !used.read_ok) {
    platform::report_problem("cannot read the input file " + path + "; the run goes on with an empty text");
    run.failed = true;
  } else if (used.cut) {
    platform::report_problem("the input file " + path + " is longer than 1000 bytes; only its first 1000 bytes were read");
  }
  run.text = std::move(used.text);

  run.console.label("-----------分词文件（str1）--------------------------------");
  run.console.text(run.text);
  run.console.label("----------000---------");
}

}  // namespace annotate
