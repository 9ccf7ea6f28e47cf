#pragma once
// Draws a mesh at its object's pose. Only renderers of active objects are known to the renderer,
// so hidden scenery costs nothing per frame.
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshHandle m, Material mat = {}) : mesh(std::move(m)), material(mat) {}
  ~MeshRenderer() override;

  MeshHandle mesh;
  Material material;
  bool visible = true;       // drawn at all (the object stays active)
  bool cast_shadow = false;  // a soft dark disc on the ground below it
  float shadow_radius = 0;   // 0: from the mesh's width

  // Where to draw instead of the transform's pose. Physics bodies that interpolate between
  // their last two steps install this; game code keeps reading the stepped pose.
  std::function<glm::mat4()> draw_pose;

  glm::mat4 world_matrix() const;

  void on_activated() override;
  void on_deactivated() override;

  // The renderer's bookkeeping: where this one sits in its list, -1 when not listed.
  int slot = -1;
  // World bounds cached by transform version, so what stood still is not recomputed.
  uint64_t cached_version = 0;
  const Mesh* cached_mesh = nullptr;
  glm::vec3 cached_centre{0.0f};
  float cached_radius = 0;
  glm::vec3 cached_half{0.0f};  // half the world box's size
};

}  // namespace engine
