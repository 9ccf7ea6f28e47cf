#pragma once
// The physics subsystem on Bullet. Each step: moved transforms are pushed to Bullet, one 0.02 s
// step runs, dynamic bodies are pulled back into their transforms, and then the pairs touching
// where the step left everything are compared with the last step's to send trigger exits,
// enters and stays, then collision exits, enters and stays. Bullet never calls game code:
// handlers run after the step, in the order the colliders were made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/contact.h"
#include "engine/scene/world_shift.h"

class btCollisionObject;
class btPersistentManifold;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public Subsystem, public WorldShiftListener {
 public:
  // Closer than this counts as touching: real overlap, not bounding boxes or Bullet's margins.
  static constexpr float kTouchDistance = 1e-3f;

  struct Stats {
    size_t objects = 0;              // Bullet collision objects in the world
    size_t active_objects = 0;       // of which Bullet moves or re-checks each step
    size_t static_pose_updates = 0;  // static colliders re-placed in the last step
    size_t broadphase_pairs = 0;     // pairs Bullet looks at closely
    size_t touching_pairs = 0;
    size_t most_pairs = 0;  // the most pairs reported in one step so far (their lists' room)
    size_t most_events = 0;
  };

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const { return gravity_; }
  void set_gravity(const glm::vec3& g);

  void physics_step(float dt) override;
  void scene_loaded() override;

  // How far the frame has gone past the last step, in steps (0..1): what the renderer feeds to
  // Rigidbody::interpolated_pose.
  float interpolation_alpha() const;

  // Counts read now from Bullet, plus what the last step did.
  Stats stats() const;

  // Bodies follow a shift of the whole world with their speeds and their last stepped poses
  // (physics_shift.cpp); static colliders are re-placed by the next step as moved.
  void on_world_shift(const glm::vec3& offset) override;

 private:
  friend class Collider;
  friend class Rigidbody;

  // What colliders and bodies report.
  void collider_activated(Collider* c);
  void collider_deactivated(Collider* c);
  void collider_changed(Collider* c);
  void collider_mode_changed(Collider* c);
  void collider_gone(Collider* c);
  void body_activated(Rigidbody* b);
  void body_deactivated(Rigidbody* b);
  void body_kinematic_changed(Rigidbody* b);
  void body_gone(Rigidbody* b);

  struct Bullet;
  struct Pair {
    Collider* a = nullptr;  // created before b
    Collider* b = nullptr;
    bool trigger = false;
    glm::vec3 relative_velocity{0.0f};                       // a's body minus b's
    std::array<ContactPoint, Contact::kMaxPoints> points{};  // normals from b toward a
    int point_count = 0;
  };
  enum class Event : uint8_t {
    trigger_exit,
    trigger_enter,
    trigger_stay,
    collision_exit,
    collision_enter,
    collision_stay
  };
  struct Queued {
    Event event;
    Pair pair;
  };

  static bool wants_world(const Collider* c);
  static bool wants_world(const Rigidbody* b);
  static bool may_pair(const btCollisionObject* a, const btCollisionObject* b);
  Collider* collider_of(const btCollisionObject* o, int child) const;

  void prepare(Collider* c);
  void flush_pending();
  void add_body(Rigidbody* b);
  void remove_body(Rigidbody* b);
  void add_collider(Collider* c);
  void remove_collider(Collider* c);
  void rebuild_compound(Rigidbody* b);
  void place_object(Collider* c);
  void reshape_object(Collider* c, const glm::vec3& scale);
  void refresh_child(Collider* c);
  void refresh_dirty();
  void push_fixed();
  bool moved_between_bodies(Collider* c);
  void reattach();
  void push_bodies();
  void pull_bodies();
  void collect_pairs();
  void collect_manifold(const btPersistentManifold* m);
  Pair& pair_for(Collider* a, Collider* b, bool may_repeat, size_t& last);
  void queue_events();
  void dispatch();
  void deliver(const Queued& q);
  void drop_pairs(const Collider* c);

  std::unique_ptr<Bullet> bt_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<Rigidbody*> bodies_;
  // Static colliders with what is read of them every step, side by side: checking hundreds of
  // them for a move is one load each.
  struct Fixed {
    Collider* collider;
    const Transform* transform;
    uint64_t seen;
  };
  std::vector<Fixed> fixed_;
  std::vector<Rigidbody*> pending_bodies_;
  std::vector<Collider*> pending_colliders_;
  std::vector<Collider*> dirty_;
  std::vector<Collider*> scratch_;
  std::vector<Collider*> reattach_;
  std::vector<Pair> touching_, next_;
  std::vector<Queued> queue_;
  Stats stats_;
};

// The current engine's physics world, or null when it has none.
PhysicsWorld* physics();

}  // namespace engine
