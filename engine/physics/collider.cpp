#include "engine/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
// Deriving from Bullet's shapes emits their inline code here, where GCC misreads one of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#pragma GCC diagnostic pop
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Bullet misbehaves on shapes of zero extent; a hair of thickness keeps a flat box a box.
constexpr float kMinExtent = 1e-4f;
uint64_t g_next_serial = 1;

// Bullet skips the parts of a compound shape whose bare bounding box misses the other shape, so
// a capsule resting exactly on the ground loses its contact as soon as it slides and drops a
// step before it finds the ground again. A little slack on every box keeps resting contacts.
constexpr float kBoundsSlack = 0.02f;

template <typename Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
    Shape::getAabb(t, lo, hi);
    lo -= btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack);
    hi += btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack);
  }
};

float checked_length(float v, const char* what) {
  if (!(v >= 0) || !std::isfinite(v)) {
    log::warn("collider {} {} refused; using 0", what, v);
    return 0;
  }
  return v;
}
}  // namespace

Collider::Collider() : serial_(g_next_serial++) {}
Collider::Collider(const glm::vec3& center) : serial_(g_next_serial++), center_(center) {}

Collider::~Collider() {
  if (world_) world_->collider_gone(this);
}

void Collider::on_activated() {
  if (!world_) world_ = physics();
  if (world_) world_->collider_activated(this);
}

void Collider::on_deactivated() {
  if (world_) world_->collider_deactivated(this);
}

void Collider::set_trigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  if (world_) world_->collider_mode_changed(this);
}

void Collider::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject* o = game_object();
  if (!o || !o->active_in_hierarchy()) return;
  if (on) {
    on_activated();
  } else {
    on_deactivated();
  }
}

void Collider::set_center(const glm::vec3& c) {
  center_ = c;
  shape_changed();
}

void Collider::shape_changed() {
  built_scale_ = glm::vec3(-1.0f);  // forces a rebuild at the next step
  if (world_) world_->collider_changed(this);
}

Rigidbody* Collider::attached_body() const {
  if (in_world_) return body_;
  const GameObject* o = game_object();
  return o ? o->get_in_parent<Rigidbody>() : nullptr;
}

void Collider::rebuild_shape(const glm::vec3& scale) {
  shape_ = make_shape(scale);
  built_scale_ = scale;
}

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : Collider(center), size_(size) {}

void BoxCollider::set_size(const glm::vec3& s) {
  size_ = s;
  shape_changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const glm::vec3& scale) const {
  glm::vec3 half = glm::abs(size_) * scale * 0.5f;
  half = glm::max(half, glm::vec3(kMinExtent));
  return std::make_unique<Padded<btBoxShape>>(btVector3(half.x, half.y, half.z));
}

SphereCollider::SphereCollider(float radius, const glm::vec3& center)
    : Collider(center), radius_(checked_length(radius, "radius")) {}

void SphereCollider::set_radius(float r) {
  radius_ = checked_length(r, "radius");
  shape_changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const glm::vec3& scale) const {
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<Padded<btSphereShape>>(std::max(radius_ * s, kMinExtent));
}

CapsuleCollider::CapsuleCollider(float radius, float height, const glm::vec3& center)
    : Collider(center), radius_(checked_length(radius, "radius")), height_(checked_length(height, "height")) {}

void CapsuleCollider::set_radius(float r) {
  radius_ = checked_length(r, "radius");
  shape_changed();
}

void CapsuleCollider::set_height(float h) {
  height_ = checked_length(h, "height");
  shape_changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const glm::vec3& scale) const {
  // The radius follows the wider of the two cross axes; a height shorter than the two caps is
  // a sphere.
  const float r = std::max(radius_ * std::max(scale.x, scale.z), kMinExtent);
  const float h = height_ * scale.y;
  return std::make_unique<Padded<btCapsuleShape>>(r, std::max(h - 2 * r, 0.0f));
}

}  // namespace engine
