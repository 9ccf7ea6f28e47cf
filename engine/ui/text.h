#pragma once
// A text in its widget's rectangle: size in reference units, alignment, wrapping at spaces, an
// optional shrink to fit, and an outline that keeps it readable over the moving 3D view.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Font;

struct TextLayout {
  struct Quad {
    glm::vec2 min, max;  // reference units in the widget's frame
    glm::vec2 uv_min, uv_max;
  };
  std::vector<Quad> quads;
  int lines = 0;
  glm::vec2 size{0.0f};   // width of the widest line, height of all lines
  float font_size = 0;    // after any shrink
  bool cut_word = false;  // a word wider than the box was broken across lines
};

class Text : public Component {
 public:
  enum class Align : uint8_t { left, center, right };
  enum class VAlign : uint8_t { top, middle, bottom };

  Text() = default;
  explicit Text(std::string s, float size = 48.0f, glm::vec4 c = glm::vec4(1.0f))
      : text(std::move(s)), font_size(size), color(c) {}

  std::string text;
  float font_size = 48.0f;  // em size, reference units
  glm::vec4 color{1.0f};
  Align align = Align::center;
  VAlign valign = VAlign::middle;
  bool wrap = true;
  bool shrink_to_fit = false;  // smaller until it fits the rectangle, down to min_size
  float min_size = 16.0f;
  float line_spacing = 1.0f;
  bool bold = false;
  float outline = 0.0f;  // reference units
  glm::vec4 outline_color{0.0f, 0.0f, 0.0f, 0.85f};

  Font* font() const;
  // Glyphs for the widget's current rectangle; recomputed only when something changed.
  const TextLayout& layout();
  // The size the text takes on one line per paragraph (no wrapping), reference units.
  glm::vec2 preferred_size();

 private:
  void compute(Font& f, float size, float max_width, TextLayout& out);
  void fit(Font& f, float size, float floor, glm::vec2 rsize, TextLayout& out);
  TextLayout layout_;
  std::vector<uint32_t> codes_;
  std::string key_text_;
  glm::vec4 key_{-1.0f};
  uint32_t key_flags_ = 0xFFFFFFFFu;
};

}  // namespace engine
