#pragma once
// A body the physics world moves: velocity, mass, gravity, forces. Dynamic bodies are moved by
// Bullet and written back into their transform after each step; kinematic ones follow their
// transform and push dynamic bodies out of the way (or, placed rather than swept, stop them at
// their faces like scenery does).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How a kinematic body's moves meet the dynamic bodies in its way.
enum class KinematicMotion : uint8_t {
  sweep,  // its move is its velocity: what it meets is carried along at its speed
  place,  // each move is a teleport with no velocity, like moving a static collider: what it meets
          // stops at its face, and stays touching it
};

enum class ForceMode : uint8_t {
  force,            // newtons, scaled by the step and the mass
  acceleration,     // like force but ignores mass
  impulse,          // a change of momentum in one go
  velocity_change,  // a change of velocity in one go, ignoring mass
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

class Rigidbody : public Component {
 public:
  // What set_mass(0) gives: light enough to be pushed by anything, yet still a dynamic body that
  // gravity pulls.
  static constexpr float kMinMass = 1e-7f;

  Rigidbody();
  ~Rigidbody() override;

  // A velocity written here reads back unchanged until the next step.
  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& v);
  // Radians per second about the world axes.
  glm::vec3 angular_velocity() const;
  void set_angular_velocity(const glm::vec3& w);

  float mass() const { return mass_; }
  void set_mass(float m);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool on);
  KinematicMotion kinematic_motion() const { return kinematic_motion_; }
  void set_kinematic_motion(KinematicMotion m);
  // Frozen axes (world axes) take no turn from contacts, torques or angular velocity.
  void set_freeze_rotation(bool x, bool y, bool z);
  void set_freeze_rotation(bool all) { set_freeze_rotation(all, all, all); }
  glm::bvec3 freeze_rotation() const { return freeze_; }

  // The renderer draws an interpolated body between its last two stepped poses.
  bool interpolate() const { return interpolate_; }
  void set_interpolate(bool on) { interpolate_ = on; }
  Pose previous_pose() const { return prev_; }
  Pose current_pose() const { return cur_; }
  // alpha 0 is the previous stepped pose, 1 the current one; without interpolation, the current.
  Pose interpolated_pose(float alpha) const;

  // A pair's friction and restitution are the product of its bodies'; a static collider counts
  // as 1, so a body on scenery slides with its own values.
  float friction() const { return friction_; }
  void set_friction(float f);
  float restitution() const { return restitution_; }
  void set_restitution(float r);
  float linear_damping() const { return linear_damping_; }
  float angular_damping() const { return angular_damping_; }
  void set_damping(float linear, float angular);

  // Everything added before a step acts during that step only.
  void add_force(const glm::vec3& f, ForceMode mode = ForceMode::force);

  bool in_world() const { return in_world_; }

  void on_activated() override;
  void on_deactivated() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void apply_mass();
  void apply_gravity_flag();
  void apply_material();

  PhysicsWorld* world_ = nullptr;
  bool in_world_ = false;
  bool pending_ = false;
  bool compound_dirty_ = false;
  uint32_t index_ = 0;  // in the world's list of bodies

  float mass_ = 1.0f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  KinematicMotion kinematic_motion_ = KinematicMotion::sweep;
  bool interpolate_ = false;
  glm::bvec3 freeze_{false};
  float friction_ = 0, restitution_ = 0, linear_damping_ = 0, angular_damping_ = 0;
  glm::vec3 velocity_{0.0f}, angular_velocity_{0.0f};  // kept while out of the world
  glm::vec3 force_{0.0f}, acceleration_{0.0f}, impulse_{0.0f}, velocity_change_{0.0f};
  glm::vec3 step_velocity_{0.0f};  // at the start of the last step, for contacts

  Pose prev_, cur_;
  Pose written_;  // what the last pull-back wrote into the transform
  uint64_t seen_version_ = 0;

  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> children_;   // solid colliders, in compound order
  std::vector<Collider*> followers_;  // its triggers
};

}  // namespace engine
