// A font file: checked, then (when accepted) its glyphs baked and kerned as text would use them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  std::string problem;
  auto font = engine::Font::from_bytes(std::vector<uint8_t>(data, data + size), problem);
  if (!font) return 0;
  for (uint32_t cp : {0x41u, 0xE9u, 0x416u, 0x4E00u, 0xFFFDu, 0x1F600u, 0x10FFFFu}) font->glyph(cp);
  font->kerning('A', 'V');
  font->kerning(0x416, 0x4E00);
  return 0;
}
