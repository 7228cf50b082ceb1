// annotate: reads ./分词文件d.txt, annotates its sentences with the syntax
// templates of the grammar library, writes ./标注d.txt, ./标注参数d.txt and
// ./应答信号d.txt, and traces every step on standard output. It takes no
// arguments.
#include <new>

#include "driver/pipeline.h"
#include "platform/console.h"
#include "platform/file.h"

int main() {
  try {
    auto console = annotate::platform::Console::to_stdout();
    return annotate::run_pipeline(console);
  } catch (const std::bad_alloc&) {
    annotate::platform::report_problem("out of memory; the run was stopped");
    return 1;
  }
}
