#pragma once
// The level's track on its own: saved data, the runner and the real scenery, obstacles and
// generator, without the screens, the camera rig or the chaser.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/mainlv.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/track/Makesupway.h"
#include "tests/support/support.h"

namespace track_test {

using game::Makesupway;
using game::Playermuving;

struct TrackFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  Makesupway* gen = nullptr;
  Playermuving* p = nullptr;

  // `new_game`: the tutorial was never finished (no stored "hd"). `starter`: keep the level's
  // own run starter, which begins a run a second in.
  void build(bool new_game = false, bool starter = false) {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    if (!new_game) {
      engine::store().set_int("hd", 1);
      engine::store().flush();
    }
    eng.begin_batch();
    engine::GameObject::create("managerdata")->add<game::managerdata>();
    auto parts = game::level::build_runner({0, 0.8f, 0}, false);
    game::level::build_track_objects();
    eng.end_batch();
    p = parts.movement;
    gen = Makesupway::makemap.get();
    if (!starter) engine::destroy(engine::find_object("TrackStarter"));
  }
  void TearDown() override { game::reset_class_state(); }

  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  // Long enough for the start-up build, the pattern chain and the start-up patterns.
  void finish_startup() { seconds(4.5); }
  void runner_to(float z) {
    glm::vec3 at = p->transform().position();
    at.z = z;
    p->transform().set_position(at);
  }
  static float first_z(const Makesupway::List& l) { return l.empty() || !l[0] ? NAN : l[0]->transform.position().z; }
  // Patterns whose first object lies in [lo, hi].
  std::vector<int> patterns_between(float lo, float hi) const {
    std::vector<int> out;
    for (int n = 1; n <= 20; ++n) {
      const float z = first_z(gen->mapemty[static_cast<size_t>(n)]);
      if (z >= lo && z <= hi) out.push_back(n);
    }
    return out;
  }
};

}  // namespace track_test
