// Axes, rotations and own-axis moves: the runner, the camera and the track all rely on them.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// Compares each component on its own with an absolute tolerance. The default of 1e-4 suits unit
// vectors and small positions; angles in degrees that went through a quaternion need a wider one,
// so the Euler test passes 1e-2.
void expect_near(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

struct TransformTest : ::testing::Test {
  testing_support::EngineFixture fx;
};

TEST_F(TransformTest, YawTurnsForwardTowardPlusX) {
  struct Case {
    float yaw;
    glm::vec3 forward;
  };
  // The expected forward is (sin yaw, 0, cos yaw): a yaw of 30 gives (0.5, 0, 0.866).
  for (Case c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{-90, {-1, 0, 0}},
                 Case{30, {0.5f, 0, 0.8660254f}}}) {
    GameObject* o = GameObject::create("o");
    o->transform.set_euler_angles({0, c.yaw, 0});
    expect_near(o->transform.forward(), c.forward);
  }
  GameObject* pitch = GameObject::create("pitch");
  pitch->transform.set_euler_angles({90, 0, 0});  // positive pitch looks down
  expect_near(pitch->transform.forward(), {0, -1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZXYOrder) {
  // Each pitch here lies within 90 degrees of level (350 counts as -10). Beyond that, the same
  // rotation has another triple of angles, and the round trip could not return the one put in.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 45, 5), glm::vec3(80, 100, 200)}) {
    const glm::quat q = quat_from_euler(e);
    expect_near(euler_from_quat(q), e, 1e-2f);
    // z first, then x, then y.
    const glm::quat manual = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.0f, 1e-5f);
  }
  // Angles come back in the range 0 to 360, so -10 reads as 350 and -20 as 340.
  expect_near(euler_from_quat(quat_from_euler({-10, -20, 0})), {350, 340, 0}, 1e-2f);
}

TEST_F(TransformTest, OwnAxisMovesFollowRotationAndIgnoreScale) {
  GameObject* o = GameObject::create("o");
  o->transform.set_euler_angles({0, 90, 0});
  o->transform.set_local_scale({3, 3, 3});
  o->transform.translate({0, 0, 2});
  // Own +z at yaw 90 is world +x. If the scale of 3 counted, x would be 6 instead of 2.
  expect_near(o->transform.position(), {2, 0, 0});
  o->transform.translate({0, 0, 2}, Space::world);
  expect_near(o->transform.position(), {2, 0, 2});
  o->transform.rotate({0, 90, 0});
  expect_near(o->transform.forward(), {0, 0, -1});
}

TEST_F(TransformTest, ChildrenFollowParentsAndWorldPoseSurvivesReparenting) {
  GameObject* p = GameObject::create("p");
  GameObject* c = GameObject::create("c", p);
  c->transform.set_local_position({1, 0, 0});
  p->transform.set_position({0, 0, 10});
  p->transform.set_euler_angles({0, 90, 0});
  expect_near(c->transform.position(), {0, 0, 9});  // +x of a parent yawed 90 is world -z
  // Nothing is set on the child between the two reads, so its version has to change through the
  // parent alone.
  const uint64_t v = c->transform.version();
  p->transform.translate({0, 0, 300}, Space::world);  // moving a pattern moves every part
  EXPECT_NE(c->transform.version(), v);
  expect_near(c->transform.position(), {0, 0, 309});
  // By default the world position is kept, so the local position is rewritten to (0, 0, 309).
  c->set_parent(nullptr);
  expect_near(c->transform.position(), {0, 0, 309});
  GameObject* q = GameObject::create("q");
  q->transform.set_position({5, 0, 0});
  c->set_parent(q, false);
  expect_near(c->transform.position(), {5, 0, 309});  // the local pose was kept
}

TEST_F(TransformTest, LookAtUsesWorldUp) {
  GameObject* cam = GameObject::create("cam");
  cam->transform.set_position({0, 5, -10});
  cam->transform.look_at({0, 0, 0});
  expect_near(cam->transform.forward(), glm::normalize(glm::vec3(0, -5, 10)));
  // A right axis with no y part means the camera has no roll. It looks toward +z here, which puts
  // right on +x.
  EXPECT_NEAR(cam->transform.right().y, 0.0f, 1e-5);
  EXPECT_GT(cam->transform.right().x, 0.99f);
  // The direction is parallel to world up, so their cross product is zero and cannot supply the
  // right axis.
  cam->transform.look_at({0, 100, -10});  // straight up: still a valid rotation
  expect_near(cam->transform.forward(), {0, 1, 0});
}

TEST_F(TransformTest, PointConversions) {
  GameObject* p = GameObject::create("p");
  p->transform.set_position({1, 2, 3});
  p->transform.set_local_scale({2, 2, 2});
  // Scale comes before translation: 1 * 2 + 1 = 3 in x. The inverse subtracts first and then
  // divides.
  expect_near(p->transform.transform_point({1, 0, 0}), {3, 2, 3});
  expect_near(p->transform.inverse_transform_point({3, 2, 3}), {1, 0, 0});
  GameObject* c = GameObject::create("c", p);
  // Scales multiply down the tree per axis: 0.5 * 2 = 1 in x, 1 * 2 = 2 in y and z.
  c->transform.set_local_scale({0.5f, 1, 1});
  expect_near(c->transform.lossy_scale(), {1, 2, 2});
}

}  // namespace
