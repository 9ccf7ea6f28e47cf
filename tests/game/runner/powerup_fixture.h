#pragma once
// A run on an endless flat floor with the runner in full gear and the screen controller that
// keeps the power-up clocks, and no track: pickups are tagged trigger balls put in his way.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/level/mainlv.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/screens/UImanager.h"
#include "tests/support/support.h"

namespace powerup_test {

struct PowerUpFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::Playermuving* p = nullptr;
  game::UImanager* ui = nullptr;
  engine::Rigidbody* rb = nullptr;

  // Stored values to set before the level is built (upgrade levels, stocks).
  virtual void seed_store() {}

  void SetUp() override {
    game::reset_class_state();
    engine::time::set_scale(1);
    eng.add_system<engine::PhysicsWorld>();
    eng.add_system<engine::Animation>();
    eng.add_system<engine::Audio>(engine::AudioOutput::loopback);
    eng.begin_batch();
    engine::GameObject::create("managerdata")->add<game::managerdata>();
    engine::GameObject* floor = engine::GameObject::create("floor");
    floor->set_tag("mai");
    floor->transform.set_position({0, -0.165f - 0.5f, 1000});
    floor->add<engine::BoxCollider>(glm::vec3(20, 1, 2400));
    game::level::build_runner({0, 0.8f, 5});
    game::level::build_input_objects();
    game::level::build_screens();
    eng.end_batch();
    seed_store();
    frames(1);
    p = game::Playermuving::player.get();
    ui = game::UImanager::uimanager.get();
    ASSERT_TRUE(p && ui);
    rb = p->rb.get();
    game::level::start_run_without_screens();
    seconds(0.5);
  }
  void TearDown() override {
    game::reset_class_state();
    engine::time::set_scale(1);
  }

  game::managerdata& data() { return *game::managerdata::manager; }
  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.frames(static_cast<int>(s * 60 + 0.5)); }
  glm::vec3 pos() const { return p->transform().position(); }
  static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }
  // A bar's panel is up (the in-run display itself stays hidden in a run without screens).
  static bool up(const engine::Ref<engine::GameObject>& panel) { return panel && panel->active_self(); }

  // A pickup `ahead` units in front of the runner, in his lane and at his height unless told.
  engine::GameObject* put(const std::string& tag, float ahead = 3, const std::string& name = "") {
    return put_at(tag, {pos().x, pos().y, pos().z + ahead}, name);
  }
  engine::GameObject* put_at(const std::string& tag, glm::vec3 at, const std::string& name = "") {
    engine::GameObject* o = engine::GameObject::create(name.empty() ? tag : name);
    o->set_tag(tag);
    o->transform.set_position(at);
    o->add<engine::SphereCollider>(0.5f)->set_trigger(true);
    return o;
  }
  // Puts a pickup in the way and runs until the runner has gone through it.
  engine::Ref<engine::GameObject> take(const std::string& tag, const std::string& name = "") {
    engine::Ref<engine::GameObject> o = put(tag, 2, name);
    seconds(0.3);
    return o;
  }
};

}  // namespace powerup_test
