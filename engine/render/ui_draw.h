#pragma once
// The 2D list the UI hands the renderer each frame: quads in drawable pixels, in draw order.
// Consecutive quads share one draw until a different picture or clip rectangle is needed.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct UiVertex {
  glm::vec2 position;  // drawable pixels, y up
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec4 rect;     // xy: pixels from the quad's centre before rotation; zw: half size
  glm::vec4 style;    // x: corner radius (px), y: kind, z: text edge softness, w: outline width
  glm::vec4 outline;  // outline colour of text
};

struct UiQuad {
  enum Kind : int { solid = 0, image = 1, text = 2 };
  glm::vec2 corners[4];  // counter-clockwise from the bottom-left
  glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  glm::vec2 half_size{0.0f};  // pixels; the rounded-corner test runs in this unrotated frame
  float radius = 0.0f;
  int kind = solid;
  glm::vec4 color{1.0f};
  glm::vec4 outline_color{0.0f};
  float outline = 0.0f;  // text: in signed-distance units (0..0.5)
  const Texture* texture = nullptr;
};

struct UiBatch {
  const Texture* texture = nullptr;
  uint32_t first_quad = 0, quad_count = 0;
  bool clip = false;
  glm::ivec4 scissor{0};  // x, y, w, h in drawable pixels
};

class UiDrawList {
 public:
  void clear() {
    vertices.clear();
    batches.clear();
    clip_ = false;
  }
  // Quads from now on are cut to the rectangle (scroll views); none: no cut.
  void set_clip(bool on, glm::ivec4 rect = {});
  void add(const UiQuad& q);
  size_t quad_count() const { return vertices.size() / 4; }

  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;

 private:
  bool clip_ = false;
  glm::ivec4 scissor_{0};
};

// What draws over the 3D view (the UI system): the renderer asks it for this frame's list
// while drawing, and knows nothing else of it.
class DrawListSource {
 public:
  virtual ~DrawListSource() = default;
  virtual void build_draw_list(UiDrawList& out) = 0;
};

}  // namespace engine
