// The settings file as it arrives: parsed, then read the way the game reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  engine::Settings s;
  s.load_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  s.get_int("target_frame_rate", 60, 10, 1000);
  s.get_int("msaa", -1, -1, 16);
  s.get_string("font", "");
  s.get_number("ads.interstitial.interval", 30, 0, 3600);
  s.get_bool("ads.enabled", true);
  s.get_string("ads.banner.0.unit_id", "");
  return 0;
}
