// The humanoid pose library, judged by where the body ends up: feet, hands and head in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/humanoid.h"
#include "engine/core/log.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// Puts a generated skeleton into chosen moments of each named pose and measures world positions of
// its joints. Body builds the skeleton and gives it an Animator with one layer, holding a state
// for each name in this list. Tests then call at() to jump to a moment and p() to read a joint, so
// no real time has to pass. Heights are in y with the ground at 0, forward is +z and left is -x.
// The last test walks this same list, so a name added here is also checked for movement and, if it
// loops, for a clean join.
const char* const kPoses[] = {"idle",       "run",  "jump",   "roll", "side_left",
                              "side_right", "fall", "caught", "fly",  "ride"};

struct Body : testing_support::EngineFixture {
  GameObject* root = nullptr;
  Animator* animator = nullptr;
  Body() {
    engine->add_system<Animation>();
    root = GameObject::create("hero");
    humanoid::build_skeleton(root);
    // The controller is filled before the Animator receives it, and the joints exist by then too.
    auto c = std::make_shared<AnimatorController>();
    AnimLayer L;
    for (const char* n : kPoses) L.states.push_back(humanoid::state(n));
    c->layers.push_back(L);
    animator = root->add<Animator>(c);
  }
  // Shows `pose` at a fraction of its length, without letting time pass.
  void at(const char* pose, float phase) {
    animator->play(pose, 0, phase);
    // Advancing by nothing still writes the chosen pose to the joints, so p() can be called
    // straight after.
    animator->advance(0, 0);
  }
  // The joint must exist: the lookup is used without a null check.
  glm::vec3 p(const char* joint) const { return root->find_descendant(joint)->transform.position(); }
};

}  // namespace

TEST(Humanoid, TheSkeletonStandsOnTheGround) {
  // The plain fixture, with no Animator, so these are the heights of the skeleton as built.
  testing_support::EngineFixture f;
  GameObject* root = GameObject::create("hero");
  GameObject* hips = humanoid::build_skeleton(root);
  EXPECT_EQ(hips->name(), "hips");
  for (const char* j : {"hips", "torso", "head", "arm_l", "arm_r", "forearm_l", "forearm_r", "hand_l", "hand_r",
                        "leg_l", "leg_r", "shin_l", "shin_r", "foot_l", "foot_r"}) {
    EXPECT_NE(root->find_descendant(j), nullptr) << j;
  }
  EXPECT_NEAR(root->find_descendant("foot_l")->transform.position().y, 0.02f, 1e-4f);
  EXPECT_NEAR(root->find_descendant("head")->transform.position().y, 1.6f, 1e-4f);
  EXPECT_LT(root->find_descendant("hand_l")->transform.position().x, 0.0f);  // left is -x
}

TEST(Humanoid, RunSwingsArmsAgainstLegsAndKeepsFeetOutOfTheGround) {
  Body b;
  b.at("run", 0.25f);
  EXPECT_GT(b.p("foot_l").z, b.p("foot_r").z + 0.3f);  // left leg leads...
  EXPECT_LT(b.p("hand_l").z, b.p("hand_r").z - 0.2f);  // ...right arm with it
  // Half a cycle later the two sides have changed places.
  b.at("run", 0.75f);
  EXPECT_LT(b.p("foot_l").z, b.p("foot_r").z - 0.3f);
  EXPECT_GT(b.p("hand_l").z, b.p("hand_r").z + 0.2f);
  float low = 1e9f, hip_min = 1e9f, hip_max = -1e9f;
  // Samples the cycle in steps of 0.02 and keeps the lowest foot and the range of hip heights. The
  // foot joint may dip up to 3 cm below ground level.
  for (float ph = 0; ph < 1.0f; ph += 0.02f) {
    b.at("run", ph);
    low = std::min({low, b.p("foot_l").y, b.p("foot_r").y});
    hip_min = std::min(hip_min, b.p("hips").y);
    hip_max = std::max(hip_max, b.p("hips").y);
  }
  EXPECT_GT(low, -0.03f);
  EXPECT_GT(hip_max - hip_min, 0.04f);  // the body bounces with each stride
}

TEST(Humanoid, OneShotsDoWhatTheySay) {
  Body b;
  const float rest_head = 1.6f;
  b.at("jump", 0.4f);
  EXPECT_GT(b.p("foot_l").y, 0.3f);            // knees tucked up
  EXPECT_GT(b.p("hand_l").y, b.p("arm_l").y);  // arms thrown up

  b.at("roll", 0.5f);
  // Taking the higher of the two means both head and hips have to be under 1 m.
  EXPECT_LT(std::max(b.p("head").y, b.p("hips").y), 1.0f);  // small enough to pass under a barrier
  b.at("roll", 1.0f);
  EXPECT_NEAR(b.p("head").y, rest_head, 0.01f);  // and back up, ready for the run

  b.at("side_left", 0.4f);
  EXPECT_LT(b.p("head").x, b.p("hips").x - 0.1f);
  b.at("side_right", 0.4f);
  EXPECT_GT(b.p("head").x, b.p("hips").x + 0.1f);

  // Phase 1 of a one-shot has to be its final pose; wrapping round to the start would show the
  // body still upright.
  b.at("fall", 1.0f);
  EXPECT_LT(b.p("head").y, 0.6f);
  EXPECT_LT(b.p("head").z, b.p("hips").z);  // flat on the back

  b.at("caught", 0.3f);
  EXPECT_GT(b.p("hand_l").y, b.p("head").y);
  EXPECT_GT(b.p("hand_r").y, b.p("head").y);
}

TEST(Humanoid, EveryPoseMovesTheBodyAndLoopsJoinUp) {
  Body b;
  const char* const ends[] = {"head", "hand_l", "hand_r", "foot_l", "foot_r"};
  glm::vec3 rest[5];
  // Read before the first at(), as the reference each pose is compared with.
  for (int i = 0; i < 5; ++i) rest[i] = b.p(ends[i]);
  for (const char* name : kPoses) {
    SCOPED_TRACE(name);
    const AnimState s = humanoid::state(name);
    EXPECT_EQ(s.name, name);
    float moved = 0;
    // Keeps the largest shift over three moments and five joints, so one hand or foot moving more
    // than 5 cm is enough.
    for (float ph : {0.2f, 0.5f, 0.8f}) {
      b.at(name, ph);
      for (int i = 0; i < 5; ++i) {
        const glm::vec3 v = b.p(ends[i]);
        // This has to come before the max below: a NaN compares false there and would be silently
        // ignored.
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << ends[i];
        moved = std::max(moved, glm::distance(v, rest[i]));
      }
    }
    EXPECT_GT(moved, 0.05f);  // a pose that barely moves the hands and feet is not a pose
    if (s.loop) {
      b.at(name, 0.0f);
      const glm::vec3 hand = b.p("hand_l"), foot = b.p("foot_r");
      // Just short of 1, because exactly 1 is the same point of a loop as 0 and would compare the
      // pose with itself.
      b.at(name, 0.999999f);
      EXPECT_LT(glm::distance(b.p("hand_l"), hand), 0.01f);
      EXPECT_LT(glm::distance(b.p("foot_r"), foot), 0.01f);
    }
  }
  // Empties the log first, so the name found below comes from this call. An unknown name is logged
  // and still yields a state whose pose can be called.
  log::clear_recent();
  const AnimState unknown = humanoid::state("moonwalk");
  EXPECT_TRUE(log::recent_contains("moonwalk"));
  EXPECT_TRUE(static_cast<bool>(unknown.pose));
}
