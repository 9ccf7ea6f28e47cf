// Collider shapes: sizes, centres, world scale, and changes made while the game runs.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Each row drops a body with one shape on the ground; where it comes to rest shows the size the
// physics really used.
struct RestCase {
  const char* name;
  std::function<void(GameObject*)> build;
  float rest_y;
};

class RestingHeights : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingHeights, ShapeSizeCentreAndScaleDecideWhereABodyRests) {
  ground();
  GameObject* rig = object("rig", {0, 0, 0});
  GameObject* o = object("body", {0, GetParam().rest_y + 0.3f, 0}, rig);
  GetParam().build(o);
  o->add<Rigidbody>()->set_freeze_rotation(true);
  steps(100);
  EXPECT_NEAR(o->transform.position().y, GetParam().rest_y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingHeights,
    ::testing::Values(RestCase{"capsule", [](GameObject* o) { o->add<CapsuleCollider>(0.5f, 2.0f); }, 1.0f},
                      // The height counts the caps: 3 high is 3 high.
                      RestCase{"tall_capsule", [](GameObject* o) { o->add<CapsuleCollider>(0.5f, 3.0f); }, 1.5f},
                      RestCase{"short_capsule_is_a_sphere", [](GameObject* o) { o->add<CapsuleCollider>(0.5f, 0.6f); },
                               0.5f},
                      RestCase{"box", [](GameObject* o) { o->add<BoxCollider>(glm::vec3(1, 2, 1)); }, 1.0f},
                      RestCase{"box_with_centre",
                               [](GameObject* o) { o->add<BoxCollider>(glm::vec3(1), glm::vec3(0, 1, 0)); }, -0.5f},
                      // A sphere takes the largest axis of its scale.
                      RestCase{"stretched_sphere",
                               [](GameObject* o) {
                                 o->transform.set_local_scale({2, 1, 1});
                                 o->add<SphereCollider>(0.5f);
                               },
                               1.0f},
                      RestCase{"capsule_in_scaled_parent",
                               [](GameObject* o) {
                                 o->parent()->transform.set_local_scale({1, 2, 1});
                                 o->add<CapsuleCollider>(0.5f, 2.0f);
                               },
                               2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The track's floors are boxes hundreds of units long. A capsule resting anywhere on one, upright
// or lying down, must rest flat: no sinking, no drift sideways or along.
struct FloorCase {
  const char* name;
  glm::vec3 start;
  float roll;  // degrees about z: 90 lies the capsule down along x
  float rest_y;
};

class LongFloor : public PhysicsFixture, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(LongFloor, CapsuleRestsFlatAnywhereOnIt) {
  const FloorCase& fc = GetParam();
  box("floor", {0, -0.5f, 0}, {20, 1, 1200});
  GameObject* o = object("hero", fc.start);
  o->transform.set_euler_angles({0, 0, fc.roll});
  o->add<CapsuleCollider>(0.5f, 2.0f);
  o->add<Rigidbody>()->set_freeze_rotation(true);
  steps(100);
  const glm::vec3 p = o->transform.position();
  EXPECT_NEAR(p.y, fc.rest_y, 1e-3f);
  EXPECT_NEAR(p.x, fc.start.x, 1e-5f);
  EXPECT_NEAR(p.z, fc.start.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Floors, LongFloor,
                         ::testing::Values(FloorCase{"upright_near_the_middle", {0, 1.1f, 5}, 0, 1.0f},
                                           FloorCase{"upright_near_an_end", {3, 1.1f, -590}, 0, 1.0f},
                                           FloorCase{"upright_far_along", {-7, 1.1f, 495}, 0, 1.0f},
                                           FloorCase{"lying_down", {0, 0.6f, 300}, 90, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

using ColliderTest = PhysicsFixture;

TEST_F(ColliderTest, CapsuleOverTheEdgeOfABoxSlidesOffOutward) {
  box("floor", {0, -0.5f, 0}, {20, 1, 1200});  // side face at x = 10
  Rigidbody* hero = capsule_body("hero", {10.3f, 1.0f, 0});
  steps(30);
  EXPECT_GT(hero->transform().position().x, 10.5f);
  EXPECT_LT(hero->transform().position().y, 0.9f);
}

// A floating probe ball (radius 0.5 at the origin) and a trigger next to it; each row changes a
// shape, which must count from the next step on.
struct ChangeCase {
  const char* name;
  std::function<GameObject*()> build;  // the trigger, placed at z = 2
  std::function<void(GameObject* trigger, GameObject* probe)> change;
  bool starts_inside;
};

class ShapeChanges : public PhysicsFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ShapeChanges, ChangeCountsFromTheNextStep) {
  const ChangeCase& cc = GetParam();
  GameObject* trigger = cc.build();
  Rigidbody* probe = sphere_body("probe", {0, 0, 0});
  auto* rec = probe->game_object()->add<Recorder>();
  steps(3);
  ASSERT_EQ(rec->trigger_enters, cc.starts_inside ? 1 : 0);
  event_log().clear();

  cc.change(trigger, probe->game_object());
  eng.frame(0.01);  // no step yet
  EXPECT_TRUE(event_log().empty());
  eng.frame(0.01);
  ASSERT_EQ(event_log().size(), 1u);
  EXPECT_EQ(event_log()[0], cc.starts_inside ? "probe:trigger_exit:zone" : "probe:trigger_enter:zone");
}

GameObject* zone_box() { return PhysicsFixture::box("zone", {0, 0, 2}, {1, 1, 1}, true); }

INSTANTIATE_TEST_SUITE_P(
    Changes, ShapeChanges,
    ::testing::Values(ChangeCase{"box_grows", zone_box,
                                 [](GameObject* t, GameObject*) {
                                   t->get<BoxCollider>()->set_size({1, 1, 3.2f});
                                 },
                                 false},
                      ChangeCase{"box_shrinks",
                                 [] {
                                   return PhysicsFixture::box("zone", {0, 0, 2}, {1, 1, 3.2f}, true);
                                 },
                                 [](GameObject* t, GameObject*) {
                                   t->get<BoxCollider>()->set_size({1, 1, 1});
                                 },
                                 true},
                      ChangeCase{"box_recentred", zone_box,
                                 [](GameObject* t, GameObject*) {
                                   t->get<Collider>()->set_center({0, 0, -1.2f});
                                 },
                                 false},
                      ChangeCase{"sphere_grows",
                                 [] {
                                   GameObject* z = PhysicsFixture::object("zone", {0, 0, 2});
                                   z->add<SphereCollider>(0.5f)->set_trigger(true);
                                   return z;
                                 },
                                 [](GameObject* t, GameObject*) { t->get<SphereCollider>()->set_radius(1.6f); }, false},
                      ChangeCase{"capsule_grows_down",
                                 [] {
                                   GameObject* z = PhysicsFixture::object("zone", {0, 2, 0});
                                   z->add<CapsuleCollider>(0.5f, 2.0f)->set_trigger(true);
                                   return z;
                                 },
                                 [](GameObject* t, GameObject*) { t->get<CapsuleCollider>()->set_height(4.2f); },
                                 false},
                      ChangeCase{"object_scaled", zone_box,
                                 [](GameObject* t, GameObject*) {
                                   t->transform.set_local_scale({1, 1, 3.2f});
                                 },
                                 false},
                      // The probe's own collider is part of its body's compound shape.
                      ChangeCase{"body_collider_grows", zone_box,
                                 [](GameObject*, GameObject* p) { p->get<SphereCollider>()->set_radius(1.6f); },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A sphere trigger against a box riding on a kinematic body, the way the sensor volumes meet
// coins: touching is real overlap, near the faces, edges and corners, deep inside a long box,
// and with the box turned.
struct SphereInBoxCase {
  const char* name;
  glm::vec3 sphere;  // centre, radius 0.5
  glm::vec3 box_euler;
  bool touching;
};

class SphereInBox : public PhysicsFixture, public ::testing::WithParamInterface<SphereInBoxCase> {};

TEST_P(SphereInBox, TouchesExactlyWhenItOverlaps) {
  const SphereInBoxCase& c = GetParam();
  // A box 8 wide, 24 high and 270 long, centred at (0, 12, 115).
  GameObject* sensor = object("sensor", {0, 0, 0});
  sensor->transform.set_euler_angles(c.box_euler);
  sensor->add<Rigidbody>()->set_kinematic(true);
  sensor->add<BoxCollider>(glm::vec3(8, 24, 270), glm::vec3(0, 12, 115))->set_trigger(true);
  auto* seen = sensor->add<Recorder>();
  GameObject* coin = object("coin", c.sphere);
  coin->add<SphereCollider>(0.5f)->set_trigger(true);
  steps(2);
  EXPECT_EQ(seen->trigger_enters, c.touching ? 1 : 0) << c.name;
  // Still touching (or not) at the next steps: nothing flickers.
  EXPECT_EQ(seen->trigger_exits, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Places, SphereInBox,
                         ::testing::Values(SphereInBoxCase{"deep_inside", {0, 5, 100}, {}, true},
                                           SphereInBoxCase{"inside_near_the_far_end", {3.9f, 23.9f, 249.9f}, {}, true},
                                           SphereInBoxCase{"overlapping_a_face", {4.4f, 5, 100}, {}, true},
                                           SphereInBoxCase{"clear_of_a_face", {4.52f, 5, 100}, {}, false},
                                           SphereInBoxCase{"below_the_bottom", {0, -0.52f, 100}, {}, false},
                                           SphereInBoxCase{"past_the_back", {0, 5, -20.52f}, {}, false},
                                           // Near a corner, inside the sphere's bounding box but not the sphere.
                                           SphereInBoxCase{"off_a_corner", {4.4f, 24.4f, 250.4f}, {}, false},
                                           SphereInBoxCase{"on_a_corner", {4.2f, 24.2f, 250.2f}, {}, true},
                                           // Turned a quarter about y: 270 across x, 8 along z.
                                           SphereInBoxCase{"turned_inside", {100, 5, 0}, {0, 90, 0}, true},
                                           SphereInBoxCase{"turned_clear", {0, 5, 100}, {0, 90, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
