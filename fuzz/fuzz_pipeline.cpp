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
  annotate::Run run(console);
  const std::size_t used = size < annotate::kReadLimit ? size : annotate::kReadLimit;
  for (std::size_t i = 0; i < used && data[i] != 0; ++i) run.text.push_back(data[i]);
  annotate::run_steps(run);
  return 0;
}
