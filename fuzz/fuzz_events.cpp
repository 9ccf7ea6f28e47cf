// An --events script: parsed, its swipes expanded as the driver expands them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  const engine::ScriptParse parsed = engine::parse_event_script(std::string(reinterpret_cast<const char*>(data), size));
  for (const engine::InputEvent& e : parsed.events) {
    if (e.kind == engine::InputEvent::Kind::swipe) engine::expand_swipe(e.frame, e.name, 540, 960);
  }
  return 0;
}
