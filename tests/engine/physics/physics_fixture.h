#pragma once
// A headless engine with a physics world, stepped one 0.02 s step per frame, and a behaviour
// that writes down every contact event it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "tests/support/support.h"

namespace physics_test {

using namespace engine;

// "<receiver>:<event>:<other>", in the order the engine sent them.
inline std::vector<std::string>& event_log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Behaviour {
 public:
  int trigger_enters = 0, trigger_stays = 0, trigger_exits = 0;
  int collision_enters = 0, collision_stays = 0, collision_exits = 0;
  std::vector<Contact> entered;           // collision enters, as received
  std::vector<Collider*> trigger_others;  // trigger enters, as received
  // Called after each event is recorded, so a test can act from inside a handler.
  std::function<void(const std::string& event)> then;

  void on_collision_enter(const Contact& c) override {
    ++collision_enters;
    entered.push_back(c);
    note("collision_enter", c.other);
  }
  void on_collision_stay(const Contact& c) override {
    ++collision_stays;
    note("collision_stay", c.other);
  }
  void on_collision_exit(const Contact& c) override {
    ++collision_exits;
    note("collision_exit", c.other);
  }
  void on_trigger_enter(Collider& other) override {
    ++trigger_enters;
    trigger_others.push_back(&other);
    note("trigger_enter", other.game_object());
  }
  void on_trigger_stay(Collider& other) override {
    ++trigger_stays;
    note("trigger_stay", other.game_object());
  }
  void on_trigger_exit(Collider& other) override {
    ++trigger_exits;
    note("trigger_exit", other.game_object());
  }

  int total() const {
    return trigger_enters + trigger_stays + trigger_exits + collision_enters + collision_stays + collision_exits;
  }

 private:
  void note(const char* event, GameObject* other) {
    event_log().push_back(game_object()->name() + ":" + event + ":" + other->name());
    if (then) then(event);
  }
};

// Moves its object forward in update(), the way the runner moves the hero: a teleport a frame.
class Mover : public Behaviour {
 public:
  explicit Mover(glm::vec3 velocity) : velocity_(velocity) {}
  void update() override { transform().set_position(transform().position() + velocity_ * float(time::delta())); }

 private:
  glm::vec3 velocity_;
};

struct PhysicsFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  Engine& eng = *fx.engine;
  PhysicsWorld& world = eng.add_system<PhysicsWorld>();

  PhysicsFixture() { event_log().clear(); }

  // One frame per step.
  void steps(int n) { eng.run_frames(n, Engine::kPhysicsStep); }

  static GameObject* object(const std::string& name, glm::vec3 pos, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent);
    o->transform.set_position(pos);
    return o;
  }
  static GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    GameObject* o = object(name, pos);
    o->add<BoxCollider>(size)->set_trigger(trigger);
    return o;
  }
  // A box whose top face is at y = 0: the ground.
  static GameObject* ground(glm::vec3 size = {40, 1, 200}) {
    return box("ground", {0, -0.5f, size.z * 0.5f - 20}, size);
  }
  // The hero's shape: a capsule 2 high with radius 0.5, rotation frozen, standing when y = 1.
  static Rigidbody* capsule_body(const std::string& name, glm::vec3 pos) {
    GameObject* o = object(name, pos);
    o->add<CapsuleCollider>(0.5f, 2.0f);
    auto* rb = o->add<Rigidbody>();
    rb->set_freeze_rotation(true);
    return rb;
  }
  static Rigidbody* sphere_body(const std::string& name, glm::vec3 pos, float radius = 0.5f, bool gravity = false) {
    GameObject* o = object(name, pos);
    o->add<SphereCollider>(radius);
    auto* rb = o->add<Rigidbody>();
    rb->set_use_gravity(gravity);
    return rb;
  }
};

}  // namespace physics_test
