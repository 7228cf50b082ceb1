// annotate: reads ./分词文件d.txt, annotates its sentences with the syntax
// templates of the grammar library, writes ./标注d.txt, ./标注参数d.txt and
// ./应答信号d.txt, and traces every step on standard output. It takes no
// arguments: "-h" or "--help" gives a usage text, anything else is refused.
#include <csignal>
#include <span>

#include "driver/command.h"
#include "platform/file.h"

int main(int argc, char** argv) {
  // A reader of standard output that goes away early (`annotate | head`)
  // must not end the run before its files are written: the write fails
  // instead, and the console says so.
  std::signal(SIGPIPE, SIG_IGN);
  // Nor a file over the size the process may write (`ulimit -f`): that write
  // fails ("File too large"), the earlier file stays, and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  // A signal that ends the run while an output file is written (Ctrl-C,
  // Ctrl-\, a hangup, a kill, a timer, a crash) removes its temporary file
  // before the run ends.
  annotate::platform::remove_temporary_file_on_ending_signals();
  return annotate::run_command(std::span<const char* const>(argv + 1, argv + argc));
}
