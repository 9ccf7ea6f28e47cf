#pragma once
// The eye of the 3D view. It looks along its object's forward (+z); the world is left-handed, so
// with no rotation +x is on the right of the picture and +y up.
#include <array>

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
