// The moving hazards: the moving train rolling out and rewinding, the blinking power pole, and
// the stand-alone train spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/game.h"
#include "game/level/runner_prefab.h"
#include "game/level/track_parts.h"
#include "game/runner/Playermuving.h"
#include "game/track/Cotdien.h"
#include "game/track/Makeship.h"
#include "game/track/Shipmuving.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/support.h"

namespace {

using game::Playermuving;

struct TrainsFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  void SetUp() override {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    game::level::register_obstacle_templates(eng);
  }
  void TearDown() override { game::reset_class_state(); }
  void seconds(double s) { fx.seconds(s); }
};

TEST_F(TrainsFixture, MovingTrainRollsOutRewindsAndWaitsAtLowSpeed) {
  struct Case {
    float speed;
    float runner_z;  // start of the train at 100
    float body_offset;
    double after;
    float want_offset;  // body z minus start z, within 0.3
  };
  const Case cases[] = {
      {16, 60, 0, 1.0, -10},     // in range: rolls 10 units a second
      {16, 10, 0, 1.0, 0},       // more than 50 before it: waits
      {10, 60, 0, 1.0, 0},       // paused or starting slowly: waits
      {5, -500, -46, 0.02, 0},   // rolled out past 45: back at the start, wherever the runner is
      {16, 60, -44.9f, 0.1, 0},  // rewinds as it passes 45 and rolls again
      {16, 179, -20, 0.02, 0},   // the runner is 79 past it: reset for the next use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runner_z);
    game::reset_class_state();
    eng.begin_batch();
    auto parts = game::level::build_runner({2.5f, 0.8f, c.runner_z}, false);
    parts.runner->get<engine::Rigidbody>()->set_use_gravity(false);
    engine::GameObject* train =
        engine::instantiate(eng.find_template(game::level::obstacle::kMovingTrain), {0, 1.6f, 100});
    eng.end_batch();
    fx.frames(1);
    engine::GameObject* body = train->find_child("tauchetdi");
    ASSERT_NE(body, nullptr);
    body->transform.set_local_position({0, 0, c.body_offset});
    Playermuving::isplay = true;
    Playermuving::speedmuving = c.speed;
    seconds(c.after);
    const float offset = body->transform.position().z - 100;
    if (c.body_offset == -44.9f) {
      // Back at the start and rolled on from there, not past 45.
      EXPECT_GT(offset, -1.5f);
    } else {
      EXPECT_NEAR(offset, c.want_offset, 0.3f);
    }
    Playermuving::isplay = false;
    engine::destroy(train);
    engine::destroy(parts.runner);
    engine::destroy(parts.checkdie);
    fx.frames(1);
  }
}

TEST_F(TrainsFixture, MovingTrainKeepsStillWithoutARun) {
  eng.begin_batch();
  game::level::build_runner({2.5f, 0.8f, 60}, false);
  engine::GameObject* train =
      engine::instantiate(eng.find_template(game::level::obstacle::kMovingTrain), {0, 1.6f, 100});
  eng.end_batch();
  Playermuving::speedmuving = 16;
  seconds(1);
  EXPECT_FLOAT_EQ(train->find_child("tauchetdi")->transform.position().z, 100);
}

TEST_F(TrainsFixture, MovingTrainSwitchedOffMidRollComesBackAtItsStart) {
  eng.begin_batch();
  auto parts = game::level::build_runner({2.5f, 0.8f, 60}, false);
  parts.runner->get<engine::Rigidbody>()->set_use_gravity(false);
  engine::GameObject* train =
      engine::instantiate(eng.find_template(game::level::obstacle::kMovingTrain), {0, 1.6f, 100});
  eng.end_batch();
  Playermuving::isplay = true;
  Playermuving::speedmuving = 16;
  seconds(1);
  engine::GameObject* body = train->find_child("tauchetdi");
  ASSERT_LT(body->transform.position().z, 95);
  // Passed and switched off while rolling, then placed again further on.
  train->set_active(false);
  fx.frames(1);
  train->transform.set_position({0, 1.6f, 400});
  train->set_active(true);
  EXPECT_FLOAT_EQ(body->transform.position().z, 400);
}

TEST_F(TrainsFixture, PoleLampBlinksEveryHalfSecond) {
  engine::GameObject* pole = engine::instantiate(eng.find_template(game::level::obstacle::kPoles), {1.25f, 2.0f, 0});
  engine::GameObject* lamp = pole->find_child("cd");
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(pole->get<game::Cotdien>(), nullptr);
  // Sampled in the middle of each half second: as built, off, on, off, on.
  const bool want[] = {true, false, true, false, true};
  for (int k = 0; k < 5; ++k) {
    fx.frames(k == 0 ? 15 : 30);
    EXPECT_EQ(lamp->active_self(), want[k]) << k;
  }
}

TEST_F(TrainsFixture, SpawnerLaysGroupsOfOneThreeOrFive) {
  eng.register_template("test/ship", [] { return engine::GameObject::create("spawned"); });
  eng.begin_batch();
  auto* spawner = engine::GameObject::create("Makeship")->add<game::Makeship>();
  spawner->ship = eng.find_template("test/ship");
  eng.end_batch();
  seconds(2);
  EXPECT_EQ(game::Makeship::makeshipinstan.get(), spawner);
  const float starts[] = {0, 40, 80, 120, 160, 200, 232};
  std::map<float, int> at_start;  // trains standing exactly on a group's start
  int trains = 0;
  for (const auto& o : eng.objects()) {
    if (o->name() != "spawned" || o->destroying()) continue;
    ++trains;
    const glm::vec3 at = o->transform.position();
    EXPECT_FLOAT_EQ(at.y, 1.6f);
    EXPECT_TRUE(at.x == 0 || at.x == -2.5f || at.x == 2.5f) << at.x;
    // A group runs at most five trains, 8 apart, from its start.
    bool in_a_group = false;
    for (float s : starts) {
      const float d = at.z - s;
      in_a_group |= d >= 0 && d <= 32 && std::fmod(d, 8.0f) == 0;
      if (d == 0) at_start[s] += 1;
    }
    EXPECT_TRUE(in_a_group) << at.z;
  }
  EXPECT_EQ(at_start.size(), 7u);
  EXPECT_GE(trains, 7);
  EXPECT_LE(trains, 35);
  // The last group's advance is kept for a next laying.
  const float d = spawner->datalocation;
  EXPECT_TRUE(d == 232 || d == 256 || d == 272) << d;
}

}  // namespace
