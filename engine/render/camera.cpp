#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

float Camera::draw_distance(int layer) const {
  const float d = layer >= 0 && layer < kLayers ? layer_distances[static_cast<size_t>(layer)] : 0.0f;
  return d > 0.0f ? std::min(d, far_plane) : far_plane;
}

glm::mat4 Camera::view() const {
  // The camera's own frame is left-handed like the world; GL's eye space is right-handed and
  // looks down -z. Mirroring z turns one into the other and keeps +x on the right.
  const Transform& t = transform();
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projection(float aspect) const {
  if (!(aspect > 0.0f)) aspect = 1.0f;
  if (orthographic) {
    const float h = orthographic_size, w = h * aspect;
    return glm::ortho(-w, w, -h, h, near_plane, far_plane);
  }
  return glm::perspective(glm::radians(fov), aspect, near_plane, far_plane);
}

glm::vec3 Camera::world_to_screen(const glm::vec3& p, glm::vec2 screen) const {
  const glm::vec4 clip = view_projection(screen.x / std::max(screen.y, 1.0f)) * glm::vec4(p, 1.0f);
  const float depth = glm::dot(p - transform().position(), transform().forward());
  if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, depth};
}

void Camera::on_activated() {
  if (registered_) return;
  Renderer* r = Renderer::find();
  if (!r) return;  // no renderer: nothing to draw for
  registered_ = true;
  r->add_camera(this);
}

void Camera::on_deactivated() {
  if (!registered_) return;
  registered_ = false;
  if (Renderer* r = Renderer::find()) r->remove_camera(this);
}

Camera::~Camera() { on_deactivated(); }

}  // namespace engine
