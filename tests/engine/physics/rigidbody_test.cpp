// Bodies: gravity, mass, velocity and forces written by code, freezing, materials, sleep.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsFixture;

constexpr float kDt = 0.02f;

TEST_F(RigidbodyTest, GravityActsOnEveryBodyWithItsSwitchOnWhateverItsMassAndCanBeRewritten) {
  struct Row {
    const char* name;
    float mass;
    bool gravity;
  };
  const Row rows[] = {{"light", 1, true}, {"massless", 0, true}, {"heavy", 50, true}, {"floating", 1, false}};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    Rigidbody* rb = sphere_body(rows[i].name, {3.0f * i, 10, 0}, 0.5f, rows[i].gravity);
    rb->set_mass(rows[i].mass);
    bodies.push_back(rb);
  }
  EXPECT_FLOAT_EQ(bodies[1]->mass(), Rigidbody::kMinMass);
  EXPECT_EQ(world.gravity(), glm::vec3(0, -9.81f, 0));

  steps(10);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].name);
    const float g = rows[i].gravity ? -9.81f : 0.0f;
    EXPECT_NEAR(bodies[i]->velocity().y, g * 10 * kDt, 1e-4f);
    // Semi-implicit Euler: after n steps the fall is g dt^2 n(n+1)/2.
    EXPECT_NEAR(bodies[i]->transform().position().y, 10 + g * kDt * kDt * 55, 1e-4f);
  }

  world.set_gravity({0, -20, 0});
  steps(10);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].name);
    const float expected = rows[i].gravity ? -9.81f * 10 * kDt - 20 * 10 * kDt : 0.0f;
    EXPECT_NEAR(bodies[i]->velocity().y, expected, 1e-3f);
  }
  EXPECT_EQ(bodies[3]->transform().position().y, 10.0f);

  // Switching a body's gravity on later picks up the world's current value.
  bodies[3]->set_use_gravity(true);
  steps(1);
  EXPECT_NEAR(bodies[3]->velocity().y, -20 * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityWrittenByCodeReadsBackUntilTheNextStep) {
  ground();
  Rigidbody* hero = capsule_body("hero", {0, 1, 0});
  steps(5);  // standing on the ground, touching it
  const glm::vec3 v(1.5f, 7.0f, -2.25f);
  hero->set_velocity(v);
  EXPECT_EQ(hero->velocity(), v);
  eng.frame(0.01);  // a frame without a step changes nothing
  EXPECT_EQ(hero->velocity(), v);
  eng.frame(0.01);
  EXPECT_NEAR(hero->velocity().y, v.y - 9.81f * kDt, 1e-4f);
  EXPECT_NEAR(hero->transform().position().x, v.x * kDt, 1e-5f);
}

TEST_F(RigidbodyTest, ForcesAddedBeforeAStepActDuringThatStepOnly) {
  struct Row {
    ForceMode mode;
    float delta_v;  // for two pushes of 10 on a body of mass 2
  };
  const Row rows[] = {{ForceMode::force, 20.0f / 2 * kDt},
                      {ForceMode::acceleration, 20.0f * kDt},
                      {ForceMode::impulse, 20.0f / 2},
                      {ForceMode::velocity_change, 20.0f}};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(sphere_body("b" + std::to_string(i), {3.0f * i, 0, 0}));
    bodies.back()->set_mass(2);
  }
  steps(1);
  for (int i = 0; i < 4; ++i) {
    bodies[i]->add_force({10, 0, 0}, rows[i].mode);
    bodies[i]->add_force({10, 0, 0}, rows[i].mode);
    EXPECT_EQ(bodies[i]->velocity().x, 0.0f);  // nothing until the step
  }
  steps(1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bodies[i]->velocity().x, rows[i].delta_v, 1e-4f) << i;
  steps(3);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bodies[i]->velocity().x, rows[i].delta_v, 1e-4f) << i;
}

class NoColliders : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(NoColliders, BodyWithoutAnEnabledColliderStillMovesByVelocityAndGravity) {
  ground();
  GameObject* o = object("ghost", {0, 0.5f, 0});
  if (GetParam()) o->add<BoxCollider>()->set_enabled(false);
  auto* rb = o->add<Rigidbody>();
  rb->set_velocity({1, 0, 0});
  steps(10);
  EXPECT_NEAR(o->transform.position().x, 0.2f, 1e-5f);
  EXPECT_NEAR(o->transform.position().y, 0.5f - 9.81f * kDt * kDt * 55, 1e-4f);  // through the ground
}

INSTANTIATE_TEST_SUITE_P(Bodies, NoColliders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "disabled_collider" : "no_collider"; });

TEST_F(RigidbodyTest, BodiesNeverSleep) {
  GameObject* floor = ground();
  Rigidbody* crate = object("crate", {0, 0.5f, 0})->add<Rigidbody>();
  crate->game_object()->add<BoxCollider>();
  steps(200);  // four seconds at rest: long past where Bullet would put it to sleep
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
  floor->set_active(false);
  steps(10);
  EXPECT_LT(crate->transform().position().y, 0.3f);
}

TEST_F(RigidbodyTest, FrozenAxesTakeNoTurn) {
  struct Row {
    const char* name;
    glm::bvec3 frozen;
    bool turns;
  };
  const Row rows[] = {{"free", {false, false, false}, true},
                      {"all", {true, true, true}, false},
                      {"x_and_y", {true, true, false}, true},
                      {"z", {false, false, true}, false}};
  std::vector<Rigidbody*> spun;
  for (int i = 0; i < 4; ++i) {
    Rigidbody* rb = sphere_body(rows[i].name, {3.0f * i, 0, 0});
    rb->set_freeze_rotation(rows[i].frozen.x, rows[i].frozen.y, rows[i].frozen.z);
    rb->set_angular_velocity({0, 0, 3});
    spun.push_back(rb);
  }
  steps(10);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].name);
    const float angle = glm::angle(spun[i]->transform().rotation());
    EXPECT_NEAR(angle, rows[i].turns ? 0.6f : 0.0f, 1e-3f);
  }
}

TEST_F(RigidbodyTest, FrozenRotationHoldsAgainstContacts) {
  ground();
  std::vector<Rigidbody*> crates;
  for (bool frozen : {false, true}) {
    GameObject* o = object(frozen ? "frozen" : "free", {frozen ? 3.0f : 0.0f, 1.5f, 0});
    o->transform.set_euler_angles({0, 0, 30});  // lands on an edge
    o->add<BoxCollider>();
    auto* rb = o->add<Rigidbody>();
    rb->set_freeze_rotation(frozen);
    crates.push_back(rb);
  }
  const glm::quat start = crates[0]->transform().rotation();
  steps(100);
  EXPECT_GT(glm::angle(glm::inverse(start) * crates[0]->transform().rotation()), 0.2f);
  EXPECT_LT(glm::angle(glm::inverse(start) * crates[1]->transform().rotation()), 1e-4f);
}

TEST_F(RigidbodyTest, FrictionAndRestitutionAreZeroUnlessSet) {
  ground();
  struct Row {
    const char* name;
    float friction, restitution;
  };
  const Row rows[] = {{"default", 0, 0}, {"rough", 0.5f, 0}, {"bouncy", 0, 0.8f}};
  std::vector<Rigidbody*> sliders, droppers;
  for (int i = 0; i < 3; ++i) {
    GameObject* s = object(std::string("slide_") + rows[i].name, {4.0f * i, 0.5f, 0});
    s->add<BoxCollider>();
    sliders.push_back(s->add<Rigidbody>());
    sliders.back()->set_freeze_rotation(true);
    Rigidbody* d = sphere_body(std::string("drop_") + rows[i].name, {4.0f * i, 3, 50}, 0.5f, true);
    droppers.push_back(d);
    if (rows[i].friction > 0) sliders.back()->set_friction(rows[i].friction);
    if (rows[i].restitution > 0) d->set_restitution(rows[i].restitution);
    sliders.back()->set_velocity({0, 0, 3});
  }
  std::vector<float> rise(3, 0.0f);
  for (int step = 0; step < 50; ++step) {
    steps(1);
    for (int i = 0; i < 3; ++i) rise[i] = std::max(rise[i], droppers[i]->velocity().y);
  }
  EXPECT_NEAR(sliders[0]->velocity().z, 3.0f, 1e-3f);
  EXPECT_LT(sliders[1]->velocity().z, 0.05f);
  EXPECT_LT(rise[0], 0.05f);  // lands dead
  EXPECT_GT(rise[2], 3.0f);   // hits at about 7 m/s and comes back up
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  GameObject* plough = object("plough", {0, 0, 0});
  plough->add<BoxCollider>();
  plough->add<Rigidbody>()->set_kinematic(true);
  plough->add<Mover>(glm::vec3(5, 0, 0));
  Rigidbody* ball = sphere_body("ball", {2, 0, 0});
  for (int i = 0; i < 60; ++i) eng.frame(1.0 / 60.0);
  EXPECT_NEAR(plough->transform.position().x, 5.0f, 1e-3f);
  EXPECT_EQ(plough->transform.position().y, 0.0f);  // no gravity on a kinematic body
  EXPECT_GT(ball->transform().position().x, plough->transform.position().x + 0.9f);
}

TEST_F(RigidbodyTest, PlacedKinematicBodyStopsWhatItMeetsAtItsFaceLikeScenery) {
  // Swept, the plough hands its 5 m/s to the ball; placed, it only puts the ball out of its way,
  // which stays at its face, still, and touching it from first meeting on.
  for (KinematicMotion motion : {KinematicMotion::sweep, KinematicMotion::place}) {
    const bool placed = motion == KinematicMotion::place;
    SCOPED_TRACE(placed ? "place" : "sweep");
    GameObject* plough = object("plough", {0, 0, 0});
    plough->add<BoxCollider>();
    auto* body = plough->add<Rigidbody>();
    body->set_kinematic(true);
    body->set_kinematic_motion(motion);
    plough->add<Mover>(glm::vec3(5, 0, 0));
    Rigidbody* ball = sphere_body("ball", {2, 0, 0});
    auto* rec = ball->game_object()->add<Recorder>();
    steps(30);
    EXPECT_NEAR(body->velocity().x, placed ? 0.0f : 5.0f, 1e-3f);
    if (placed) {
      EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-3f);
      // Where the last step put the plough (it has moved on in the frame's update since).
      EXPECT_NEAR(ball->transform().position().x, body->current_pose().position.x + 1.0f, 0.01f);
      EXPECT_EQ(rec->collision_enters, 1);
      EXPECT_EQ(rec->collision_exits, 0);
      ASSERT_FALSE(rec->entered.empty());
      EXPECT_NEAR(rec->entered[0].relative_velocity.x, 0.0f, 1e-3f);
    } else {
      EXPECT_GT(ball->velocity().x, 4.0f);
    }
    destroy(plough);
    destroy(ball->game_object());
    steps(1);
  }
}

TEST_F(RigidbodyTest, BodyAddedLaterCarriesTheCollidersAlreadyThere) {
  ground();
  GameObject* crate = object("crate", {0, 2, 0});
  crate->add<BoxCollider>();
  auto* rec = crate->add<Recorder>();
  steps(3);
  EXPECT_EQ(crate->transform.position().y, 2.0f);  // scenery so far
  crate->add<Rigidbody>()->set_freeze_rotation(true);
  steps(60);
  EXPECT_NEAR(crate->transform.position().y, 0.5f, 0.01f);
  EXPECT_EQ(rec->collision_enters, 1);
}

TEST_F(RigidbodyTest, ColliderMovedUnderABodyRidesOnItAndMovedOutBecomesScenery) {
  ground();
  GameObject* crate = object("crate", {0, 2, 0});
  crate->add<Rigidbody>()->set_freeze_rotation(true);  // no collider of its own
  GameObject* plank = box("plank", {3, 0.5f, 0}, {1, 1, 1});
  steps(1);
  plank->set_parent(crate);  // keeps its world pose: hangs 1.5 below the crate's centre
  steps(60);
  // The plank is part of the crate now: it lands on the ground and holds the crate up.
  EXPECT_NEAR(plank->transform.position().y, 0.5f, 0.01f);
  EXPECT_NEAR(crate->transform.position().y, 2.0f, 0.01f);

  plank->set_parent(nullptr);
  steps(40);
  EXPECT_LT(crate->transform.position().y, 0.0f);  // nothing holds it now
  EXPECT_NEAR(plank->transform.position().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace physics_test
