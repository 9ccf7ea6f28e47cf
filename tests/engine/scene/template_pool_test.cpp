// Pooled templates: a destroyed copy comes back from instantiate() as a fresh one, and every
// Ref to the old copy reads empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/template_pool.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
  static inline int awakes = 0, starts = 0, updates = 0, ticks = 0;
  int field = 0;
  void awake() override { ++awakes; }
  void start() override {
    ++starts;
    start_routine(tick());
  }
  void update() override { ++updates; }
  Routine tick() {
    for (;;) {
      co_await next_frame();
      ++ticks;
    }
  }
};

struct PoolTest : ::testing::Test {
  testing_support::EngineFixture fx;
  Engine& eng = *fx.engine;
  int resets = 0;
  void SetUp() override {
    Counter::awakes = Counter::starts = Counter::updates = Counter::ticks = 0;
    eng.add_system<PhysicsWorld>();
    eng.register_pooled_template(
        "thing",
        [] {
          GameObject* root = GameObject::create("thing");
          root->set_tag("coin");
          root->add<SphereCollider>(0.5f)->set_trigger(true);
          root->add<Counter>();
          GameObject* model = GameObject::create("model", root);
          model->transform.set_local_position({0, 1, 0});
          model->set_active(false);
          GameObject* off = GameObject::create("off", root);
          off->add<Counter>()->set_enabled(false);
          return root;
        },
        [this](GameObject* o) {
          ++resets;
          o->get<Counter>()->field = 0;
        });
  }
  TemplatePool& pool() { return *eng.pool("thing"); }
  GameObject* make(glm::vec3 at = {}) { return instantiate(eng.find_template("thing"), at); }
};

TEST_F(PoolTest, DestroyedCopyComesBackAsAFreshOneAndOldRefsReadEmpty) {
  GameObject* first = make({1, 0, 0});
  fx.frames(3);
  EXPECT_EQ(Counter::awakes, 2);  // the disabled behaviour wakes too
  EXPECT_EQ(Counter::starts, 1);
  Ref<GameObject> old_root = first;
  Ref<GameObject> old_model = first->find_child("model");
  Ref<Counter> old_behaviour = first->get<Counter>();
  Ref<Collider> old_collider = first->get<Collider>();
  // What game code does to a copy in its life.
  first->set_name("coinend");
  first->set_tag("used");
  first->find_child("model")->set_active(true);
  first->find_child("model")->transform.set_local_position({5, 5, 5});
  first->find_child("off")->get<Counter>()->set_enabled(true);
  first->get<Counter>()->field = 7;
  first->add<BoxCollider>(glm::vec3(1));
  destroy(first);
  fx.frames(1);
  EXPECT_FALSE(old_root);
  EXPECT_FALSE(old_model);
  EXPECT_FALSE(old_behaviour);
  EXPECT_FALSE(old_collider);
  EXPECT_EQ(pool().idle(), 1u);

  const int ticks_before = Counter::ticks;
  GameObject* again = make({2, 0, 0});
  EXPECT_EQ(again, first);  // the same memory, handed out again
  EXPECT_EQ(pool().built(), 1u);
  EXPECT_EQ(pool().recycled(), 1u);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(old_root);  // still empty: it is a new object to every old Ref
  EXPECT_TRUE(Ref<GameObject>(again));
  EXPECT_EQ(again->name(), "thing");
  EXPECT_EQ(again->tag(), "coin");
  EXPECT_EQ(again->transform.position(), glm::vec3(2, 0, 0));
  GameObject* model = again->find_child("model");
  EXPECT_FALSE(model->active_self());
  EXPECT_EQ(model->transform.local_position(), glm::vec3(0, 1, 0));
  EXPECT_FALSE(again->find_child("off")->get<Counter>()->enabled());
  EXPECT_EQ(again->get<BoxCollider>(), nullptr);
  EXPECT_EQ(again->get<Counter>()->field, 0);
  // Its lifecycle starts over; the old copy's routine is gone with it.
  fx.frames(2);
  EXPECT_EQ(Counter::awakes, 4);
  EXPECT_EQ(Counter::starts, 2);
  EXPECT_EQ(Counter::ticks - ticks_before, 1);  // the new copy's routine only
  EXPECT_TRUE(again->get<Collider>()->in_world());
}

TEST_F(PoolTest, CopyWhoseTreeChangedIsFreedNotRecycled) {
  GameObject* a = make();
  fx.frames(1);
  destroy(a->find_child("model"));
  fx.frames(1);
  destroy(a);
  fx.frames(1);
  EXPECT_EQ(pool().idle(), 0u);
  EXPECT_EQ(pool().freed(), 1u);
  GameObject* b = make();
  EXPECT_EQ(pool().built(), 2u);
  ASSERT_NE(b->find_child("model"), nullptr);
}

TEST_F(PoolTest, SteadyChurnReusesTheSameCopies) {
  std::vector<GameObject*> live;
  for (int frame = 0; frame < 300; ++frame) {
    for (GameObject* o : live) destroy(o);
    live.clear();
    for (int k = 0; k < 20; ++k) live.push_back(make({0, 0, static_cast<float>(k)}));
    fx.frames(1);
  }
  // Twenty alive while twenty more wait for the end of the frame: never more than forty built.
  EXPECT_LE(pool().built(), 40u);
  EXPECT_GE(pool().recycled(), 299u * 20u - 20u);
  EXPECT_EQ(pool().freed(), 0u);
}

TEST_F(PoolTest, CopiesComeBackFromASceneLoadAndAChildCopyLeavesItsParent) {
  eng.register_scene("a", [this] {
    for (int k = 0; k < 3; ++k) make();
    GameObject* holder = GameObject::create("holder");
    instantiate(eng.find_template("thing"), {}, {1, 0, 0, 0}, holder);
  });
  eng.load_scene_now("a");
  fx.frames(1);
  eng.load_scene_now("a");
  EXPECT_EQ(pool().built(), 4u);
  EXPECT_EQ(pool().recycled(), 4u);
  fx.frames(1);
  GameObject* holder = find_object("holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->child_count(), 1u);
}

TEST_F(PoolTest, CopiesKeptInReserveAreBuiltAtTheLoadAsleepAndHandedOutAsFreshOnes) {
  eng.register_scene("level", [this] {
    eng.reserve_copies("thing", 5);
    make();  // one out at once, besides the five kept
  });
  eng.load_scene_now("level");
  // Built before the scene's first frame and not woken: no awake, start or update of theirs.
  EXPECT_EQ(pool().built(), 6u);
  EXPECT_EQ(pool().idle(), 5u);
  fx.frames(2);
  EXPECT_EQ(Counter::awakes, 2);  // the one copy that is out, and its disabled behaviour
  EXPECT_EQ(Counter::starts, 1);
  EXPECT_EQ(Counter::updates, 2);
  // Handed out, they are fresh copies: woken, started, and in the world with their colliders.
  std::vector<GameObject*> out;
  for (int k = 0; k < 5; ++k) out.push_back(make({static_cast<float>(k), 0, 0}));
  fx.frames(1);
  EXPECT_EQ(pool().built(), 6u);
  EXPECT_EQ(pool().recycled(), 5u);
  EXPECT_EQ(Counter::starts, 6);
  for (GameObject* o : out) EXPECT_TRUE(o->get<Collider>()->in_world());
  // Loaded again, the copies back in the pool already make up the reserve: none is built.
  for (GameObject* o : out) destroy(o);
  fx.frames(1);
  eng.load_scene_now("level");
  EXPECT_EQ(pool().idle(), 5u);
  EXPECT_EQ(pool().built(), 6u);
}

TEST_F(PoolTest, AReserveAskedOutsideALoadIsBuiltAtTheEndOfTheFrame) {
  eng.reserve_copies("thing", 3);
  EXPECT_EQ(pool().idle(), 0u);
  fx.frames(1);
  EXPECT_EQ(pool().idle(), 3u);
  EXPECT_EQ(Counter::awakes, 0);
  eng.reserve_copies("nothing", 3);  // no such pool: a warning, nothing else
  fx.frames(1);
  EXPECT_EQ(pool().built(), 3u);
}

}  // namespace
