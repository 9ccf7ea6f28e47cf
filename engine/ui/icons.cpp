#include "engine/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_atlas.h"

namespace engine {

namespace {

constexpr int kSize = 128;
constexpr float kOutline = 0.035f;  // the dark rim every icon has, so it reads on any background
const glm::vec4 kInk{0.12f, 0.08f, 0.16f, 1.0f};

// Shapes are signed distances in icon units (0..1, y up): negative inside.
using Shape = std::function<float(glm::vec2)>;

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float rounded_box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r, float degrees = 0.0f) {
  const float a = glm::radians(degrees);
  glm::vec2 d = p - c;
  d = {d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
  const glm::vec2 q = glm::abs(d) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Distance to the edges, negative inside (either winding).
  auto edge = [&](glm::vec2 e0, glm::vec2 e1) { return segment(p, e0, e1, 0.0f); };
  const float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
  auto side = [&](glm::vec2 e0, glm::vec2 e1) { return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x); };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}

class Painter {
 public:
  Painter() : px_(static_cast<size_t>(kSize * kSize), glm::vec4(0.0f)) {}

  // Paints `shape` with a colour per point, over what is there, antialiased over one pixel.
  void fill(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const glm::vec2 p((static_cast<float>(x) + 0.5f) / kSize, 1.0f - (static_cast<float>(y) + 0.5f) / kSize);
        const float cover = std::clamp(0.5f - shape(p) * kSize, 0.0f, 1.0f);
        if (cover <= 0.0f) continue;
        glm::vec4 c = color(p);
        c.w *= cover;
        glm::vec4& d = px_[static_cast<size_t>(y * kSize + x)];
        const float a = c.w + d.w * (1.0f - c.w);
        if (a > 0.0f) d = glm::vec4((glm::vec3(c) * c.w + glm::vec3(d) * d.w * (1.0f - c.w)) / a, a);
      }
    }
  }
  void fill(const Shape& shape, glm::vec4 color) {
    fill(shape, [color](glm::vec2) { return color; });
  }
  // A vertical gradient from `bottom` to `top` across [y0, y1].
  static std::function<glm::vec4(glm::vec2)> vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1) {
    return [=](glm::vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
  }
  // The shape with the dark rim around it, then its body.
  void inked(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    fill([&](glm::vec2 p) { return shape(p) - kOutline; }, kInk);
    fill(shape, color);
  }
  void inked(const Shape& shape, glm::vec4 color) {
    inked(shape, [color](glm::vec2) { return color; });
  }
  // Text from the game's font (its distance field), centred at `c`, `height` tall.
  void text(std::string_view s, glm::vec2 c, float height, glm::vec4 color, bool ink = true) {
    Font* f = Font::bold();
    if (!f) return;
    std::vector<uint32_t> codes;
    decode_utf8(s, codes);
    const float scale = height / (f->ascent() - f->descent());
    float width = 0;
    for (uint32_t cp : codes) width += f->glyph(cp).advance * scale;
    const float baseline = c.y - (f->ascent() + f->descent()) * 0.5f * scale;
    const auto& atlas = *f->atlas();
    auto sample = [&](glm::vec2 uv) {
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
          if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return 1.0f;
          const glm::vec2 t = (p - lo) / (hi - lo);
          const glm::vec2 uv(glm::mix(g.uv_min.x, g.uv_max.x, t.x), glm::mix(g.uv_min.y, g.uv_max.y, t.y));
          return (0.5f - sample(uv)) / Font::kDistancePerPixel * scale;
        };
        if (ink) fill([&](glm::vec2 p) { return glyph_shape(p) - kOutline * 0.8f; }, kInk);
        fill(glyph_shape, color);
      }
      pen += g.advance * scale;
    }
  }

  // Copies the picture into `atlas` with its top-left at (x, y).
  void copy_to(Texture& atlas, int x0, int y0) const {
    auto& out = atlas.edit_pixels();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const glm::vec4& c = px_[static_cast<size_t>(y * kSize + x)];
        const size_t at =
            (static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x0 + x)) * 4;
        for (int k = 0; k < 4; ++k)
          out[at + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      }
    }
  }

 private:
  std::vector<glm::vec4> px_;
};

glm::vec4 rgb(int hex, float a = 1.0f) {
  return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
          static_cast<float>(hex & 255) / 255.0f, a};
}

void paint_coin(Painter& p, glm::vec2 c, float r) {
  p.inked([=](glm::vec2 q) { return circle(q, c, r); },
          Painter::vertical(rgb(0xE08A00), rgb(0xFFE066), c.y - r, c.y + r));
  p.fill([=](glm::vec2 q) { return std::abs(circle(q, c, r * 0.68f)) - r * 0.06f; }, rgb(0xC06A00, 0.9f));
  p.fill([=](glm::vec2 q) { return rounded_box(q, c, {r * 0.13f, r * 0.42f}, r * 0.12f); }, rgb(0xFFF2B0));
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, c, r * 0.84f)) - r * 0.05f, -(q.y - c.y - r * 0.2f)); },
         rgb(0xFFFFFF, 0.55f));
}

void paint_coin_icon(Painter& p) { paint_coin(p, {0.5f, 0.5f}, 0.42f); }

void paint_key(Painter& p) {
  const glm::vec2 head(0.33f, 0.66f);
  const Shape key = [=](glm::vec2 q) {
    float d = std::max(circle(q, head, 0.21f), -circle(q, head, 0.085f));
    d = std::min(d, segment(q, {0.45f, 0.54f}, {0.82f, 0.17f}, 0.065f));
    d = std::min(d, rounded_box(q, {0.70f, 0.20f}, {0.055f, 0.09f}, 0.02f, 45.0f));
    d = std::min(d, rounded_box(q, {0.80f, 0.30f}, {0.05f, 0.075f}, 0.02f, 45.0f));
    return d;
  };
  p.inked(key, Painter::vertical(rgb(0x3B47D9), rgb(0x8FA2FF), 0.1f, 0.9f));
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, head, 0.15f)) - 0.025f, -(q.y - head.y)); },
         rgb(0xFFFFFF, 0.6f));
}

void paint_hoverboard(Painter& p) {
  const glm::vec2 c(0.5f, 0.5f);
  const Shape board = [=](glm::vec2 q) { return rounded_box(q, c, {0.44f, 0.13f}, 0.12f, 25.0f); };
  p.inked(board, Painter::vertical(rgb(0xC2188B), rgb(0xFF6EC7), 0.2f, 0.8f));
  p.fill(
      [=](glm::vec2 q) {
        return std::max(board(q) + 0.035f, std::abs(rounded_box(q, c, {0.3f, 0.0f}, 0.0f, 25.0f)) - 0.03f);
      },
      rgb(0xFFE45C));
  p.fill(
      [=](glm::vec2 q) {
        return std::max(board(q) + 0.035f,
                        std::abs(rounded_box(q, c + glm::vec2(0.0f, 0.09f), {0.28f, 0.0f}, 0.0f, 25.0f)) - 0.012f);
      },
      rgb(0xFFFFFF, 0.7f));
}

void paint_jetpack(Painter& p) {
  for (float x : {0.36f, 0.64f}) {
    p.fill([=](glm::vec2 q) { return triangle(q, {x - 0.09f, 0.26f}, {x + 0.09f, 0.26f}, {x, 0.04f}); }, rgb(0xFF7A1A));
    p.fill([=](glm::vec2 q) { return triangle(q, {x - 0.05f, 0.26f}, {x + 0.05f, 0.26f}, {x, 0.12f}); }, rgb(0xFFE45C));
  }
  for (float x : {0.36f, 0.64f}) {
    p.inked(
        [=](glm::vec2 q) {
          return rounded_box(q, {x, 0.55f}, {0.12f, 0.29f}, 0.11f);
        },
        Painter::vertical(rgb(0xB71C1C), rgb(0xFF5A4E), 0.3f, 0.8f));
    p.fill([=](glm::vec2 q) { return rounded_box(q, {x, 0.29f}, {0.1f, 0.035f}, 0.02f); }, rgb(0xB0BEC5));
    p.fill(
        [=](glm::vec2 q) {
          return rounded_box(q, {x - 0.045f, 0.6f}, {0.025f, 0.16f}, 0.025f);
        },
        rgb(0xFFFFFF, 0.45f));
  }
  p.inked([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.58f}, {0.05f, 0.16f}, 0.03f); }, rgb(0x90A4AE));
}

void paint_long_flight(Painter& p) {
  // A rocket trailing a long flame: the flight that lasts.
  p.fill([](glm::vec2 q) { return segment(q, {0.2f, 0.2f}, {0.44f, 0.44f}, 0.09f); }, rgb(0xFF9A3C, 0.85f));
  p.fill([](glm::vec2 q) { return segment(q, {0.1f, 0.1f}, {0.3f, 0.3f}, 0.05f); }, rgb(0xFFE45C, 0.8f));
  const Shape body = [](glm::vec2 q) { return rounded_box(q, {0.6f, 0.6f}, {0.11f, 0.25f}, 0.1f, -45.0f); };
  const Shape fins = [](glm::vec2 q) {
    return std::min(triangle(q, {0.36f, 0.56f}, {0.46f, 0.42f}, {0.3f, 0.36f}),
                    triangle(q, {0.56f, 0.36f}, {0.42f, 0.46f}, {0.36f, 0.3f}));
  };
  p.inked(fins, rgb(0x1E88E5));
  p.inked(body, Painter::vertical(rgb(0xCFD8DC), rgb(0xFFFFFF), 0.4f, 0.85f));
  p.fill(
      [](glm::vec2 q) {
        return std::max(rounded_box(q, {0.6f, 0.6f}, {0.11f, 0.25f}, 0.1f, -45.0f), -(q.x + q.y - 1.48f));
      },
      rgb(0xE53935));
  p.inked([](glm::vec2 q) { return circle(q, {0.6f, 0.6f}, 0.055f); }, rgb(0x4FC3F7));
}

void paint_sneakers(Painter& p) {
  // A spring under a bright shoe: the super jump.
  p.fill(
      [](glm::vec2 q) {
        float d = 1.0f;
        for (int i = 0; i < 3; ++i) {
          const float y = 0.1f + 0.07f * static_cast<float>(i);
          d = std::min(d, segment(q, {0.34f, y}, {0.62f, y + 0.035f}, 0.018f));
          d = std::min(d, segment(q, {0.62f, y + 0.035f}, {0.34f, y + 0.07f}, 0.018f));
        }
        return d;
      },
      rgb(0x78909C));
  const Shape shoe = [](glm::vec2 q) {
    float d = rounded_box(q, {0.5f, 0.45f}, {0.36f, 0.12f}, 0.1f);
    d = std::min(d, rounded_box(q, {0.33f, 0.6f}, {0.19f, 0.2f}, 0.12f));
    return d;
  };
  p.inked(shoe, Painter::vertical(rgb(0x2E9E3A), rgb(0x7CFF6B), 0.35f, 0.8f));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.37f}, {0.36f, 0.045f}, 0.04f); }, rgb(0xFFFFFF));
  for (int i = 0; i < 3; ++i) {
    const float y = 0.52f + 0.07f * static_cast<float>(i);
    p.fill([=](glm::vec2 q) { return segment(q, {0.4f, y}, {0.52f, y - 0.03f}, 0.014f); }, rgb(0xFFFFFF, 0.9f));
  }
}

void paint_magnet(Painter& p) {
  const glm::vec2 c(0.5f, 0.52f);
  const Shape u = [=](glm::vec2 q) {
    const float ring = std::abs(circle(q, c, 0.25f)) - 0.11f;
    const float arc = std::max(ring, q.y - c.y);
    const float arms = std::min(rounded_box(q, {0.25f, 0.7f}, {0.11f, 0.18f}, 0.0f),
                                rounded_box(q, {0.75f, 0.7f}, {0.11f, 0.18f}, 0.0f));
    return std::min(arc, arms);
  };
  p.inked(u, Painter::vertical(rgb(0xB71C1C), rgb(0xFF4D4D), 0.2f, 0.8f));
  for (float x : {0.25f, 0.75f}) {
    p.fill([=](glm::vec2 q) { return rounded_box(q, {x, 0.82f}, {0.11f, 0.065f}, 0.0f); }, rgb(0xE0E6EA));
    p.fill([=](glm::vec2 q) { return std::abs(rounded_box(q, {x, 0.82f}, {0.11f, 0.065f}, 0.0f)) - 0.012f; }, kInk);
  }
  p.fill([=](glm::vec2 q) { return std::max(std::abs(circle(q, c, 0.3f)) - 0.02f, q.y - c.y + 0.05f); },
         rgb(0xFFFFFF, 0.45f));
}

void paint_double_coins(Painter& p) {
  paint_coin(p, {0.4f, 0.58f}, 0.3f);
  paint_coin(p, {0.58f, 0.42f}, 0.3f);
  p.text("x2", {0.7f, 0.2f}, 0.42f, rgb(0xFFFFFF));
}

void paint_gun(Painter& p) {
  p.inked([](glm::vec2 q) { return rounded_box(q, {0.38f, 0.33f}, {0.085f, 0.17f}, 0.05f, -15.0f); }, rgb(0x5D4037));
  const Shape body = [](glm::vec2 q) {
    return std::min(rounded_box(q, {0.47f, 0.56f}, {0.3f, 0.12f}, 0.08f),
                    rounded_box(q, {0.82f, 0.6f}, {0.1f, 0.05f}, 0.03f));
  };
  p.inked(body, Painter::vertical(rgb(0x455A64), rgb(0x90A4AE), 0.45f, 0.7f));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.42f, 0.6f}, {0.18f, 0.035f}, 0.03f); }, rgb(0xFF9800));
  p.fill([](glm::vec2 q) { return circle(q, {0.94f, 0.6f}, 0.04f); }, rgb(0x4FC3F7));
}

void paint_mystery_box(Painter& p) {
  const Shape box = [](glm::vec2 q) { return rounded_box(q, {0.5f, 0.47f}, {0.38f, 0.38f}, 0.09f); };
  p.inked(box, Painter::vertical(rgb(0x5E35B1), rgb(0x9575CD), 0.1f, 0.85f));
  p.fill(
      [](glm::vec2 q) {
        return std::abs(rounded_box(q, {0.5f, 0.47f}, {0.31f, 0.31f}, 0.05f)) - 0.02f;
      },
      rgb(0xFFD54F));
  p.fill([](glm::vec2 q) { return rounded_box(q, {0.5f, 0.47f}, {0.04f, 0.38f}, 0.0f); }, rgb(0xFFD54F, 0.9f));
  p.text("?", {0.5f, 0.47f}, 0.62f, rgb(0xFFFFFF));
}

struct Entry {
  const char* name;
  void (*paint)(Painter&);
};
constexpr Entry kIcons[] = {
    {"coin", paint_coin_icon},
    {"key", paint_key},
    {"hoverboard", paint_hoverboard},
    {"jetpack", paint_jetpack},
    {"long_flight", paint_long_flight},
    {"sneakers", paint_sneakers},
    {"magnet", paint_magnet},
    {"double_coins", paint_double_coins},
    {"gun", paint_gun},
    {"mystery_box", paint_mystery_box},
};

}  // namespace

const std::vector<std::string>& icon_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : kIcons) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

TextureHandle icon_texture(std::string_view name) {
  // Every icon goes into the UI atlas with the glyphs, painted the first time any is asked for:
  // a HUD of icons and texts is then one draw. The gutter keeps mipmaps from bleeding across.
  static const std::map<std::string, TextureHandle, std::less<>> icons = [] {
    constexpr int kGutter = 6;
    UiAtlas& atlas = UiAtlas::get();
    std::map<std::string, TextureHandle, std::less<>> out;
    for (const Entry& e : kIcons) {
      glm::ivec2 at;
      if (!atlas.allocate(kSize + 2 * kGutter, kSize + 2 * kGutter, at)) {
        log::warn("the UI atlas is full; icon '{}' will not show", e.name);
        continue;
      }
      Painter p;
      e.paint(p);
      p.copy_to(*atlas.texture(), at.x + kGutter, at.y + kGutter);
      out[e.name] = Texture::region(atlas.texture(), at.x + kGutter, at.y + kGutter, kSize, kSize);
    }
    atlas.texture()->changed();
    return out;
  }();
  if (auto it = icons.find(name); it != icons.end()) return it->second;
  log::warn("no icon named '{}'", name);
  return nullptr;
}

}  // namespace engine
