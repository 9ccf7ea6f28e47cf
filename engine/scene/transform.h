#pragma once
// Position, rotation and scale of an object relative to its parent. The world is left-handed:
// x right, y up, z forward. Euler angles are degrees applied z, then x, then y.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { self, world };

glm::quat quat_from_euler(const glm::vec3& degrees);
// Angles in [0, 360), the inverse of quat_from_euler.
glm::vec3 euler_from_quat(const glm::quat& q);

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* game_object() const { return owner_; }

  glm::vec3 position() const;
  void set_position(const glm::vec3& p);
  glm::vec3 local_position() const { return local_pos_; }
  void set_local_position(const glm::vec3& p);

  glm::quat rotation() const;
  void set_rotation(const glm::quat& q);
  glm::quat local_rotation() const { return local_rot_; }
  void set_local_rotation(const glm::quat& q);

  glm::vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(const glm::vec3& e) { set_rotation(quat_from_euler(e)); }
  glm::vec3 local_euler_angles() const { return euler_from_quat(local_rot_); }
  void set_local_euler_angles(const glm::vec3& e) { set_local_rotation(quat_from_euler(e)); }

  glm::vec3 local_scale() const { return local_scale_; }
  void set_local_scale(const glm::vec3& s);
  glm::vec3 lossy_scale() const;

  // Own-axis moves follow the world rotation and ignore scale.
  void translate(const glm::vec3& v, Space space = Space::self);
  void rotate(const glm::vec3& euler_degrees, Space space = Space::self);
  void rotate_around_axis(const glm::vec3& axis, float degrees, Space space = Space::self);
  void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& local_to_world() const;
  glm::mat4 world_to_local() const { return glm::inverse(local_to_world()); }
  glm::vec3 transform_point(const glm::vec3& p) const { return glm::vec3(local_to_world() * glm::vec4(p, 1)); }
  glm::vec3 inverse_transform_point(const glm::vec3& p) const { return glm::vec3(world_to_local() * glm::vec4(p, 1)); }
  glm::vec3 transform_direction(const glm::vec3& d) const { return rotation() * d; }

  // Changes whenever the world pose may have changed (own or an ancestor's move). Physics and
  // the renderer compare it to skip what stood still.
  uint64_t version() const { return version_; }
  void mark_dirty();

 private:
  void refresh() const;

  GameObject* owner_;
  glm::vec3 local_pos_{0.0f};
  glm::quat local_rot_{1, 0, 0, 0};
  glm::vec3 local_scale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat world_rot_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint64_t version_ = 1;
};

}  // namespace engine
