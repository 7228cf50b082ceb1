#include "driver/output_files.h"

#include <string>
#include <string_view>

#include "platform/file.h"

namespace annotate {
namespace {

struct OutputFile {
  std::string_view name;
  std::string_view failure;  // what the console says when it cannot be written
};

constexpr OutputFile kAnnotatedFile{kAnnotatedName, "创建文件失败d！"};
constexpr OutputFile kParametersFile{kParametersName, "创建文件失败d！"};
constexpr OutputFile kResponseFile{kResponseName, "创建文件失败！"};

void say_not_written(const std::string& path, const platform::WriteResult& written) {
  const std::string why = " (" + platform::reason(written.error) + ")";
  platform::report_problem("cannot write the output file " + path +
                           (written.no_temporary ? ": no temporary file could be made beside it" + why : why));
}

// A temporary file the write left beside the file, which the user must
// remove.
void say_left_temporary(const platform::WriteResult& written) {
  platform::report_problem(platform::left_temporary_message(written.left_temporary, written.left_temporary_error));
}

bool write_file(const OutputFile& file, TextView content, platform::Console& console) {
  const std::string path = platform::drive_path(file.name);
  const platform::WriteResult written = platform::write_whole_file(path, content);
  if (written.error != 0) {
    console.label(file.failure);
    say_not_written(path, written);
  }
  if (!written.left_temporary.empty()) say_left_temporary(written);
  return written.error == 0;
}

}  // namespace

bool write_output_files(const OutputFiles& files, platform::Console& console) {
  bool all = write_file(kAnnotatedFile, files.annotated, console);
  // The call stands left of && so that it runs even when `all` is already false.
  all = write_file(kParametersFile, as_bytes(files.str_003), console) && all;
  all = write_file(kResponseFile, as_bytes(files.response), console) && all;
  return all;
}

}  // namespace annotate
