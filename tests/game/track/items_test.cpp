// Power-up items: the draw and the place of an item spot, the item templates, the item's own
// behaviour and the power-up holder.
#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/game.h"
#include "game/level/items_level.h"
#include "game/track/Intheitem.h"
#include "game/track/Manageritem.h"
#include "tests/game/track/level_fixture.h"
#include "tests/game/track/track_fixture.h"

using namespace track_test;

namespace {

using engine::GameObject;
using game::Manageritem;
using game::ManageritemFlags;
using Pos = Makesupway::createitemposition;

// A bare generator (no scenery, no patterns) with the level's item templates.
struct ItemSpots : ::testing::Test {
  testing_support::EngineFixture fx{7};
  engine::Engine& eng = *fx.engine;
  Makesupway* gen = nullptr;

  void SetUp() override {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    eng.begin_batch();
    gen = GameObject::create("Makesupway")->add<Makesupway>();
    game::level::build_item_objects();
    eng.end_batch();
    // The sensors would wake the items and, with no run on, the items would go.
    engine::destroy(engine::find_object("sensors"));
    fx.frames(1);
  }
  void TearDown() override { game::reset_class_state(); }

  // One spot, run to its end.
  void spot(float z, Pos where) {
    gen->start_routine(gen->createallitem(z, static_cast<int>(where)));
    fx.frames(1);
  }
};

TEST_F(ItemSpots, OddsOverManyDraws) {
  constexpr int kDraws = 4000;
  std::map<std::string, int> seen;
  int made = 0;
  for (int k = 0; k < kDraws; ++k) {
    gen->start_routine(gen->createallitem(-500, static_cast<int>(Pos::betten)));
    // Count and clear in batches, so the world never holds thousands of triggers.
    if (k % 200 == 199 || k == kDraws - 1) {
      for (auto& item : gen->ManagerAllitem) {
        ++seen[item->tag()];
        ++made;
        engine::destroy(item);
      }
      gen->ManagerAllitem.clear();
      fx.frames(1);
    }
  }
  const double empty = 1.0 - static_cast<double>(made) / kDraws;
  EXPECT_NEAR(empty, 6.0 / 16.0, 0.025);
  ASSERT_EQ(seen.size(), 9u);
  double others = 0;
  for (const auto& [tag, n] : seen) {
    if (tag != "gun") others += n;
  }
  others /= 8;
  EXPECT_NEAR(seen["gun"] / others, 2.0, 0.3);
  for (const auto& [tag, n] : seen) {
    if (tag != "gun") {
      EXPECT_NEAR(n / others, 1.0, 0.25) << tag;
    }
  }
}

TEST_F(ItemSpots, PlacesAndTheHeightsLeftUnchanged) {
  struct Step {
    Pos where;
    float z, x, y;
  };
  // From a fresh generator: a "jump" spot keeps the height of whatever spot came before it,
  // 0 before any.
  const Step steps[] = {
      {Pos::jumpleft, 10, -2.5f, 0.0f},   {Pos::righup, 20, 2.5f, 4.0f},    {Pos::jumpbetten, 30, 0.0f, 4.0f},
      {Pos::jumpupleft, 40, -2.5f, 6.7f}, {Pos::jupmrifht, 50, 2.5f, 6.7f}, {Pos::lef, 60, -2.5f, 0.7f},
      {Pos::jumpbetten, 70, 0.0f, 0.7f},  {Pos::bettenup, 80, 0.0f, 4.0f},  {Pos::lefup, 90, -2.5f, 4.0f},
      {Pos::jumpupright, 95, 2.5f, 6.7f}, {Pos::jumpupbetten, 99, 0, 6.7f}, {Pos::righ, 100, 2.5f, 0.7f},
      {Pos::betten, 110, 0.0f, 0.7f},
  };
  for (const Step& s : steps) {
    spot(s.z, s.where);
    const glm::vec3 at = gen->tranformitem;
    EXPECT_FLOAT_EQ(at.z, s.z);
    EXPECT_FLOAT_EQ(at.x, s.x) << "spot at " << s.z;
    EXPECT_FLOAT_EQ(at.y, s.y) << "spot at " << s.z;
  }
  // Whatever was drawn stands exactly there.
  for (auto& item : gen->ManagerAllitem) {
    ASSERT_TRUE(item);
    bool matched = false;
    for (const Step& s : steps) {
      if (item->transform.position() == glm::vec3(s.x, s.y, s.z)) matched = true;
    }
    EXPECT_TRUE(matched) << item->name();
  }
  // An unknown position leaves the place as it was, with only the z new.
  spot(120, static_cast<Pos>(12));
  EXPECT_EQ(gen->tranformitem, glm::vec3(0.0f, 0.7f, 120.0f));
}

TEST_F(ItemSpots, ItemsComeAsleepAndHiddenWithTheirTags) {
  std::set<const engine::Mesh*> meshes;
  for (const std::string& name : game::level::item_draw_names()) {
    const engine::Template& t = gen->item_template(name);
    ASSERT_TRUE(t) << name;
    GameObject* item = engine::instantiate(t, {0, 0.7f, -300});
    EXPECT_EQ(item->tag(), game::level::item_tag(name)) << name;
    auto* sphere = item->get<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr) << name;
    EXPECT_TRUE(sphere->is_trigger());
    auto* behaviour = item->get<game::Intheitem>();
    ASSERT_NE(behaviour, nullptr) << name;
    EXPECT_FALSE(behaviour->enabled()) << name;
    ASSERT_EQ(item->child_count(), 1u) << name;
    GameObject* con = item->child(0);
    EXPECT_EQ(con->name(), "conitem");
    EXPECT_FALSE(con->active_self()) << name;
    auto* r = con->get<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr) << name;
    // Cheap enough to have several in view: a few thousand triangles up close, far fewer away.
    // The picture as well as the ring (288 triangles).
    EXPECT_GT(r->mesh->triangle_count(), 400u) << name;
    EXPECT_LT(r->mesh->triangle_count(), 3000u) << name;
    ASSERT_TRUE(r->mesh->lod());
    EXPECT_LT(r->mesh->lod()->triangle_count(), 700u) << name;
    meshes.insert(r->mesh.get());
    // A second copy shares the first one's mesh: one instanced draw for all of a kind.
    GameObject* again = engine::instantiate(t, {0, 0.7f, -310});
    EXPECT_EQ(again->child(0)->get<engine::MeshRenderer>()->mesh.get(), r->mesh.get()) << name;
  }
  EXPECT_EQ(meshes.size(), 9u);
  EXPECT_FALSE(gen->item_template("coin"));
}

TEST_F(ItemSpots, AWokenItemTurnsAndGoesWhenTheRunEnds) {
  GameObject* item = engine::instantiate(gen->makeitemkey, {0, 0.7f, -300});
  GameObject* con = item->find_child("conitem");
  const glm::quat before = con->transform.local_rotation();
  engine::Ref<GameObject> ref = item;
  // Asleep it stays as it is, even with no run on.
  fx.frames(30);
  ASSERT_TRUE(ref);
  EXPECT_EQ(con->transform.local_rotation(), before);

  game::PlayermuvingShared::isplay = true;
  item->get<game::Intheitem>()->set_enabled(true);
  fx.frames(1);  // starts
  const glm::vec3 up_before = con->transform.rotation() * glm::vec3(0, 0, 1);
  fx.frames(60);
  // 50 degrees a second about its own z axis, which points up.
  const glm::quat turn = con->transform.local_rotation() * glm::inverse(before);
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 50.0f, 1.5f);
  const glm::vec3 up_after = con->transform.rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(up_before, up_after), 1.0f, 1e-4f);
  EXPECT_NEAR(up_after.y, 1.0f, 1e-4f);

  game::PlayermuvingShared::isplay = false;
  fx.frames(1);
  EXPECT_FALSE(ref);
}

TEST(ManageritemTest, ClearsThePowerUpsWhenItComesToLifeAndAtTheEndOfARun) {
  testing_support::EngineFixture fx;
  game::reset_class_state();
  auto all_on = [] {
    ManageritemFlags::giay = ManageritemFlags::x2coin = ManageritemFlags::hutcoin = ManageritemFlags::baycoin = true;
    ManageritemFlags::van = ManageritemFlags::baylongcoin = ManageritemFlags::box = ManageritemFlags::gun = true;
    ManageritemFlags::usingbayitembuy = true;
  };
  auto only_box_left = [] {
    return !ManageritemFlags::giay && !ManageritemFlags::x2coin && !ManageritemFlags::hutcoin &&
           !ManageritemFlags::baycoin && !ManageritemFlags::van && !ManageritemFlags::baylongcoin &&
           !ManageritemFlags::gun && !ManageritemFlags::usingbayitembuy && ManageritemFlags::box;
  };
  all_on();
  fx.engine->begin_batch();
  Manageritem* m = GameObject::create("Manageritem")->add<Manageritem>();
  fx.engine->end_batch();
  EXPECT_TRUE(only_box_left());
  EXPECT_FALSE(ManageritemFlags::mngitem);  // reachable once it has started
  fx.frames(1);
  EXPECT_EQ(ManageritemFlags::mngitem.get(), m);

  all_on();
  m->DeleteAllItemWendie();
  EXPECT_TRUE(only_box_left());
  game::reset_class_state();
}

struct Revive : level_test::LevelFixture {
  void seed_store() override {
    LevelFixture::seed_store();
    engine::store().set_int("key", 5);
  }
};

TEST_F(Revive, TheItemsAheadAreGoneAfterARevive) {
  start_run();
  // Spots ahead, awake and shown by the sensors, until a few items lie there.
  const float z = p->transform().position().z;
  const size_t before = gen->ManagerAllitem.size();
  for (int k = 0; k < 40 && gen->ManagerAllitem.size() < before + 3; ++k) {
    gen->start_routine(gen->createallitem(z + 40 + static_cast<float>(k), static_cast<int>(Pos::betten)));
  }
  frames(3);
  // Builder 4's item is listed too, far behind the start line, and so are the passed ones,
  // gone already.
  Makesupway::List ahead;
  for (const auto& item : gen->ManagerAllitem) {
    if (!item || item->transform.position().z < z) continue;
    EXPECT_TRUE(item->child(0)->active_self()) << item->name();
    ahead.push_back(item);
  }
  ASSERT_GE(ahead.size(), 3u);
  ASSERT_TRUE(game::Playermuving::isplay);
  game::Playermuving::isplay = false;
  ui->Lost();
  seconds(0.5);  // 0.25 s of game time at the run's scale
  ASSERT_TRUE(engine::click_button("btnusekeys"));
  seconds(1.3);
  EXPECT_TRUE(game::Playermuving::isplay);
  for (const auto& item : ahead) EXPECT_FALSE(item);
  EXPECT_TRUE(gen->ManagerAllitem.empty());
}

}  // namespace

namespace {
// Builder 4 lays an item spot of its own while it builds row 6, far behind the start line, and
// that item stays there when the pattern moves on.
struct BuilderFour : TrackFixture {};

TEST_F(BuilderFour, ItsItemStaysBehindTheStartLine) {
  build();
  game::level::build_item_objects();
  finish_startup();
  int found = 0;
  for (auto& item : gen->ManagerAllitem) {
    if (item && item->transform.position() == glm::vec3(0, 6.7f, 80 - 1000 + 33)) ++found;
  }
  // With this seed the spot draws an item (six draws in sixteen leave a spot empty).
  EXPECT_EQ(found, 1);
}
}  // namespace
