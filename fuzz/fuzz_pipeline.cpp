// Every step of the run on any input of up to 1000 bytes, as the load step
// would hand it on: nothing may crash, read or write outside its data.
#include <cstddef>
#include <cstdint>

#include "driver/load.h"
#include "driver/pipeline.h"
#include "driver/run.h"
#include "platform/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto console = annotate::platform::Console::in_memory();
  const annotate::LoadedText loaded = annotate::load_text(annotate::input_of_bytes(annotate::Text(data, data + size)));
  annotate::run_steps(loaded.str1, console);
  return 0;
}
