// The runner's side of every solid contact, against the level's real obstacle templates: a
// deadly front, a stumble on a train's side, the hoverboard rescue, roofs and flying high.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/data/managerdata.h"
#include "game/level/runner_prefab.h"
#include "game/level/track_parts.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/track/Makesupway.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/support.h"

namespace {

using game::Playermuving;
namespace obstacle = game::level::obstacle;

struct CrashFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  Playermuving* p = nullptr;
  engine::Rigidbody* rb = nullptr;

  void SetUp() override {
    game::reset_class_state();
    eng.add_system<engine::PhysicsWorld>();
    eng.add_system<engine::Animation>();
    game::level::register_obstacle_templates(eng);
    eng.begin_batch();
    engine::GameObject::create("data")->add<game::managerdata>();
    engine::GameObject* floor = engine::GameObject::create("floor");
    floor->set_tag("mai");
    floor->transform.set_position({0, game::level::kTrackFloor - 0.5f, 200});
    floor->add<engine::BoxCollider>(glm::vec3(20, 1, 600));
    // A generator with nothing to lay: the rescue's clean-up needs one to hand the run back.
    engine::GameObject::create("Makesupway")->add<game::Makesupway>();
    auto parts = game::level::build_runner({0, 0.8f, 0}, true);
    eng.end_batch();
    p = parts.movement;
    rb = p->rb.get();
    fx.frames(30);
  }
  void TearDown() override { game::reset_class_state(); }

  engine::GameObject* put(const char* name, glm::vec3 at) { return engine::instantiate(eng.find_template(name), at); }
  void run(float speed = 16) {
    Playermuving::isplay = true;
    Playermuving::speedmuving = speed;
  }
  bool flag(const char* f) const { return p->animationPlayer && p->animationPlayer->get_bool(f); }
  void seconds(double s) { fx.frames(static_cast<int>(s * 60 + 0.5)); }
  glm::vec3 pos() const { return p->transform().position(); }
};

TEST_F(CrashFixture, ADeadlyFrontKillsUnlessFlying) {
  struct Case {
    const char* what;
    bool baycoin, baylongcoin;
    bool dies;
  };
  const Case cases[] = {
      {"running", false, false, true}, {"jetpack", true, false, false}, {"long flight", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p->transform().set_position({0, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    Playermuving::baycoin = c.baycoin;
    Playermuving::baylongcoin = c.baylongcoin;
    engine::GameObject* train = put(obstacle::kTrainRed, {0, 1.6f, pos().z + 10});
    const float front = train->transform.position().z - 4;
    run();
    seconds(1.5);
    EXPECT_EQ(Playermuving::isplay, !c.dies);
    EXPECT_EQ(flag("die"), c.dies);
    EXPECT_LT(pos().z, front);
    if (c.dies) {
      EXPECT_FALSE(flag("jump"));
      EXPECT_FALSE(flag("cut"));
      EXPECT_FALSE(flag("again"));
      EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
    }
    Playermuving::isplay = false;
    engine::destroy(train);
    p->animationPlayer->set_bool("die", false);
    Playermuving::baycoin = Playermuving::baylongcoin = false;
    seconds(0.2);
  }
}

TEST_F(CrashFixture, ATrainsSideBouncesALaneChangeBackAndSnaps) {
  for (int k = 0; k < 5; ++k) put(obstacle::kTrainBlue, {2.5f, 1.6f, 8.0f + 8.0f * static_cast<float>(k)});
  p->transform().set_position({0, 0.8f, 14});
  run();
  seconds(0.2);
  p->start_routine(p->Muvingleft());
  // Part way over, the side of the train stops it.
  seconds(0.1);
  EXPECT_GT(pos().x, 0.3f);
  EXPECT_LT(pos().x, 1.2f);
  seconds(1.0);
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
}

TEST_F(CrashFixture, TheHoverboardTakesTheCrash) {
  Playermuving::van = true;
  put(obstacle::kTrainRed, {0, 1.6f, 12});
  run();
  float z_before = pos().z;
  int frames = 0;
  while (p->alowcallvan && frames < 120) {
    z_before = pos().z;
    fx.frames(1);
    ++frames;
  }
  ASSERT_FALSE(p->alowcallvan) << "no crash";
  EXPECT_NEAR(pos().z, z_before - 1.0f, 0.35f);
  EXPECT_FLOAT_EQ(pos().y, 3.5f);
  EXPECT_FALSE(Playermuving::isplay);
  EXPECT_FALSE(flag("die"));
  seconds(0.35);
  EXPECT_TRUE(Playermuving::isplay);  // the track was cleared and the run goes on
  EXPECT_FALSE(Playermuving::van);
  seconds(0.6);
  EXPECT_TRUE(p->alowcallvan);
}

TEST_F(CrashFixture, NothingBelowHurtsARunnerFlyingHigh) {
  for (const char* tag : {"die", "ship"}) {
    SCOPED_TRACE(tag);
    rb->set_use_gravity(false);
    rb->set_velocity({0, 0, 0});
    p->transform().set_position({0, 8.0f, pos().z});
    Playermuving::baylongcoin = true;
    p->lastvectoryx = 15;
    engine::GameObject* box = engine::GameObject::create("box");
    box->set_tag(tag);
    box->transform.set_position({0, 8.0f, pos().z + 3});
    box->add<engine::BoxCollider>(glm::vec3(2, 2, 0.3f));
    run();
    seconds(0.5);
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_FALSE(flag("die"));
    EXPECT_FALSE(p->touchtheship);
    EXPECT_TRUE(Playermuving::baylongcoin);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
    engine::destroy(box);
    Playermuving::isplay = false;
    seconds(0.1);
  }
}

TEST_F(CrashFixture, ARoofEndsALongFlightAndSnapsToTheLane) {
  put(obstacle::kTrainRed, {0, 1.6f, 18});
  p->transform().set_position({0.4f, 4.5f, 14.5f});
  Playermuving::baylongcoin = true;
  run(10);
  seconds(0.6);
  EXPECT_FALSE(Playermuving::baylongcoin);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  // Standing on the roof.
  EXPECT_NEAR(pos().y, game::level::kRoofTop - game::level::kTrackFloor + 0.8f, 0.05f);
  EXPECT_TRUE(Playermuving::isplay);
}

TEST_F(CrashFixture, MovesThePatternsAllowThrough) {
  // A jump clears a low barrier; a roll passes under a high and the tallest one; a ramp leads
  // up onto a carriage's roof.
  struct Case {
    const char* obstacle;
    float y;
    int move;  // 1 jump, 2 roll, 0 none
    bool survives;
  };
  const Case cases[] = {{obstacle::kBarLow, 0.5f, 0, false},  {obstacle::kBarLow, 0.5f, 1, true},
                        {obstacle::kBarHigh, 1.4f, 0, false}, {obstacle::kBarHigh, 1.4f, 2, true},
                        {obstacle::kBarHigh, 1.4f, 1, false}, {obstacle::kBarTallest, 2.0f, 2, true},
                        {obstacle::kTrainRed, 1.6f, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.obstacle) + " move " + std::to_string(c.move));
    p->transform().set_position({0, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    p->set_standing_shape();
    seconds(0.3);
    const float at = pos().z + 12;
    engine::GameObject* o = put(c.obstacle, {0, c.y, at});
    run();
    // Act 0.4 s before reaching it (the move's own timing decides the rest).
    seconds((12 - 6.4) / 16.0);
    if (c.move == 1) p->Jump();
    if (c.move == 2) p->start_routine(p->Muvingdow());
    seconds(1.2);
    EXPECT_EQ(Playermuving::isplay, c.survives);
    if (c.survives) {
      EXPECT_GT(pos().z, at + 2);
    }
    Playermuving::isplay = false;
    engine::destroy(o);
    seconds(0.6);
  }
}

TEST_F(CrashFixture, ARampLeadsOntoTheRoof) {
  put(obstacle::kRamp, {0, 0.6f, 16});
  put(obstacle::kTrainRed, {0, 1.6f, 24});
  put(obstacle::kTrainRed, {0, 1.6f, 32});
  p->transform().set_position({0, 0.8f, 4});
  run();
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    fx.frames(1);
    if (pos().z > 22 && pos().z < 34) highest = std::max(highest, pos().y);
  }
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_GT(highest, game::level::kRoofTop);
  EXPECT_GT(pos().z, 30);
}

}  // namespace
