// The sensor volumes around the runner: what they wake as it comes near, what they clear once it
// is behind him, the switch that turns the main one off when a run ends, and its coming back on
// with the next run.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/chase/goodCPU.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/coins_level.h"
#include "game/level/items_level.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/track/Chekdestroi.h"
#include "game/track/Intheitem.h"
#include "tests/game/track/level_fixture.h"
#include "tests/support/support.h"

namespace {

using engine::GameObject;
using game::goodCPU;
using glm::vec3;

// The runner (standing still, no gravity), the two sensors and the item templates.
struct Sensors : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::Playermuving* p = nullptr;
  goodCPU* sensor = nullptr;

  void SetUp() override {
    level_test::reset_statics();
    game::add_subsystems(eng, std::nullopt);
    eng.begin_batch();
    GameObject::create("data")->add<game::managerdata>();
    p = game::level::build_runner({0, 0.8f, 0}, false).movement;
    game::level::register_item_templates(eng);
    game::level::register_coin_templates(eng);
    game::level::build_sensors(p->game_object());
    eng.end_batch();
    frames(1);
    p->rb->set_use_gravity(false);
    sensor = goodCPU::intance.get();
    ASSERT_NE(sensor, nullptr);
  }
  void TearDown() override { level_test::reset_statics(); }

  // Enough frames for the sensors to follow and for two physics steps.
  void frames(int n = 3) { fx.frames(n); }
  void runner_at(float z) {
    p->transform().set_position({0, 0.8f, z});
    frames();
  }
  static GameObject* coin(vec3 at) { return engine::instantiate(engine::find_template(game::level::coins::kCoin), at); }
  static GameObject* item(const char* drawname, vec3 at) {
    return engine::instantiate(engine::find_template(game::level::item_template_name(drawname)), at);
  }
  // A section (a root named and tagged) holding one obstacle part with `part_tag`.
  static GameObject* section(const char* name, const char* tag, const char* part_tag, vec3 at) {
    GameObject* s = GameObject::create(name);
    s->set_tag(tag);
    s->transform.set_position(at);
    GameObject* part = GameObject::create("front", s);
    part->set_tag(part_tag);
    part->transform.set_local_position({0, 1.4f, 0});
    part->add<engine::BoxCollider>(vec3(2.2f, 2.8f, 0.3f));
    return s;
  }
};

TEST_F(Sensors, ACoinThatComesNearWakesAndMovesItsLanesMarker) {
  struct Case {
    float x;
    const char* moved;  // nullptr: no marker moves
  };
  const Case cases[] = {{-2.5f, "bumleft"}, {0.05f, "bum"}, {0.1f, nullptr}, {-0.1f, nullptr},
                        {2.5f, "bumright"}, {0.0f, "bum"},  {-0.05f, "bum"}};
  const std::pair<const char*, engine::Ref<GameObject>*> markers[] = {
      {"bumleft", &sensor->bumleft}, {"bum", &sensor->bum}, {"bumright", &sensor->bumright}};
  float z = 40;
  for (const Case& c : cases) {
    for (auto& [name, m] : markers) {
      (*m)->set_active(false);
      (*m)->transform.set_position(vec3(0.0f));
    }
    const vec3 at{c.x, 0.7f, z};
    z += 10;
    GameObject* k = coin(at);
    frames();
    EXPECT_TRUE(k->get<game::Chekdestroi>()->enabled()) << c.x;
    EXPECT_TRUE(k->child(0)->active_self()) << c.x;
    for (auto& [name, m] : markers) {
      const bool moved = c.moved && std::string(c.moved) == name;
      EXPECT_EQ((*m)->active_self(), moved) << "coin at x " << c.x << ", marker " << name;
      if (moved) {
        EXPECT_EQ((*m)->transform.position(), at) << name;
      }
    }
  }
}

TEST_F(Sensors, WhatPassesBehindTheRunnerGoes) {
  game::PlayermuvingShared::isplay = true;
  game::PlayermuvingShared::speedmuving = 0;  // standing: the items keep their run
  struct Case {
    const char* what;  // an item's draw name, or "coin"
    bool turns;        // its behaviour woken by the main sensor
    bool shown;        // its model shown on the way in
    bool gone_behind;  // removed once it has passed
  };
  const Case cases[] = {
      {"coin", true, true, true},
      {"key", true, true, true},
      {"baycoin", true, true, true},
      {"baylongcoin", true, true, true},
      {"giay", true, true, true},
      {"box", true, true, true},
      {"hutcoin", true, true, true},
      {"van", true, true, true},
      // Neither sensor wakes these two; the gun goes once passed, double coins stay.
      {"gun", false, true, true},
      {"x2coin", false, true, false},
  };
  for (const Case& c : cases) {
    const bool is_coin = std::string(c.what) == "coin";
    GameObject* o = is_coin ? coin({0, 0.7f, 60}) : item(c.what, {2.5f, 0.7f, 60});
    engine::Ref<GameObject> ref = o;
    frames();
    ASSERT_TRUE(ref) << c.what;
    engine::Behaviour* b =
        is_coin ? static_cast<engine::Behaviour*>(o->get<game::Chekdestroi>()) : o->get<game::Intheitem>();
    EXPECT_EQ(b->enabled(), c.turns) << c.what;
    EXPECT_EQ(o->child(0)->active_self(), c.shown) << c.what;
    // Still far ahead of the runner's back: it stays.
    o->transform.set_position({2.5f, 0.7f, -15});
    frames();
    EXPECT_TRUE(ref) << c.what;
    o->transform.set_position({2.5f, 0.7f, -30});
    frames();
    EXPECT_EQ(!ref, c.gone_behind) << c.what;
    if (ref) engine::destroy(ref);
  }
}

TEST_F(Sensors, CoinsAnObstacleHidComeBack) {
  GameObject* hider = GameObject::create("hidden_coins");
  hider->set_tag("hidecoin");
  hider->transform.set_position({0, 1, 80});
  hider->add<engine::BoxCollider>(vec3(1.0f))->set_trigger(true);
  GameObject* first = GameObject::create("coins", hider);
  GameObject* second = GameObject::create("more", hider);
  first->set_active(false);
  second->set_active(false);
  frames();
  EXPECT_TRUE(first->active_self());
  EXPECT_FALSE(second->active_self());
}

TEST_F(Sensors, APassedObstacleSwitchesItsSectionOffOnceTheRunIsUnderWay) {
  struct Case {
    float runner_z;
    const char *name, *tag, *part;
    bool stays_on;
  };
  const Case cases[] = {
      {25, "makeemtyshipdie1", "Untagged", "die", true},  // not yet 30 in
      {30, "makeemtyshipdie1", "Untagged", "die", true},
      {31, "makeemtyshipdie1", "Untagged", "die", false},
      {31, "makeembars_big", "Untagged", "thanhchan", false},
      {31, "Map1", "map", "ship", false},
      {31, "ramp", "Untagged", "shipnotdie", false},
      {31, "makeembridge", "Untagged", "cau", false},
      {31, "core", "Untagged", "taucat", false},
      {31, "wall", "Untagged", "wall", true},  // not an obstacle
      {31, "map4", "map", "die", true},        // the special section, by its name
      {31, "mainmap", "Untagged", "ship", true},
      {31, "maphd", "Untagged", "die", true},
      {31, "Map4", "map4", "die", true},  // or marked by its tag
      {31, "StartStation", "mainmap", "die", true},
      {31, "MapHowToPlay", "maphd", "die", true},
  };
  for (const Case& c : cases) {
    runner_at(c.runner_z);
    GameObject* s = section(c.name, c.tag, c.part, {0, 0, c.runner_z + 20});
    frames();
    s->transform.set_position({0, 0, c.runner_z - 40});
    frames();
    EXPECT_EQ(s->active_self(), c.stays_on) << c.name << " (" << c.tag << ") at runner z " << c.runner_z;
    engine::destroy(s);
    frames(1);
  }
}

TEST_F(Sensors, SwitchedOffItWakesNothingUntilSwitchedOnAgain) {
  game::PlayermuvingShared::isplay = true;  // a woken item with no run on would go at once
  game::PlayermuvingShared::speedmuving = 0;
  sensor->GetStartrotay(false);
  EXPECT_FALSE(sensor->volume_on());
  GameObject* a = coin({0, 0.7f, 50});
  GameObject* k = item("key", {-2.5f, 0.7f, 60});
  frames();
  EXPECT_FALSE(a->get<game::Chekdestroi>()->enabled());
  EXPECT_FALSE(a->child(0)->active_self());
  EXPECT_FALSE(k->get<game::Intheitem>()->enabled());
  // The items' own sensor goes on showing them.
  EXPECT_TRUE(k->child(0)->active_self());
  sensor->GetStartrotay(true);
  frames();
  EXPECT_TRUE(a->get<game::Chekdestroi>()->enabled());
  EXPECT_TRUE(a->child(0)->active_self());
  EXPECT_TRUE(k->get<game::Intheitem>()->enabled());
}

TEST_F(Sensors, TheyFollowTheRunnerAlongTheTrackOnly) {
  p->transform().set_position({2.5f, 9.0f, 123});
  frames(1);
  const vec3 at = engine::find_object("sensors")->transform.position();
  EXPECT_EQ(at, vec3(0, 0, 123));
}

// With the whole level: after the offer runs out the main sensor is off, and the next run turns
// it on again, so its coins wake like those of the first run.
struct PlayAgain : level_test::LevelFixture {};

TEST_F(PlayAgain, CoinsWakeAgainAfterPlayAgain) {
  start_run();
  goodCPU* sensor = goodCPU::intance.get();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->volume_on());
  die_for_good();
  EXPECT_FALSE(sensor->volume_on());
  ASSERT_TRUE(engine::click_button("Playagainshowhide"));
  seconds(1.0);
  ASSERT_TRUE(game::Playermuving::isplay);
  EXPECT_TRUE(sensor->volume_on());
  const float z = p->transform().position().z;
  GameObject* c = Sensors::coin({0, 0.7f, z + 60});
  GameObject* k = engine::instantiate(gen->makeitemkey, {2.5f, 0.7f, z + 70});
  frames(3);
  EXPECT_TRUE(c->get<game::Chekdestroi>()->enabled());
  EXPECT_TRUE(c->child(0)->active_self());
  EXPECT_TRUE(k->get<game::Intheitem>()->enabled());
}

}  // namespace
