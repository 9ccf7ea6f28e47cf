#pragma once
// Fonts through stb_truetype. Glyphs are baked once as signed-distance fields into one atlas, so
// every size of text and its outline come from the same pixels, sharp at any scale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

class Font {
 public:
  static constexpr float kBakeSize = 48.0f;                   // em size of the baked glyphs, in atlas pixels
  static constexpr int kPadding = 8;                          // distance field reach around each glyph
  static constexpr float kDistancePerPixel = 16.0f / 255.0f;  // field units per atlas pixel

  // A font from a file, cached; nullptr (logged once, "font ... could not be read") when it
  // cannot be read. Every table is checked before the glyph reader sees it.
  static Font* load(const std::string& path);
  // A font from bytes in memory (not cached); nullptr with the reason when they are not one.
  static std::unique_ptr<Font> from_bytes(std::vector<uint8_t> data, std::string& problem);
  // The game's text face: settings "font" (and "font_bold"), DejaVu Sans by default.
  static Font* regular();
  static Font* bold();

  struct Glyph {
    float advance = 0;         // atlas pixels
    glm::vec2 min{0}, max{0};  // quad corners from the pen on the baseline, y up, atlas pixels
    glm::vec2 uv_min{0}, uv_max{0};
    bool visible = false;
  };
  const Glyph& glyph(uint32_t codepoint);
  float kerning(uint32_t a, uint32_t b) const;
  // Ascent (up) and descent (negative) of a line, and the gap between lines, in atlas pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float line_gap() const { return line_gap_; }
  // The shared UI atlas the glyphs live in (their distance in the red channel).
  const TextureHandle& atlas() const;

  ~Font();

 private:
  Font() = default;
  std::string init(std::vector<uint8_t> data);  // why the data is not a usable font, or empty
  Glyph bake(uint32_t codepoint);

  std::vector<uint8_t> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  bool full_warned_ = false;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
void decode_utf8(std::string_view s, std::vector<uint32_t>& out);

}  // namespace engine
