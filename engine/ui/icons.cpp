/*
 * Keeps a registry of icon painters by name and turns each into a texture the first time it is
 * asked for. An ask runs the painter on a private floating-point canvas, converts the result to
 * bytes in the shared UI atlas, and remembers a handle to that region for later asks. Text inside
 * an icon is drawn by sampling the font's distance field on the CPU, so it goes through the same
 * fill as other shapes. Painters must be registered before their name is asked for, and the
 * registry has no locking.
 */
#include "engine/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_atlas.h"

namespace engine {

namespace icon_paint {

// Text from the game's font (its distance field), centred at `c`, `height` tall.
void Painter::text(std::string_view s, glm::vec2 c, float height, glm::vec4 color, bool ink) {
  Font* f = Font::bold();
  if (!f) return;
  std::vector<uint32_t> codes;
  decode_utf8(s, codes);
  const float scale = height / (f->ascent() - f->descent());
  float width = 0;
  for (uint32_t cp : codes) width += f->glyph(cp).advance * scale;
  // Centres the ascent-to-descent span on c.y. With ascent 40, descent -10 and height 0.5, scale
  // is 0.01 and the baseline lies 0.15 below c.y, so the line spans c.y - 0.25 to c.y + 0.25.
  const float baseline = c.y - (f->ascent() + f->descent()) * 0.5f * scale;
  const auto& atlas = *f->atlas();
  auto sample = [&](glm::vec2 uv) {
    // Texel centres sit at half coordinates, hence the 0.5 shift. The corner stops at size - 2 so
    // that its right and lower neighbours exist.
    const float fx = uv.x * static_cast<float>(atlas.width()) - 0.5f,
                fy = uv.y * static_cast<float>(atlas.height()) - 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, atlas.width() - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, atlas.height() - 2);
    const float tx = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f),
                ty = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
    auto at = [&](int x, int y) {
      return static_cast<float>(atlas.pixels()[static_cast<size_t>(y * atlas.width() + x) * 4]) / 255.0f;
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), tx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
  };
  float pen = c.x - width * 0.5f;
  for (uint32_t cp : codes) {
    const Font::Glyph& g = f->glyph(cp);
    if (g.visible) {
      const glm::vec2 lo(pen + g.min.x * scale, baseline + g.min.y * scale);
      const glm::vec2 hi(pen + g.max.x * scale, baseline + g.max.y * scale);
      // Field units to icon units: one atlas pixel is `scale` icon units.
      const Shape glyph_shape = [=](glm::vec2 p) {
        // 1.0 stays positive even after the rim width is subtracted, so neither fill paints
        // outside the quad.
        if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return 1.0f;
        const glm::vec2 t = (p - lo) / (hi - lo);
        const glm::vec2 uv(glm::mix(g.uv_min.x, g.uv_max.x, t.x), glm::mix(g.uv_min.y, g.uv_max.y, t.y));
        // The edge is stored as 0.5 and larger values lie inside: a sample of 0.5 + 16/255 gives
        // -scale, one atlas pixel inside.
        return (0.5f - sample(uv)) / Font::kDistancePerPixel * scale;
      };
      if (ink) fill([&](glm::vec2 p) { return glyph_shape(p) - kOutline * 0.8f; }, kInk);
      fill(glyph_shape, color);
    }
    pen += g.advance * scale;
  }
}

// Copies the picture into `atlas` with its top-left at (x, y).
void Painter::copy_to(Texture& atlas, int x0, int y0) const {
  // Nothing here checks bounds: the caller must have reserved kSize by kSize pixels at (x0, y0),
  // and reports the changed rows itself.
  auto& out = atlas.edit_pixels();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const glm::vec4& c = px_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
      const size_t at =
          (static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x0 + x)) * 4;
      for (int k = 0; k < 4; ++k)
        out[at + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
  }
}

}  // namespace icon_paint

namespace {

struct Registry {
  std::vector<std::string> names;
  std::map<std::string, IconPainter, std::less<>> painters;
  std::map<std::string, TextureHandle, std::less<>> painted;
};
Registry& registry() {
  // Built on first use, so registration also works from static initialisers in other files.
  static Registry r;
  return r;
}

}  // namespace

void register_icon(const std::string& name, IconPainter paint) {
  Registry& r = registry();
  if (!paint || r.painters.count(name)) return;
  r.painters.emplace(name, std::move(paint));
  r.names.push_back(name);
}

const std::vector<std::string>& icon_names() { return registry().names; }

TextureHandle icon_texture(std::string_view name) {
  Registry& r = registry();
  // A stored null handle counts as found, so an icon that did not fit is neither retried nor
  // logged again. Unknown names are not stored and can still be registered later.
  if (auto it = r.painted.find(name); it != r.painted.end()) return it->second;
  auto paint = r.painters.find(name);
  if (paint == r.painters.end()) {
    log::warn("no icon named '{}'", name);
    return nullptr;
  }
  // The gutter keeps mipmaps from bleeding across neighbours in the atlas.
  constexpr int kGutter = 6;
  constexpr int kSize = icon_paint::kSize;
  UiAtlas& atlas = UiAtlas::get();
  glm::ivec2 at;
  TextureHandle tex;
  // Reserves 128 + 2 * 6 = 140 pixels a side; the returned region covers only the inner 128.
  if (atlas.allocate(kSize + 2 * kGutter, kSize + 2 * kGutter, at)) {
    icon_paint::Painter p;
    paint->second(p);
    p.copy_to(*atlas.texture(), at.x + kGutter, at.y + kGutter);
    atlas.texture()->changed(at.y + kGutter, at.y + kGutter + kSize);
    tex = Texture::region(atlas.texture(), at.x + kGutter, at.y + kGutter, kSize, kSize);
  } else {
    log::warn("the UI atlas is full; icon '{}' will not show", name);
  }
  r.painted.emplace(std::string(name), tex);
  return tex;
}

}  // namespace engine
