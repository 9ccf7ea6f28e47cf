// The physics step: contacts and triggers, the order they are sent in, teleports, and what
// the world spends on scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, CapsuleDroppedOnBoxEntersOnceThenStaysOnIt) {
  auto* floor = ground()->add<Recorder>();
  Rigidbody* hero = capsule_body("hero", {0, 3, 0});
  auto* rec = hero->game_object()->add<Recorder>();

  float y_before = 0, vy_before = 0;
  for (int step = 0; step < 150 && rec->collision_enters == 0; ++step) {
    y_before = hero->transform().position().y;
    vy_before = hero->velocity().y;
    steps(1);
  }
  // The enter comes with the first step that ends in touch, not one later (a fast fall ends a
  // little inside; the next step pushes it out).
  ASSERT_EQ(rec->collision_enters, 1);
  EXPECT_GT(y_before, 1.0f + PhysicsWorld::kTouchDistance);
  EXPECT_LE(hero->transform().position().y, 1.0f + PhysicsWorld::kTouchDistance);
  steps(150);

  EXPECT_EQ(rec->collision_enters, 1);
  EXPECT_EQ(rec->collision_exits, 0);
  // Once down, a stay at every step.
  EXPECT_GT(rec->collision_stays, 100);
  EXPECT_EQ(rec->collision_enters + rec->collision_stays, floor->collision_enters + floor->collision_stays);
  EXPECT_NEAR(hero->transform().position().y, 1.0f, 0.01f);
  EXPECT_NEAR(hero->velocity().y, 0.0f, 0.01f);

  // The landing as each side sees it: normals point from the other toward the receiver, and the
  // relative velocity is the speed of the impact.
  ASSERT_EQ(rec->entered.size(), 1u);
  const Contact& c = rec->entered[0];
  EXPECT_EQ(c.other, floor->game_object());
  EXPECT_EQ(c.collider, floor->game_object()->get<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.this_collider, hero->game_object()->get<Collider>());
  ASSERT_GT(c.point_count, 0);
  EXPECT_NEAR(c.points[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.points[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(c.relative_velocity.y, vy_before, 1e-4f);  // the speed it came down at
  EXPECT_LT(vy_before, -5.0f);
  ASSERT_EQ(floor->entered.size(), 1u);
  EXPECT_EQ(floor->entered[0].other, hero->game_object());
  EXPECT_EQ(floor->entered[0].rigidbody, hero);
  EXPECT_NEAR(floor->entered[0].points[0].normal.y, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(floor->entered[0].relative_velocity.y, -c.relative_velocity.y);
}

// Pushes its body along +x at every step, keeping what gravity gave it.
class Pusher : public Behaviour {
 public:
  void fixed_update() override {
    auto* rb = game_object()->get<Rigidbody>();
    rb->set_velocity({4, rb->velocity().y, 0});
  }
};

TEST_F(PhysicsWorldTest, CapsulePushedSidewaysIntoBoxStopsAndEnters) {
  ground();
  GameObject* wall = box("wall", {2.5f, 1.5f, 0}, {1, 3, 4});  // face at x = 2
  Rigidbody* hero = capsule_body("hero", {0, 1, 0});
  hero->game_object()->add<Pusher>();
  auto* rec = hero->game_object()->add<Recorder>();

  steps(100);

  EXPECT_NEAR(hero->transform().position().x, 1.5f, 0.02f);
  EXPECT_NEAR(hero->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(hero->velocity().x, 0.0f, 0.05f);
  int wall_enters = 0;
  for (const Contact& c : rec->entered) wall_enters += c.other == wall;
  EXPECT_EQ(wall_enters, 1);
  EXPECT_EQ(rec->collision_exits, 0);
}

TEST_F(PhysicsWorldTest, BodyCrossingTriggerEntersStaysWhileInsideAndExitsOnce) {
  auto* gate = box("gate", {0, 0, 5}, {2, 2, 2}, true)->add<Recorder>();  // z from 4 to 6
  // One step ends with the ball 0.005 short of the gate: near, but not touching.
  Rigidbody* ball = sphere_body("ball", {0, 0, 0.095f});
  ball->set_velocity({0, 0, 5});
  auto* rec = ball->game_object()->add<Recorder>();

  // Each event must come with the very step that makes the ball overlap the gate, or not.
  bool was_inside = false;
  int stays = 0;
  for (int step = 0; step < 100; ++step) {
    event_log().clear();
    steps(1);
    const float z = ball->transform().position().z;
    const bool inside = z + 0.5f > 4 && z - 0.5f < 6;
    std::vector<std::string> expected;
    if (inside) expected.push_back(was_inside ? "ball:trigger_stay:gate" : "ball:trigger_enter:gate");
    if (!inside && was_inside) expected.push_back("ball:trigger_exit:gate");
    std::vector<std::string> seen;
    for (const std::string& e : event_log()) {
      if (e.rfind("ball:", 0) == 0) seen.push_back(e);
    }
    EXPECT_EQ(seen, expected) << "z = " << z;
    stays += inside && was_inside;
    was_inside = inside;
  }
  EXPECT_EQ(rec->trigger_enters, 1);
  EXPECT_EQ(rec->trigger_exits, 1);
  EXPECT_EQ(rec->trigger_stays, stays);
  EXPECT_GT(stays, 25);
  EXPECT_EQ(gate->trigger_enters, 1);
  EXPECT_EQ(gate->trigger_exits, 1);
  EXPECT_EQ(gate->trigger_stays, stays);
  EXPECT_EQ(rec->collision_enters + rec->collision_stays, 0);  // a trigger never collides
  EXPECT_FLOAT_EQ(ball->velocity().z, 5.0f);
}

TEST_F(PhysicsWorldTest, TriggerOnKinematicBodyEntersAndExitsStaticTriggers) {
  std::vector<Recorder*> coins;
  for (int i = 0; i < 3; ++i) {
    coins.push_back(box("coin" + std::to_string(i), {0, 1, 4.0f + 3 * i}, {0.5f, 0.5f, 0.5f}, true)->add<Recorder>());
  }
  GameObject* magnet = object("magnet", {0, 1, 0});
  magnet->add<SphereCollider>(0.5f)->set_trigger(true);
  magnet->add<Rigidbody>()->set_kinematic(true);
  magnet->add<Mover>(glm::vec3(0, 0, 8));
  auto* rec = magnet->add<Recorder>();

  steps(100);

  EXPECT_EQ(rec->trigger_enters, 3);
  EXPECT_EQ(rec->trigger_exits, 3);
  for (Recorder* coin : coins) {
    EXPECT_EQ(coin->trigger_enters, 1) << coin->game_object()->name();
    EXPECT_EQ(coin->trigger_exits, 1) << coin->game_object()->name();
  }
}

// Each row: two objects that overlap from the start, and the events one of them must get.
struct PairCase {
  const char* name;
  std::function<void(GameObject*)> first, second;
  int triggers, collisions;
};

void fixed_box(GameObject*) {}
void kinematic(GameObject* o) { o->add<Rigidbody>()->set_kinematic(true); }
void dynamic(GameObject* o) { o->add<Rigidbody>()->set_use_gravity(false); }
void as_trigger(GameObject* o) { o->get<Collider>()->set_trigger(true); }
void kinematic_trigger(GameObject* o) {
  as_trigger(o);
  kinematic(o);
}

class PairKinds : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKinds, CollisionsNeedADynamicBodyAndTriggersAnyBody) {
  const PairCase& pc = GetParam();
  GameObject* a = box("a", {0, 0, 0}, {1, 1, 1});
  GameObject* b = box("b", {0.5f, 0, 0}, {1, 1, 1});
  pc.first(a);
  pc.second(b);
  auto* rec = a->add<Recorder>();
  steps(5);
  EXPECT_EQ(rec->trigger_enters, pc.triggers);
  EXPECT_EQ(rec->collision_enters, pc.collisions);
  // A pair that can never report is not even looked at.
  EXPECT_EQ(world.stats().broadphase_pairs, pc.triggers + pc.collisions > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairKinds,
                         ::testing::Values(PairCase{"static_static", fixed_box, fixed_box, 0, 0},
                                           PairCase{"static_trigger_static", as_trigger, fixed_box, 0, 0},
                                           PairCase{"static_trigger_static_trigger", as_trigger, as_trigger, 0, 0},
                                           PairCase{"kinematic_static", kinematic, fixed_box, 0, 0},
                                           PairCase{"kinematic_kinematic", kinematic, kinematic, 0, 0},
                                           PairCase{"kinematic_static_trigger", kinematic, as_trigger, 1, 0},
                                           PairCase{"kinematic_trigger_static", kinematic_trigger, fixed_box, 1, 0},
                                           PairCase{"dynamic_static", dynamic, fixed_box, 0, 1},
                                           PairCase{"dynamic_kinematic", dynamic, kinematic, 0, 1},
                                           PairCase{"dynamic_static_trigger", dynamic, as_trigger, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, TriggerEventsComeFirstThenCollisionsEachInCreationOrder) {
  // Scenery, made in this order; the probes are spheres that float in place.
  box("t_stay", {0, 0, 0}, {2, 2, 2}, true);
  box("t_exit", {10, 0, 0}, {2, 2, 2}, true);
  box("t_enter_1", {20, 0, 0}, {2, 2, 2}, true);
  box("t_enter_2", {30, 0, 0}, {2, 2, 2}, true);
  box("b_stay", {0, 0, 10}, {2, 2, 2});
  box("b_exit", {10, 0, 10}, {2, 2, 2});
  box("b_enter", {20, 0, 10}, {2, 2, 2});
  Rigidbody* p_stay = sphere_body("p_stay", {0, 0, 0});
  Rigidbody* p_exit = sphere_body("p_exit", {10, 0, 0});
  // Made before p_enter_1, yet its pair comes second: t_enter_2 was made after t_enter_1.
  Rigidbody* p_enter_2 = sphere_body("p_enter_2", {30, 0, -50});
  Rigidbody* p_enter_1 = sphere_body("p_enter_1", {20, 0, -60});
  Rigidbody* c_stay = sphere_body("c_stay", {0, 0, 8.6f});  // 0.1 into b_stay's face
  Rigidbody* c_exit = sphere_body("c_exit", {10, 0, 8.6f});
  Rigidbody* c_enter = sphere_body("c_enter", {20, 0, -70});
  for (Rigidbody* rb : {p_stay, p_exit, p_enter_2, p_enter_1, c_stay, c_exit, c_enter})
    rb->game_object()->add<Recorder>();
  steps(3);

  event_log().clear();
  p_exit->transform().set_position({10, 0, -50});
  p_enter_2->transform().set_position({30, 0, 0});
  p_enter_1->transform().set_position({20, 0, 0});
  c_exit->transform().set_position({10, 0, -80});
  c_enter->transform().set_position({20, 0, 8.6f});
  steps(1);

  EXPECT_EQ(event_log(), (std::vector<std::string>{
                             "p_exit:trigger_exit:t_exit",
                             "p_enter_1:trigger_enter:t_enter_1",
                             "p_enter_2:trigger_enter:t_enter_2",
                             "p_stay:trigger_stay:t_stay",
                             "c_exit:collision_exit:b_exit",
                             "c_enter:collision_enter:b_enter",
                             "c_stay:collision_stay:b_stay",
                         }));
}

TEST_F(PhysicsWorldTest, EventsReachTheColliderObjectAndItsBodyObject) {
  GameObject* hero = object("hero", {0, 2, 0});
  auto* body = hero->add<Rigidbody>();
  body->set_use_gravity(false);
  body->set_velocity({0, 0, 4});
  auto* hero_rec = hero->add<Recorder>();
  // The hat comes first in the body's shape, so reporting the wrong part would name it.
  GameObject* hat = object("hat", {0, 5, 0}, hero);  // passes over the gate
  hat->add<SphereCollider>(0.25f);
  GameObject* feet = object("feet", {0, 2.5f, 0}, hero);
  feet->add<SphereCollider>(0.25f);
  auto* feet_rec = feet->add<Recorder>();
  auto* gate = box("gate", {0, 2.5f, 4}, {2, 1, 1}, true)->add<Recorder>();

  steps(100);

  EXPECT_EQ(feet_rec->trigger_enters, 1);
  EXPECT_EQ(hero_rec->trigger_enters, 1);
  ASSERT_EQ(hero_rec->trigger_others.size(), 1u);
  EXPECT_EQ(hero_rec->trigger_others[0]->game_object(), gate->game_object());
  // The gate sees the collider that touched it, on its own object, riding on the hero's body.
  ASSERT_EQ(gate->trigger_others.size(), 1u);
  EXPECT_EQ(gate->trigger_others[0]->game_object(), feet);
  EXPECT_EQ(gate->trigger_others[0]->attached_body(), body);
  EXPECT_EQ(gate->trigger_exits, 1);
  EXPECT_NEAR(feet->transform.position().z, 8.0f, 1e-3f);  // carried by the body
}

// How a touching pair can end without motion. The hero stands on the ground inside a trigger
// zone; each row acts on one of the three and then (unless it is gone) undoes it.
enum class Target { hero, ground, zone };

struct QuietEnd {
  const char* name;
  Target target;
  std::function<void(GameObject*)> act, undo;  // undo null: nothing comes back
  int gap = 5;                                 // steps between the two
};

void disable_collider(GameObject* o) { o->get<Collider>()->set_enabled(false); }
void enable_collider(GameObject* o) { o->get<Collider>()->set_enabled(true); }
void hide(GameObject* o) { o->set_active(false); }
void show(GameObject* o) { o->set_active(true); }
void hide_parent(GameObject* o) { o->parent()->set_active(false); }
void show_parent(GameObject* o) { o->parent()->set_active(true); }
void destroy_it(GameObject* o) { destroy(o); }

class QuietEnds : public PhysicsFixture, public ::testing::WithParamInterface<QuietEnd> {};

TEST_P(QuietEnds, PairEndedByHidingDisablingOrDestroyingSendsNoExitAndComesBackFresh) {
  const QuietEnd& qe = GetParam();
  GameObject* floor = ground();
  GameObject* zone = box("zone", {0, 1, 0}, {4, 4, 4}, true);
  GameObject* rig = object("rig", {0, 0, 0});
  Rigidbody* hero = capsule_body("hero", {0, 1, 0});
  hero->game_object()->set_parent(rig);
  auto* rec = hero->game_object()->add<Recorder>();
  auto* floor_rec = floor->add<Recorder>();
  auto* zone_rec = zone->add<Recorder>();
  steps(3);
  ASSERT_EQ(rec->collision_enters, 1);
  ASSERT_EQ(rec->trigger_enters, 1);

  GameObject* target = qe.target == Target::hero ? hero->game_object() : (qe.target == Target::ground ? floor : zone);
  qe.act(target);
  const int floor_before = floor_rec->total(), zone_before = zone_rec->total();
  const int hero_before = rec->total(), hero_stays = rec->trigger_stays + rec->collision_stays;
  steps(qe.gap);
  const bool gone = !qe.undo;  // destroyed: its recorder went with it
  if (!(gone && qe.target == Target::zone)) {
    EXPECT_EQ(zone_rec->trigger_exits, 0);
  }
  EXPECT_EQ(floor_rec->collision_exits, 0);
  if (qe.target == Target::hero) {
    // Both of the hero's pairs are gone: no exit and no stay on either side.
    EXPECT_EQ(floor_rec->total(), floor_before);
    EXPECT_EQ(zone_rec->total(), zone_before);
    if (!gone) {
      EXPECT_EQ(rec->total(), hero_before);
    }
  } else {
    EXPECT_EQ(rec->trigger_exits + rec->collision_exits, 0);
    EXPECT_EQ(rec->trigger_stays + rec->collision_stays, hero_stays + qe.gap);  // the other pair goes on
  }
  if (gone) return;

  qe.undo(target);
  steps(2);
  EXPECT_EQ(rec->trigger_exits + rec->collision_exits, 0);
  EXPECT_EQ(rec->trigger_enters, qe.target == Target::ground ? 1 : 2);
  EXPECT_EQ(rec->collision_enters, qe.target == Target::zone ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, QuietEnds,
                         ::testing::Values(QuietEnd{"disable_hero", Target::hero, disable_collider, enable_collider},
                                           QuietEnd{"hide_hero", Target::hero, hide, show},
                                           QuietEnd{"hide_and_show_hero_between_steps", Target::hero, hide, show, 0},
                                           QuietEnd{"hide_hero_parent", Target::hero, hide_parent, show_parent},
                                           QuietEnd{"destroy_hero", Target::hero, destroy_it, nullptr},
                                           QuietEnd{"disable_zone", Target::zone, disable_collider, enable_collider},
                                           QuietEnd{"hide_ground", Target::ground, hide, show},
                                           QuietEnd{"destroy_zone", Target::zone, destroy_it, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, HandlersOfObjectsHiddenEarlierInTheDispatchAreSkipped) {
  // Both coins are entered in the same step; the first one's handler hides the second coin.
  GameObject* first = box("coin_a", {0, 0, 0}, {1, 1, 1}, true);
  GameObject* second = box("coin_b", {0, 0, 0.2f}, {1, 1, 1}, true);
  auto* rec_a = first->add<Recorder>();
  auto* rec_b = second->add<Recorder>();
  rec_a->then = [second](const std::string&) { second->set_active(false); };
  Rigidbody* ball = sphere_body("ball", {0, 0, -50});
  auto* ball_rec = ball->game_object()->add<Recorder>();
  steps(1);
  ball->transform().set_position({0, 0, 0});
  steps(1);
  EXPECT_EQ(rec_a->trigger_enters, 1);
  EXPECT_EQ(rec_b->trigger_enters, 0);
  // The ball's side of the pair with coin_a runs after coin_a's; its pair with coin_b has ended.
  EXPECT_EQ(event_log(), (std::vector<std::string>{"coin_a:trigger_enter:ball", "ball:trigger_enter:coin_a"}));
  EXPECT_EQ(ball_rec->trigger_enters, 1);
}

TEST_F(PhysicsWorldTest, HandlerThatHidesItsOwnObjectEndsThePairForEveryoneAfterIt) {
  GameObject* coin = box("coin", {0, 0, 0}, {1, 1, 1}, true);
  auto* first = coin->add<Recorder>();
  auto* second = coin->add<Recorder>();
  first->then = [coin](const std::string&) { coin->set_active(false); };
  Rigidbody* ball = sphere_body("ball", {0, 0, -50});
  auto* ball_rec = ball->game_object()->add<Recorder>();
  steps(1);
  ball->transform().set_position({0, 0, 0});
  steps(3);
  EXPECT_EQ(first->trigger_enters, 1);
  EXPECT_EQ(second->total(), 0);
  EXPECT_EQ(ball_rec->total(), 0);
}

// Each row moves something before a step; the event comes with that very step.
struct TeleportCase {
  const char* name;
  std::function<void(GameObject* ball, GameObject* zone, GameObject* rig)> move;
  const char* expected;
};

class Teleports : public PhysicsFixture, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleports, MovedTransformsCountAtTheNextStep) {
  GameObject* rig = object("rig", {0, 0, 0});
  GameObject* zone = box("zone", {0, 0, 10}, {2, 2, 2}, true);
  zone->set_parent(rig);
  Rigidbody* ball = sphere_body("ball", {0, 0, 0});
  auto* rec = ball->game_object()->add<Recorder>();
  if (std::string(GetParam().expected) == "trigger_exit") ball->transform().set_position({0, 0, 10});
  steps(2);
  event_log().clear();

  GetParam().move(ball->game_object(), zone, rig);
  eng.frame(0.01);  // no step in this frame: nothing yet
  EXPECT_TRUE(event_log().empty());
  eng.frame(0.01);
  ASSERT_FALSE(event_log().empty());
  EXPECT_EQ(event_log()[0], std::string("ball:") + GetParam().expected + ":zone");
  EXPECT_EQ(rec->trigger_enters + rec->trigger_exits, std::string(GetParam().expected) == "trigger_exit" ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, Teleports,
                         ::testing::Values(TeleportCase{"body_into_trigger",
                                                        [](GameObject* b, GameObject*, GameObject*) {
                                                          b->transform.set_position({0, 0, 10});
                                                        },
                                                        "trigger_enter"},
                                           TeleportCase{"trigger_onto_body",
                                                        [](GameObject*, GameObject* z, GameObject*) {
                                                          z->transform.set_position({0, 0, 0.5f});
                                                        },
                                                        "trigger_enter"},
                                           TeleportCase{"trigger_parent_moved",
                                                        [](GameObject*, GameObject*, GameObject* r) {
                                                          r->transform.set_position({0, 0, -9.5f});
                                                        },
                                                        "trigger_enter"},
                                           TeleportCase{"body_out_of_trigger",
                                                        [](GameObject* b, GameObject*, GameObject*) {
                                                          b->transform.set_position({5, 0, 0});
                                                        },
                                                        "trigger_exit"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The runner's case: the hero is moved forward in update() at the run speed into the front of a
// train. It must stop at the face, without climbing it or passing through, and stay in touch.
class RunIntoBox : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(RunIntoBox, TeleportedCapsuleStopsAtTheFrontFace) {
  const float speed = GetParam();
  ground();
  // Front face at z = 10; lower than the hero, so a push along the wrong normal would lift him
  // onto it.
  GameObject* train = box("train", {0, 0.75f, 14}, {2, 1.5f, 8});
  Rigidbody* hero = capsule_body("hero", {0, 1, 0});
  hero->game_object()->add<Mover>(glm::vec3(0, 0, speed));
  auto* rec = hero->game_object()->add<Recorder>();

  float max_y = 0, max_z = 0, max_vz = 0;
  for (int frame = 0; frame < 150; ++frame) {
    eng.frame(1.0 / 60.0);
    max_y = std::max(max_y, hero->transform().position().y);
    max_z = std::max(max_z, hero->transform().position().z);
    max_vz = std::max(max_vz, std::fabs(hero->velocity().z));
  }

  int train_enters = 0;
  for (const Contact& c : rec->entered) train_enters += c.other == train;
  EXPECT_EQ(train_enters, 1);
  EXPECT_EQ(rec->collision_exits, 0);
  EXPECT_LT(max_y, 1.02f) << "climbed";
  // Up to two frames of travel land between two steps; each step pushes all of it back out.
  EXPECT_LT(max_z, 9.5f + 2 * speed / 60.0f + 0.01f) << "went into the train";
  EXPECT_GT(hero->transform().position().z, 9.49f) << "bounced back";
  // Pushed out by position: no velocity is left behind.
  EXPECT_LT(max_vz, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunIntoBox, ::testing::Values(16.0f, 30.0f),
                         [](const auto& info) { return "speed_" + std::to_string(int(info.param)); });

TEST_F(PhysicsWorldTest, SceneryCostsNothingUntilItMovesAndHiddenCollidersLeave) {
  ground();
  GameObject* row = object("row", {0, 0, 0});
  std::vector<GameObject*> boxes;
  // A row of boxes and triggers, each overlapping the next.
  for (int i = 0; i < 40; ++i) {
    boxes.push_back(box("b" + std::to_string(i), {5, 0, 0.8f * i}, {1, 1, 1}, i % 2 == 1));
    if (i < 3) boxes.back()->set_parent(row);
  }
  capsule_body("hero", {0, 1, 0});
  steps(3);
  const PhysicsWorld::Stats idle = world.stats();
  EXPECT_EQ(idle.objects, 42u);
  EXPECT_EQ(idle.active_objects, 1u);    // only the hero is refreshed by Bullet
  EXPECT_EQ(idle.broadphase_pairs, 1u);  // hero and ground; scenery never pairs with scenery
  EXPECT_EQ(idle.static_pose_updates, 0u);

  boxes[10]->transform.set_position({5, 0, 8.5f});
  steps(1);
  EXPECT_EQ(world.stats().static_pose_updates, 1u);
  row->transform.set_position({0, 1, 0});
  steps(1);
  EXPECT_EQ(world.stats().static_pose_updates, 3u);
  steps(1);
  EXPECT_EQ(world.stats().static_pose_updates, 0u);

  for (int i = 20; i < 30; ++i) boxes[i]->set_active(false);
  EXPECT_EQ(world.stats().objects, 32u);
  for (int i = 20; i < 30; ++i) boxes[i]->set_active(true);
  steps(1);
  EXPECT_EQ(world.stats().objects, 42u);
}

TEST_F(PhysicsWorldTest, GravitySurvivesSceneLoadsAndActsOnTheNewScene) {
  eng.register_scene("a", [] { sphere_body("ball", {0, 10, 0}, 0.5f, true); });
  eng.load_scene_now("a");
  world.set_gravity({0, -3, 0});
  steps(5);
  eng.load_scene_now("a");
  EXPECT_EQ(world.gravity(), glm::vec3(0, -3, 0));
  steps(10);
  GameObject* ball = find_object("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->get<Rigidbody>()->velocity().y, -3 * 0.2f, 1e-4f);
  EXPECT_EQ(world.stats().objects, 1u);  // the old scene's ball has left
}

TEST_F(PhysicsWorldTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  Rigidbody* ball = sphere_body("ball", {0, 0, 0});
  ball->set_interpolate(true);
  ball->set_velocity({0, 0, 10});
  fx.frames(7);  // 1/60 s frames: 5 steps have run, 0.0167 s is left over
  const Pose prev = ball->previous_pose(), cur = ball->current_pose();
  EXPECT_NEAR(cur.position.z, 1.0f, 1e-5f);
  EXPECT_NEAR(prev.position.z, 0.8f, 1e-5f);
  EXPECT_EQ(ball->transform().position(), cur.position);  // game code sees the stepped pose
  const float alpha = world.interpolation_alpha();
  EXPECT_NEAR(alpha, (7.0 / 60.0 - 0.1) / 0.02, 1e-4);
  EXPECT_NEAR(ball->interpolated_pose(alpha).position.z, 0.8f + 0.2f * alpha, 1e-5f);
  EXPECT_EQ(ball->interpolated_pose(0).position, prev.position);
  ball->set_interpolate(false);
  EXPECT_EQ(ball->interpolated_pose(alpha).position, cur.position);
}

}  // namespace
}  // namespace physics_test
