#pragma once
// The eye of the 3D view. It looks along its object's forward (+z); the world is left-handed, so
// with no rotation +x is on the right of the picture and +y up.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr int kLayers = 32;

  float fov = 60.0f;  // vertical, degrees
  float near_plane = 0.3f;
  float far_plane = 1000.0f;
  bool orthographic = false;
  float orthographic_size = 5.0f;  // half the picture's height in world units
  // Per layer: nothing of the layer whose bounds centre lies deeper along the view axis is drawn.
  // 0 means the far plane, which caps every layer.
  std::array<float, kLayers> layer_distances{};
  // With several cameras the highest depth draws.
  int depth = 0;
  // Layers this camera draws: bit n for layer n.
  uint32_t culling_mask = 0xFFFFFFFFu;
  // An overlay camera draws after the main view and the UI, over them, into `viewport` (x, y,
  // width, height as fractions of the drawable area, y up): only depth is cleared there, so what
  // it does not cover stays as drawn (no sky). Overlays draw in order of depth and are never the
  // main camera. A picture-in-picture, such as a model shown on a panel.
  bool overlay = false;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

  bool draws_layer(int layer) const {
    return layer >= 0 && layer < kLayers && (culling_mask >> static_cast<unsigned>(layer) & 1u) != 0;
  }

  // How far objects of `layer` are drawn.
  float draw_distance(int layer) const;

  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;
  glm::mat4 view_projection(float aspect) const { return projection(aspect) * view(); }
  // A world point in drawable pixels (y = 0 at the bottom) and its depth along the view axis.
  glm::vec3 world_to_screen(const glm::vec3& p, glm::vec2 screen) const;

  void on_activated() override;
  void on_deactivated() override;
  ~Camera() override;

 private:
  bool registered_ = false;
};

}  // namespace engine
