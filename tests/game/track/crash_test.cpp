// The runner's side of every solid contact, against the level's real obstacle templates: a
// deadly front, a stumble on a train's side, the hoverboard rescue, roofs and flying high.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/managerdata.h"
#include "game/game.h"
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
    game::add_subsystems(eng, std::nullopt);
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
  void seconds(double s) { fx.seconds(s); }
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

TEST_F(CrashFixture, ARollingTrainsFrontKillsHeadOnWithoutShovingHimBack) {
  // The rolling train meets him at 26 units a second together. Its front must stop him and
  // kill him where they meet, as a standing train's does, never carry him back down the track.
  for (float y : {1.6f, 2.0f}) {
    SCOPED_TRACE(y);
    Playermuving::isplay = false;
    rb->set_velocity({0, 0, 0});
    p->animationPlayer->set_bool("die", false);
    p->transform().set_position({0, 0.8f, pos().z});
    seconds(0.3);
    const float z0 = pos().z;
    engine::GameObject* train = put(obstacle::kMovingTrain, {0, y, z0 + 40});
    const engine::GameObject* front = train->find_descendant("front");
    ASSERT_NE(front, nullptr);
    run();
    for (int frames = 0; frames < 180 && Playermuving::isplay; ++frames) fx.frames(1);
    EXPECT_FALSE(Playermuving::isplay) << "no crash in 3 s";
    EXPECT_TRUE(flag("die"));
    const float met = front->transform.position().z;
    EXPECT_LT(met, z0 + 40 - 4 - 1) << "the train never rolled";
    // Touching the front's face (0.15 in front of its centre; his capsule's radius is 0.46).
    EXPECT_NEAR(pos().z, met - 0.15f - 0.46f, 0.05f);
    // Dead, he stays where he fell.
    const float fell = pos().z;
    seconds(0.5);
    EXPECT_NEAR(pos().z, fell, 0.1f);
    engine::destroy(train);
    seconds(0.1);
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

namespace {

// Every kind the generator lays, at the height it lays it.
struct Kind {
  const char* name;
  float y;
  std::vector<float> lanes;  // where its hazard stands across the track
};

const Kind kKinds[] = {
    {obstacle::kTrainRed, 1.6f, {-2.5f, 0, 2.5f}},
    {obstacle::kTrainBlue, 1.6f, {-2.5f, 0, 2.5f}},
    {obstacle::kRamp, 0.6f, {-2.5f, 0, 2.5f}},
    {obstacle::kMovingTrain, 2.0f, {-2.5f, 0, 2.5f}},
    {obstacle::kMovingTrain, 1.6f, {0}},
    {obstacle::kBarLow, 0.5f, {-2.5f, 0, 2.5f}},
    {obstacle::kBarHigh, 1.4f, {-2.5f, 0, 2.5f}},
    {obstacle::kBarTallest, 2.0f, {-2.5f, 0, 2.5f}},
    {obstacle::kBridge, 2.4f, {0}},
    {obstacle::kBridgeLeft, 2.4f, {0}},
    {obstacle::kBridgeRight, 2.4f, {0}},
    {obstacle::kPoles, 2.0f, {-1.25f, 1.25f}},
};

struct WalledCrash : CrashFixture {
  void SetUp() override {
    CrashFixture::SetUp();
    // The level's walls: inner faces at ±3.4.
    for (float s : {-1.0f, 1.0f}) {
      engine::GameObject* w = engine::GameObject::create(s < 0 ? "wall_l" : "wall_r");
      w->set_tag("wall");
      w->transform.set_position({s * (game::level::kWallInnerX + 0.2f), 2.3f, 300});
      w->add<engine::BoxCollider>(glm::vec3(0.4f, 5, 800));
    }
    fx.frames(1);
  }
};

}  // namespace

TEST_F(WalledCrash, EveryObstacleFromEveryLaneAndSideIsACrashOrAPassNeverAStandstill) {
  int crashes = 0, passes = 0;
  for (const Kind& k : kKinds) {
    for (float at : k.lanes) {
      for (float from : {-2.5f, 0.0f, 2.5f}) {
        // -1 and +1: a lane change (or a push at the wall from an outer lane) just before it.
        for (int swipe : {0, -1, 1}) {
          SCOPED_TRACE(testing::Message() << k.name << " at y " << k.y << " x " << at << ", runner from x " << from
                                          << ", swipe " << swipe);
          Playermuving::isplay = false;
          rb->set_velocity({0, 0, 0});
          p->animationPlayer->set_bool("die", false);
          p->transform().set_position({from, 0.8f, 20});
          seconds(0.4);
          const float z0 = pos().z;
          engine::GameObject* o = put(k.name, {at, k.y, z0 + 14});
          run();
          bool swiped = swipe == 0;
          std::vector<float> zs;
          bool done = false;
          for (int f = 0; f < 240 && !done; ++f) {
            fx.frames(1);
            if (!swiped && pos().z >= z0 + 10) {
              p->start_routine(swipe > 0 ? p->Muvingleft() : p->Muvingright());
              swiped = true;
            }
            if (!Playermuving::isplay) {
              ++crashes;
              done = true;
              break;
            }
            zs.push_back(pos().z);
            // Running on, he covers at least half his speed's worth in any quarter second.
            if (zs.size() > 15) {
              const float covered = zs.back() - zs[zs.size() - 16];
              ASSERT_GT(covered, 0.5f * 16 * 0.25f) << "standing still at z " << pos().z << " x " << pos().x;
            }
            if (pos().z > z0 + 26) {
              ++passes;
              done = true;
            }
          }
          EXPECT_TRUE(done) << "neither a crash nor a pass";
          Playermuving::isplay = false;
          engine::destroy(o);
        }
      }
    }
  }
  // The table holds both outcomes: head-on fronts kill, ramps and gaps let him through.
  EXPECT_GT(crashes, 20);
  EXPECT_GT(passes, 20);
}

TEST_F(CrashFixture, TrainsCollideWhereTheyAreDrawn) {
  // Roof and front measured against the drawn carriage, for the standing and the moving kind
  // at each height the generator gives them.
  struct Case {
    const char* name;
    float y;
  };
  for (Case c :
       {Case{obstacle::kTrainRed, 1.6f}, Case{obstacle::kMovingTrain, 2.0f}, Case{obstacle::kMovingTrain, 1.6f}}) {
    SCOPED_TRACE(testing::Message() << c.name << " at " << c.y);
    engine::GameObject* o = put(c.name, {0, c.y, pos().z + 60});
    fx.frames(1);
    const engine::GameObject* roof = o->find_descendant("roof");
    const engine::GameObject* front = o->find_descendant("front");
    const engine::GameObject* carriage = o->find_descendant("carriage");
    ASSERT_TRUE(roof && front && carriage);
    const auto* look = carriage->get<engine::MeshRenderer>();
    ASSERT_TRUE(look && look->mesh);
    const glm::mat4 m = look->transform().local_to_world();
    const float drawn_bottom = (m * glm::vec4(look->mesh->bounds().min, 1)).y;
    const auto* roof_box = roof->get<engine::BoxCollider>();
    const float roof_top = roof->transform.position().y + roof_box->size().y * 0.5f;
    // From the wheels' bottom to the roof's top, as drawn.
    EXPECT_NEAR(roof_top - drawn_bottom, game::level::kRoofTop - game::level::kTrackFloor, 0.02f);
    const auto* front_box = front->get<engine::BoxCollider>();
    EXPECT_NEAR(front->transform.position().y - front_box->size().y * 0.5f, drawn_bottom, 0.02f);
    engine::destroy(o);
    fx.frames(1);
  }
}

using LevelWalls = track_test::TrackFixture;

TEST_F(LevelWalls, StopAnOutwardLaneChangeAtTheRail) {
  build();
  finish_startup();
  int walls = 0;
  for (const auto& o : eng.objects()) {
    if (!o || o->destroying() || o->tag() != "wall") continue;
    const auto* box = o->get<engine::BoxCollider>();
    if (!box) continue;
    const float x = o->transform.position().x;
    const float inner = std::fabs(x) - box->size().x * 0.5f * std::fabs(o->transform.lossy_scale().x);
    EXPECT_NEAR(inner, game::level::kWallInnerX, 1e-3f) << o->name();
    ++walls;
  }
  EXPECT_GE(walls, 4);
}
