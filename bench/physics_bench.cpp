// The cost of one physics step on a stretch of track like the game's: 250 static boxes and 600
// triggers along 1000 units, the hero's capsule teleported forward at the run speed through them
// (touching the ground and running through coins), and 5 % of the colliders moved each second.
// Reported as milliseconds per step and as a share of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace {

using namespace engine;

constexpr float kTrack = 1000;
constexpr float kRunSpeed = 16;
constexpr double kFrameBudget = 1.0 / 60.0;

class Counter : public Behaviour {
 public:
  long events = 0;
  void on_collision_enter(const Contact&) override { ++events; }
  void on_collision_stay(const Contact&) override { ++events; }
  void on_collision_exit(const Contact&) override { ++events; }
  void on_trigger_enter(Collider&) override { ++events; }
  void on_trigger_stay(Collider&) override { ++events; }
  void on_trigger_exit(Collider&) override { ++events; }
};

void BM_PhysicsStep(benchmark::State& state) {
  Engine eng;
  eng.add_system<PhysicsWorld>();
  std::vector<GameObject*> colliders;
  // Ground in 4-unit pieces under the middle lane.
  for (int i = 0; i < 250; ++i) {
    GameObject* o = GameObject::create("ground");
    o->transform.set_position({0, -0.5f, 4.0f * i + 2});
    o->add<BoxCollider>(glm::vec3(6, 1, 4));
    colliders.push_back(o);
  }
  // Coins in the three lanes; a third of them in the hero's.
  for (int i = 0; i < 600; ++i) {
    GameObject* o = GameObject::create("coin");
    o->transform.set_position({2.0f * (i % 3 - 1), 1, kTrack * i / 600.0f});
    o->add<BoxCollider>(glm::vec3(0.5f))->set_trigger(true);
    colliders.push_back(o);
  }
  GameObject* hero = GameObject::create("hero");
  hero->transform.set_position({0, 1, 2});
  hero->add<CapsuleCollider>(0.5f, 2.0f);
  hero->add<Rigidbody>()->set_freeze_rotation(true);
  auto* counter = hero->add<Counter>();
  eng.run_frames(10, Engine::kPhysicsStep);  // settle on the ground

  const float per_step = kRunSpeed * static_cast<float>(Engine::kPhysicsStep);
  const double moves_per_step = colliders.size() * 0.05 * Engine::kPhysicsStep;
  double move_acc = 0;
  size_t next_move = 0;
  std::vector<bool> shifted(colliders.size(), false);
  const long events_before = counter->events;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    glm::vec3 p = hero->transform.position();
    p.z = p.z + per_step > kTrack - 10 ? 2.0f : p.z + per_step;
    hero->transform.set_position(p);
    for (move_acc += moves_per_step; move_acc >= 1; move_acc -= 1) {
      // Sideways and back, so the track stays a track however long this runs.
      GameObject* o = colliders[next_move];
      o->transform.set_position(o->transform.position() + glm::vec3(shifted[next_move] ? -0.1f : 0.1f, 0, 0));
      shifted[next_move] = !shifted[next_move];
      next_move = (next_move + 7919) % colliders.size();
    }
    eng.frame(Engine::kPhysicsStep);  // exactly one step
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_per_step"] = seconds / n * 1e3;
  state.counters["percent_of_frame"] = seconds / n / kFrameBudget * 100;
  state.counters["events_per_step"] = static_cast<double>(counter->events - events_before) / n;
  state.counters["objects"] = static_cast<double>(eng.system<PhysicsWorld>()->stats().objects);
}

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
