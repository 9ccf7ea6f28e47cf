#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units and follow its world
// scale. A collider moves with the nearest body up its tree (its own object's included); with no
// body anywhere above it, it is static scenery.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool is_trigger() const { return trigger_; }
  void set_trigger(bool on);
  bool enabled() const { return enabled_; }
  // A disabled collider leaves the world at once: its pairs end without an exit.
  void set_enabled(bool on);
  glm::vec3 center() const { return center_; }
  void set_center(const glm::vec3& c);

  // The body this collider moves with, or null when it is static.
  Rigidbody* attached_body() const;
  // Taking part in the simulation: enabled, active in the hierarchy, and a physics world exists.
  bool in_world() const { return in_world_; }
  // Creation order; pairs are reported in this order so a scene always plays the same way.
  uint64_t serial() const { return serial_; }

  void on_activated() override;
  void on_deactivated() override;

 protected:
  Collider();
  explicit Collider(const glm::vec3& center);
  // A size, radius or height changed: the shape is rebuilt before the next step.
  void shape_changed();
  // The Bullet shape for this collider at the given (positive) world scale.
  virtual std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  // fixed: its own static object; child: part of its body's compound shape; follower: a trigger
  // with its own object that rides along with its body.
  enum class Mode : uint8_t { none, fixed, child, follower };

  void rebuild_shape(const glm::vec3& scale);

  PhysicsWorld* world_ = nullptr;
  uint64_t serial_ = 0;
  glm::vec3 center_{0.0f};
  bool trigger_ = false;
  bool enabled_ = true;
  bool in_world_ = false;
  bool pending_ = false;
  bool dirty_ = false;  // queued for a shape or centre refresh
  Mode mode_ = Mode::none;
  Rigidbody* body_ = nullptr;
  int child_index_ = -1;
  uint32_t fixed_index_ = 0;
  uint64_t seen_version_ = 0;
  glm::vec3 built_scale_{0.0f};
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));
  glm::vec3 size() const { return size_; }
  void set_size(const glm::vec3& s);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));
  float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

 private:
  float radius_;
};

// Upright along the object's y axis; `height` is the full height, caps included.
class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, const glm::vec3& center = glm::vec3(0.0f));
  float radius() const { return radius_; }
  void set_radius(float r);
  float height() const { return height_; }
  void set_height(float h);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

 private:
  float radius_;
  float height_;
};

}  // namespace engine
