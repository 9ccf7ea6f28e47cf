// A --replay file: parsed and range-checked; a good one is written back and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  engine::Recording r;
  std::string error;
  if (!engine::parse_recording(std::string_view(reinterpret_cast<const char*>(data), size), r, error, "fuzz")) return 0;
  const std::string path = fuzz_support::scratch("replay.json");
  engine::Recording back;
  if (engine::save_recording(r, path, error) && !engine::load_recording(path, back, error)) __builtin_trap();
  return 0;
}
