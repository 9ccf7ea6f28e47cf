#pragma once
// Little pictures painted in code into the UI atlas, by name. The engine paints none of its own:
// a game registers a painter per name (a coin, a key...) before the first ask, and each is
// painted once, at the first ask, beside the glyphs, so a HUD of icons and texts is one draw.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

namespace icon_paint {

constexpr int kSize = 128;
constexpr float kOutline = 0.035f;  // the dark rim every icon has, so it reads on any background
inline const glm::vec4 kInk{0.12f, 0.08f, 0.16f, 1.0f};

// Shapes are signed distances in icon units (0..1, y up): negative inside.
using Shape = std::function<float(glm::vec2)>;

inline float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
inline float rounded_box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r, float degrees = 0.0f) {
  const float a = glm::radians(degrees);
  glm::vec2 d = p - c;
  d = {d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
  const glm::vec2 q = glm::abs(d) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
inline float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Distance to the edges, negative inside (either winding).
  auto edge = [&](glm::vec2 e0, glm::vec2 e1) { return segment(p, e0, e1, 0.0f); };
  const float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
  auto side = [&](glm::vec2 e0, glm::vec2 e1) { return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x); };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}

inline glm::vec4 rgb(int hex, float a = 1.0f) {
  return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
          static_cast<float>(hex & 255) / 255.0f, a};
}

// A kSize x kSize picture being painted.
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
        glm::vec4& d = px_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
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
  void text(std::string_view s, glm::vec2 c, float height, glm::vec4 color, bool ink = true);
  // Copies the picture into `atlas` with its top-left at (x, y).
  void copy_to(Texture& atlas, int x0, int y0) const;

 private:
  std::vector<glm::vec4> px_;
};

}  // namespace icon_paint

using IconPainter = std::function<void(icon_paint::Painter&)>;

// Makes `name` an icon painted by `paint`. A name registered again keeps its first painter.
void register_icon(const std::string& name, IconPainter paint);
// The same texture for the same name; an unknown name is logged and gives nullptr (an Image
// without a texture is a plain panel, so nothing breaks).
TextureHandle icon_texture(std::string_view name);
// Every registered name, in the order of registration.
const std::vector<std::string>& icon_names();

}  // namespace engine
