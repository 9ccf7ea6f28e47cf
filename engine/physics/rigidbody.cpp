/*
 * Keeps a body's settings in plain fields and passes them on to Bullet while the body is in the
 * world. A setter writes its field first and touches the Bullet body only when in_world_ is true,
 * so values set earlier are kept on this side. The apply_ methods push groups of these fields at
 * once and rely on body_, and apply_mass also on compound_, being there. Joining, leaving and
 * switching between kinematic and dynamic are handed to the physics world, which is looked up on
 * activation and then remembered.
 */
#include "engine/physics/rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::to_bt;
using detail::to_glm;

Rigidbody::Rigidbody() {
  // Room for its colliders from the start (a pooled copy is built at the level's load): a body
  // first shown in play allocates nothing to join the world.
  children_.reserve(8);
  followers_.reserve(8);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->body_gone(this);
}

void Rigidbody::on_activated() {
  if (!world_) world_ = physics();
  if (world_) world_->body_activated(this);
}

void Rigidbody::on_deactivated() {
  if (world_) world_->body_deactivated(this);
}

glm::vec3 Rigidbody::velocity() const { return in_world_ ? to_glm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::set_velocity(const glm::vec3& v) {
  velocity_ = v;
  if (in_world_) body_->setLinearVelocity(to_bt(v));
}

glm::vec3 Rigidbody::angular_velocity() const {
  return in_world_ ? to_glm(body_->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(const glm::vec3& w) {
  angular_velocity_ = w;
  if (in_world_) body_->setAngularVelocity(to_bt(w));
}

void Rigidbody::set_mass(float m) {
  // Written as a negated test so that NaN, which fails every comparison, is refused along with
  // negatives; isfinite stops infinity.
  if (!(m >= 0) || !std::isfinite(m)) {
    log::warn("mass {} refused; keeping {}", m, mass_);
    return;
  }
  // Bullet reads a mass of exactly 0 as immovable, so 0 becomes 1e-7 here and the body stays
  // dynamic.
  mass_ = m < kMinMass ? kMinMass : m;
  if (in_world_) apply_mass();
}

void Rigidbody::set_use_gravity(bool on) {
  use_gravity_ = on;
  if (in_world_) apply_gravity_flag();
}

void Rigidbody::set_kinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (in_world_) world_->body_kinematic_changed(this);
}

void Rigidbody::set_kinematic_motion(KinematicMotion m) { kinematic_motion_ = m; }

void Rigidbody::set_freeze_rotation(bool x, bool y, bool z) {
  freeze_ = glm::bvec3(x, y, z);
  // Bullet multiplies turning by this factor per axis: freezing x and z gives (0, 1, 0), which
  // leaves only turns about y.
  if (in_world_) body_->setAngularFactor(btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f));
}

Pose Rigidbody::interpolated_pose(float alpha) const {
  if (!interpolate_) return cur_;
  // No extrapolation: an alpha of 1.3 gives the current pose, -0.2 the previous one.
  alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
  return {glm::mix(prev_.position, cur_.position, alpha), glm::slerp(prev_.rotation, cur_.rotation, alpha)};
}

void Rigidbody::set_friction(float f) {
  friction_ = f;
  if (in_world_) apply_material();
}

void Rigidbody::set_restitution(float r) {
  restitution_ = r;
  if (in_world_) apply_material();
}

void Rigidbody::set_damping(float linear, float angular) {
  linear_damping_ = linear;
  angular_damping_ = angular;
  if (in_world_) apply_material();
}

// Only adds to the sum of its mode, without waking or touching the Bullet body, so it also works
// outside the world.
void Rigidbody::add_force(const glm::vec3& f, ForceMode mode) {
  switch (mode) {
    case ForceMode::force:
      force_ += f;
      break;
    case ForceMode::acceleration:
      acceleration_ += f;
      break;
    case ForceMode::impulse:
      impulse_ += f;
      break;
    case ForceMode::velocity_change:
      velocity_change_ += f;
      break;
  }
}

void Rigidbody::apply_mass() {
  if (kinematic_) {
    // Bullet marks a massless body static; a kinematic one must stay in the moving list so
    // that it gets a velocity from its motion and pushes what it meets.
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    // With no child shapes the inertia stays zero, which Bullet turns into a zero inverse: the
    // body can move but not spin.
    if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->setCollisionFlags(body_->getCollisionFlags() &
                             ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  // setMassProps changes only the local inertia; this brings the world-space tensor in line with
  // it.
  body_->updateInertiaTensor();
  apply_gravity_flag();  // Bullet keeps gravity as a force, which depends on the mass
}

void Rigidbody::apply_gravity_flag() {
  if (use_gravity_ && !kinematic_) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(to_bt(world_->gravity()));
  } else {
    // The flag stops the Bullet world from handing its gravity to the body again; the zero below
    // clears what was already set.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::apply_material() {
  body_->setFriction(friction_);
  body_->setRestitution(restitution_);
  body_->setRollingFriction(0);
  body_->setSpinningFriction(0);
  // Bullet clamps both to 0..1, so the fields may hold values it does not use.
  body_->setDamping(linear_damping_, angular_damping_);
}

}  // namespace engine
