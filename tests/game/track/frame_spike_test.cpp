// Long frames (a hitch of 0.1 s, 0.25 s, or the engine's 1/3 s clamp) against every obstacle the
// generator lays: a frame that long must not carry the runner through what a steady 60 frames a
// second would have stopped him at, and the lane change and jump routines still finish.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/runner_prefab.h"
#include "game/level/track_parts.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/track/Makesupway.h"
#include "tests/support/support.h"

namespace {

using game::Playermuving;
namespace obstacle = game::level::obstacle;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 16;

struct SpikeFixture : ::testing::Test {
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
    for (float s : {-1.0f, 1.0f}) {
      engine::GameObject* w = engine::GameObject::create(s < 0 ? "wall_l" : "wall_r");
      w->set_tag("wall");
      w->transform.set_position({s * (game::level::kWallInnerX + 0.2f), 2.3f, 300});
      w->add<engine::BoxCollider>(glm::vec3(0.4f, 5, 800));
    }
    engine::GameObject::create("Makesupway")->add<game::Makesupway>();
    auto parts = game::level::build_runner({0, 0.8f, 0}, true);
    eng.end_batch();
    p = parts.movement;
    rb = p->rb.get();
    fx.frames(30);
  }
  void TearDown() override { game::reset_class_state(); }

  glm::vec3 pos() const { return p->transform().position(); }
  // Standing still at (x, 0.8, 20), settled, the run not yet going.
  void stand(float x) {
    Playermuving::isplay = false;
    rb->set_velocity({0, 0, 0});
    p->animationPlayer->set_bool("die", false);
    p->transform().set_position({x, 0.8f, 20});
    fx.frames(24);
  }
};

// Every kind the generator lays, at the height it lays it, in the lane of its hazard.
struct Kind {
  const char* name;
  float y;
  float x;
  float speed = 0;  // a rolling train's own speed toward him, made in its frame step
};
const Kind kKinds[] = {
    {obstacle::kTrainRed, 1.6f, 0},        {obstacle::kTrainBlue, 1.6f, 0},       {obstacle::kRamp, 0.6f, 0},
    {obstacle::kMovingTrain, 2.0f, 0, 10}, {obstacle::kMovingTrain, 1.6f, 0, 10}, {obstacle::kBarLow, 0.5f, 0},
    {obstacle::kBarHigh, 1.4f, 0},         {obstacle::kBarTallest, 2.0f, 0},      {obstacle::kBridge, 2.4f, 0},
    {obstacle::kBridgeLeft, 2.4f, 0},      {obstacle::kBridgeRight, 2.4f, 0},     {obstacle::kPoles, 2.0f, -1.25f},
    {obstacle::kPoles, 2.0f, 1.25f},
};

struct Outcome {
  bool crashed = false;
  float z = 0;      // where he crashed, or where the run was called a pass
  int frame = -1;   // the frame it happened in
  float max_x = 0;  // the widest |x| seen on the way
};

}  // namespace

TEST_F(SpikeFixture, ALongFrameOnTheWayInMeetsEveryObstacleAsSteadyFramesDo) {
  int crashes = 0;
  for (const Kind& k : kKinds) {
    // The run at a steady 60 a second, then the same run with one long frame where the next
    // step would have taken him through: half the long step before the place he met it.
    Outcome steady;
    std::vector<float> zs;  // z at the start of each frame of the steady run
    for (double spike : {0.0, 0.1, 0.25, 1.0 / 3.0, 1.0}) {
      SCOPED_TRACE(testing::Message() << k.name << " at y " << k.y << " x " << k.x << ", spike " << spike);
      stand(k.x);
      const float z0 = pos().z;
      engine::GameObject* o = engine::instantiate(eng.find_template(k.name), {k.x, k.y, z0 + 14});
      ASSERT_NE(o, nullptr);
      Playermuving::isplay = true;
      Playermuving::speedmuving = kSpeed;
      const float meet = steady.frame >= 0 ? steady.z : z0 + 14;
      // The clamp makes a 1 s hitch a 1/3 s frame.
      const float long_step = kSpeed * static_cast<float>(std::min(spike, 1.0 / 3.0));
      int spike_frame = -1;
      if (spike > 0) {
        for (size_t f = 0; f < zs.size(); ++f) {
          if (zs[f] >= meet - 0.5f * long_step) {
            spike_frame = static_cast<int>(f);
            break;
          }
        }
        ASSERT_GE(spike_frame, 0);
      }
      Outcome out;
      for (int f = 0; f < 300; ++f) {
        if (spike == 0) zs.push_back(pos().z);
        fx.frames(1, f == spike_frame ? spike : kFrame);
        out.max_x = std::max(out.max_x, std::fabs(pos().x));
        if (!Playermuving::isplay) {
          out = {true, pos().z, f, out.max_x};
          break;
        }
        if (pos().z > z0 + 30) {
          out = {false, pos().z, f, out.max_x};
          break;
        }
      }
      ASSERT_GE(out.frame, 0) << "neither a crash nor a pass";
      EXPECT_LE(out.max_x, 3.0f);
      if (spike == 0) {
        steady = out;
        crashes += out.crashed;
      } else {
        EXPECT_EQ(out.crashed, steady.crashed) << "steady frames " << (steady.crashed ? "crashed" : "passed")
                                               << " at z " << steady.z << ", the long frame's run at z " << out.z;
        // Met within one physics step's share of the move of where steady frames met it; a rolling
        // train makes its own long frame's move at once, after the physics steps.
        if (steady.crashed) {
          EXPECT_NEAR(out.z, steady.z, kSpeed * 0.02f + 0.3f + k.speed * long_step / kSpeed);
        }
      }
      Playermuving::isplay = false;
      engine::destroy(o);
      fx.frames(1);
    }
  }
  EXPECT_GT(crashes, 5) << "the table holds head-on fronts";
}

TEST_F(SpikeFixture, LaneChangesAndJumpsFinishThroughLongFrames) {
  struct Case {
    const char* what;
    int lane_dir;  // +1 left, -1 right, 0 a jump
    double spike;
  };
  const Case cases[] = {
      {"left, 0.1 s", +1, 0.1},      {"left, 0.25 s", +1, 0.25}, {"right, 1/3 s", -1, 1.0 / 3.0},
      {"right, 1 s hitch", -1, 1.0}, {"jump, 0.1 s", 0, 0.1},    {"jump, 0.25 s", 0, 0.25},
      {"jump, 1/3 s", 0, 1.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stand(0);
    Playermuving::isplay = true;
    Playermuving::speedmuving = kSpeed;
    fx.frames(10);
    const float z0 = pos().z;
    int n = 0;
    if (c.lane_dir != 0) {
      p->start_routine(c.lane_dir > 0 ? p->Muvingleft() : p->Muvingright());
    } else {
      p->Jump();
    }
    float max_x = 0, max_y = 0;
    // A long frame just after the start, another in the middle, and steady frames around them.
    for (int f = 0; f < 120; ++f, ++n) {
      fx.frames(1, (f == 2 || f == 12) ? c.spike : kFrame);
      max_x = std::max(max_x, std::fabs(pos().x));
      max_y = std::max(max_y, pos().y);
    }
    EXPECT_TRUE(Playermuving::isplay);
    EXPECT_LE(max_x, 3.0f);
    const float lane = c.lane_dir == 0 ? 0.0f : c.lane_dir * game::lanes::kWidth;
    EXPECT_NEAR(pos().x, lane, 2e-3f) << "not settled in a lane";
    EXPECT_NEAR(pos().y, 0.8f, 0.1f) << "not back on the ground";
    if (c.lane_dir == 0) {
      EXPECT_GT(max_y, 2.0f) << "the jump never rose";
    }
    // Forward all the while, by the frames' time at his speed (the routines' 0.2 nudges aside).
    const double t = 118 * kFrame + 2 * std::min(c.spike, 1.0 / 3.0);
    EXPECT_NEAR(pos().z - z0, kSpeed * t, 0.5);
  }
}

// At the usual frame rate the frame step is the runner's one forward move: each frame adds
// exactly speed × frame time, in float, to his z, and nothing else moves him along z.
TEST_F(SpikeFixture, SteadyFramesMoveHimOnceAFrameBitForBit) {
  stand(0);
  Playermuving::isplay = true;
  Playermuving::speedmuving = kSpeed;
  const float step = kSpeed * static_cast<float>(kFrame);
  fx.frames(2);
  for (int f = 0; f < 600; ++f) {
    const float z = pos().z;
    fx.frames(1);
    ASSERT_EQ(pos().z, z + step) << "frame " << f;
  }
}
