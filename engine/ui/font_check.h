#pragma once
// stb_truetype trusts its input: every offset in the file is followed without a bounds check, a
// composite glyph may name itself, and a bad cmap sends its binary search anywhere. Before a file
// reaches it, every table it reads is walked here with bounds checks, the way stb will read it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct FontCheck {
  std::string problem;   // empty when the file is safe to hand to stb_truetype
  bool kern_ok = false;  // the optional kerning tables: a bad one is dropped, not fatal
  bool gpos_ok = false;
  int glyphs = 0;  // glyph indices at or past this are not in the font
};

// Glyph boxes past this many atlas pixels (a font with a tiny em, or absurd coordinates) are
// not baked.
constexpr int kMaxGlyphPixels = 512;

FontCheck check_truetype(const uint8_t* data, size_t size);

}  // namespace engine
