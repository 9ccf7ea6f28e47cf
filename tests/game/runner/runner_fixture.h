#pragma once
// A level stripped to the runner: floor, saved data, the runner's body and the input objects.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "tests/support/support.h"

namespace runner_test {

struct RunnerFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::Playermuving* p = nullptr;
  engine::Rigidbody* rb = nullptr;

  void SetUp() override {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    eng.begin_batch();
    engine::GameObject::create("data")->add<game::managerdata>();
    // The floor's top is where the body rests at y = 0.8.
    engine::GameObject* floor = engine::GameObject::create("floor");
    floor->set_tag("mai");
    floor->transform.set_position({0, -0.165f - 0.5f, 500});
    floor->add<engine::BoxCollider>(glm::vec3(20, 1, 1200));
    auto parts = game::level::build_runner({0, 0.8f, 5}, false);
    game::level::build_input_objects();
    eng.end_batch();
    p = parts.movement;
    rb = p->rb.get();
  }
  void TearDown() override { game::reset_class_state(); }

  void start_run(float speed = 16) {
    game::Playermuving::isplay = true;
    game::Playermuving::speedmuving = speed;
  }
  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  glm::vec3 pos() const { return p->transform().position(); }
  void place(glm::vec3 v) { p->transform().set_position(v); }
  // A drag from the middle of the screen, one step a frame.
  void drag(glm::vec2 from, glm::vec2 to, int steps = 3) {
    eng.input().push_pointer_down(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      eng.input().push_pointer_move(from + (to - from) * (static_cast<float>(i) / steps));
      frames(1);
    }
    eng.input().push_pointer_up(to);
    frames(1);
  }
  void tap(glm::vec2 at) {
    eng.input().push_pointer_down(at);
    frames(1);
    eng.input().push_pointer_up(at);
    frames(1);
  }
};

}  // namespace runner_test
