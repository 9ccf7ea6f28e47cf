// The two-bone solve on a bare arm: shoulder at 1.5 m, upper and lower parts of 0.3 m each.
#include <gtest/gtest.h>

#include "engine/anim/ik.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// Solves a three-object chain for a target and checks where the elbow and hand end up in the
// world. make_arm() builds the chain inside a live EngineFixture, and solve_two_bone then turns
// its joints in place. The short methods read the current world positions, so they give new
// answers after each solve. The tests cover reach, weight, the choice of bending plane and the
// chains that are turned down.
struct Arm {
  GameObject* shoulder;
  GameObject* elbow;
  GameObject* hand;
  glm::vec3 s() const { return shoulder->transform.position(); }
  glm::vec3 e() const { return elbow->transform.position(); }
  glm::vec3 h() const { return hand->transform.position(); }
};

// The arm hangs straight down, and a negative bend brings the hand forward: at -30 degrees it sits
// at about (0, 0.94, 0.15). The root object doubles as the shoulder.
Arm make_arm(float elbow_bend_deg = 0.0f) {
  GameObject* root = GameObject::create("body");
  root->transform.set_position({0, 1.5f, 0});
  GameObject* elbow = GameObject::create("elbow", root);
  elbow->transform.set_local_position({0, -0.3f, 0});
  elbow->transform.set_local_euler_angles({elbow_bend_deg, 0, 0});
  GameObject* hand = GameObject::create("hand", elbow);
  hand->transform.set_local_position({0, -0.3f, 0});
  return {root, elbow, hand};
}

}  // namespace

TEST(TwoBoneIk, ReachesWhatIsInReachAndStretchesTowardWhatIsNot) {
  struct Case {
    const char* name;
    glm::vec3 target;
    float weight;
    float bend;  // the elbow's starting bend
  };
  const Case cases[] = {
      {"in front", {0, 1.2f, 0.35f}, 1.0f, -30.0f},
      {"to the side and up", {0.3f, 1.6f, 0.1f}, 1.0f, -30.0f},
      {"close to the shoulder", {0, 1.35f, 0.05f}, 1.0f, -30.0f},
      {"from a straight arm", {0.1f, 1.1f, 0.2f}, 1.0f, 0.0f},
      {"out of reach", {0, 1.5f, 2.0f}, 1.0f, -30.0f},
      {"half weight", {0.2f, 1.2f, 0.3f}, 0.5f, -30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::EngineFixture f;
    Arm arm = make_arm(c.bend);
    const glm::vec3 before = arm.h();
    // An unreachable target still counts as solved.
    ASSERT_TRUE(solve_two_bone(*arm.shoulder, *arm.elbow, *arm.hand, c.target, c.weight, {0, 0, -1}));
    // The parts keep their lengths whatever happens.
    EXPECT_NEAR(glm::distance(arm.s(), arm.e()), 0.3f, 1e-4f);
    EXPECT_NEAR(glm::distance(arm.e(), arm.h()), 0.3f, 1e-4f);
    // The weight moves the goal along the line from the hand's old place to the target: half
    // weight aims at about (0.1, 1.07, 0.225). Goals beyond the full 0.6 m are pulled in along the
    // same direction, so the target 2 m ahead becomes (0, 1.5, 0.6).
    glm::vec3 want = glm::mix(before, c.target, c.weight);
    if (glm::distance(arm.s(), want) > 0.6f) want = arm.s() + glm::normalize(want - arm.s()) * 0.6f;
    EXPECT_LT(glm::distance(arm.h(), want), 2e-3f);
  }
}

TEST(TwoBoneIk, AStraightArmBendsTowardThePoleAndABentOneKeepsItsPlane) {
  testing_support::EngineFixture f;
  {
    Arm arm = make_arm(0.0f);
    // The target is 0.45 m below the shoulder, so the elbow must leave the line by sqrt(0.3² -
    // 0.225²), about 0.2 m. A straight arm has no plane of its own, and the pole picks the side.
    ASSERT_TRUE(solve_two_bone(*arm.shoulder, *arm.elbow, *arm.hand, {0, 1.05f, 0}, 1.0f, {0, 0, -1}));
    EXPECT_LT(arm.e().z, -0.1f);  // the elbow went back, as told
    EXPECT_NEAR(arm.e().x, 0.0f, 1e-4f);
  }
  {
    Arm arm = make_arm(-40.0f);  // already bent: the hand is forward, the elbow behind its line
    // The pole points sideways on purpose: had it been used, the elbow would have moved about 0.17
    // m along x.
    ASSERT_TRUE(solve_two_bone(*arm.shoulder, *arm.elbow, *arm.hand, {0, 1.1f, 0.3f}, 1.0f, {1, 0, 0}));
    EXPECT_NEAR(arm.e().x, 0.0f, 1e-4f);  // stays in its own plane; the pole is only for straight arms
    EXPECT_NEAR(arm.h().x, 0.0f, 1e-4f);
  }
}

TEST(TwoBoneIk, WeightZeroChangesNothingAndDegenerateChainsAreRefused) {
  testing_support::EngineFixture f;
  Arm arm = make_arm(-30.0f);
  const glm::quat s = arm.shoulder->transform.local_rotation(), e = arm.elbow->transform.local_rotation();
  EXPECT_TRUE(solve_two_bone(*arm.shoulder, *arm.elbow, *arm.hand, {3, 3, 3}, 0.0f, {0, 0, -1}));
  // Compared exactly, not nearly: at zero weight the rotations must not be touched, however far
  // away the target is.
  EXPECT_EQ(arm.shoulder->transform.local_rotation(), s);
  EXPECT_EQ(arm.elbow->transform.local_rotation(), e);

  // With the hand on the elbow the lower part has no length, hence no direction to turn.
  arm.hand->transform.set_local_position({0, 0, 0});
  EXPECT_FALSE(solve_two_bone(*arm.shoulder, *arm.elbow, *arm.hand, {0, 1, 0.2f}, 1.0f, {0, 0, -1}));
}
