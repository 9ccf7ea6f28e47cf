// The cast's models, the boards and the test ground: the rig the poses drive, what starts
// hidden, the sizes the runner's camera and colliders assume, and a look of its own for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/game.h"
#include "game/level/boards.h"
#include "game/level/characters.h"
#include "game/level/model_kit.h"
#include "game/level/testground.h"
#include "tests/support/support.h"

using engine::GameObject;
using engine::MeshRenderer;

namespace {

// Starts inside out, so the first point folded in sets both ends. A box that nothing was added to
// keeps a size of about -2e9 on each axis, which fails a minimum-size check instead of looking
// like a small model.
struct Box {
  glm::vec3 min{1e9f}, max{-1e9f};
  glm::vec3 size() const { return max - min; }
};

// Widens `b` by the mesh's local bounds carried into the world. All eight corners are transformed
// because, once a bone is turned, any of them can become the extreme one. The bits of `k` choose
// the corner: k = 5 takes max x, min y, max z. For a turned mesh the result encloses its bounding
// box, so it can be somewhat larger than the mesh.
void grow(Box& b, const MeshRenderer* r) {
  const engine::Bounds& mb = r->mesh->bounds();
  const glm::mat4 m = r->world_matrix();
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner{k & 1 ? mb.max.x : mb.min.x, k & 2 ? mb.max.y : mb.min.y, k & 4 ? mb.max.z : mb.min.z};
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
}

// World bounds of what is drawn under `o`, leaving out anything under `skip`.
Box drawn_bounds(const GameObject* o, const GameObject* skip = nullptr) {
  // Called without the second argument, unlike the calls below that pass true to reach gear that
  // is switched off.
  std::vector<MeshRenderer*> rs;
  o->get_all_in_children(rs);
  Box b;
  for (const MeshRenderer* r : rs) {
    if (skip && r->game_object()->is_descendant_of(skip)) continue;
    grow(b, r);
  }
  return b;
}

// Bounds of the meshes a bone carries itself, not those of the bones below it.
Box own_bounds(const GameObject* bone) {
  Box b;
  // Relies on how the models are put together: a bone's meshes sit on direct child objects, next
  // to the child bones. A child bone has no renderer of its own, so it is passed over and its
  // meshes are not counted here.
  for (const GameObject* c : bone->children()) {
    if (const auto* r = c->get<MeshRenderer>()) grow(b, r);
  }
  return b;
}

bool carries_mesh(const GameObject* o) {
  return std::any_of(o->children().begin(), o->children().end(),
                     [](const GameObject* c) { return c->get<MeshRenderer>() != nullptr; });
}

// The mesh a bone carries itself.
const engine::Mesh* mesh_of(const GameObject* bone) {
  // The first child with a renderer wins, so for a bone with several meshes the answer depends on
  // child order. Null means the bone carries none.
  for (const GameObject* c : bone->children()) {
    if (const auto* r = c->get<MeshRenderer>()) return r->mesh.get();
  }
  return nullptr;
}

// Looks at any depth and gives null when the name is absent. The rig test asserts the names it
// lists; the other tests mostly use the result directly.
GameObject* find(const GameObject* root, const char* name) { return root->find_descendant(name); }

// Position after all parents are applied, not the local offset. The swing test needs this: it
// turns only the top of a limb and reads where the end went.
glm::vec3 at(const GameObject* o) { return o->transform.position(); }

// gtest makes a new fixture object for each test, so models built with a null parent in one test
// do not carry over into the next.
class Cast : public ::testing::Test {
 protected:
  testing_support::EngineFixture fx;
};

}  // namespace

TEST_F(Cast, EveryKeyBuildsTheRigTheAnimationDrives) {
  struct Joint {
    const char* name;
    const char* parent;
  };
  // A null parent stands for the model's root, whose name is the character key: for "nvchinh" the
  // parent of "hips" must be called "nvchinh". Parents are compared by name, and must be the
  // direct parent, since a pose turns each joint relative to it.
  const Joint rig[] = {
      {"hips", nullptr},           {"torso", "hips"},
      {"neck", "torso"},           {"head", "neck"},
      {"arm_l", "torso"},          {"forearm_l", "arm_l"},
      {"hand_l", "forearm_l"},     {"arm_r", "torso"},
      {"forearm_r", "arm_r"},      {"hand_r", "forearm_r"},
      {"leg_l", "hips"},           {"shin_l", "leg_l"},
      {"foot_l", "shin_l"},        {"leg_r", "hips"},
      {"shin_r", "leg_r"},         {"foot_r", "shin_r"},
      {"anchor_foot_l", "foot_l"}, {"anchor_foot_r", "foot_r"},
      {"gun", "hand_r"},           {"magnet_visual", "hand_l"},
      {"board_holder", nullptr},   {"vanchinh", "board_holder"},
      {"vantron", "board_holder"}, {"vancamap", "board_holder"},
      {"props", nullptr},
  };
  const char* bones[] = {"hips",      "torso",  "neck",  "head",   "arm_l",  "forearm_l", "hand_l", "arm_r",
                         "forearm_r", "hand_r", "leg_l", "shin_l", "foot_l", "leg_r",     "shin_r", "foot_r"};
  // "longflight_visual" is not in the rig table because its exact parent is left open; below it
  // only has to be somewhere under the torso.
  const char* hidden[] = {"gun", "magnet_visual", "longflight_visual", "vanchinh", "vantron", "vancamap"};

  for (std::string_view key : game::level::kCharacterKeys) {
    SCOPED_TRACE(std::string(key));
    GameObject* root = game::level::build_character(key, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), key);
    for (const Joint& j : rig) {
      // The assert ends the whole test at the first missing joint, so the unchecked lookups in the
      // loops further down can dereference these names.
      GameObject* o = find(root, j.name);
      ASSERT_NE(o, nullptr) << j.name;
      EXPECT_EQ(o->parent()->name(), j.parent ? j.parent : std::string(key)) << j.name;
    }
    GameObject* pack = find(root, "longflight_visual");
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->is_descendant_of(find(root, "torso"))) << "the flight pack rides on the back";
    // The animator finds the head bone by name; the runner's own "head" is a direct child of the
    // runner, so the two never meet in a lookup.
    EXPECT_EQ(root->find_child("head"), nullptr);

    for (const char* b : bones) {
      GameObject* o = find(root, b);
      EXPECT_TRUE(carries_mesh(o)) << b << " shows nothing";
      // A bone has to be visible through its whole chain of parents, so the hierarchy state is
      // checked here. The gear below is checked by its own flag instead, since an inactive parent
      // would otherwise hide a piece that was left switched on.
      EXPECT_TRUE(o->active_in_hierarchy()) << b;
    }
    for (const char* h : hidden) {
      GameObject* o = find(root, h);
      EXPECT_FALSE(o->active_self()) << h << " should start hidden";
      std::vector<MeshRenderer*> rs;
      // Passing true includes inactive objects; the gear is off at this point and its renderers
      // still have to be found.
      o->get_all_in_children(rs, true);
      EXPECT_FALSE(rs.empty()) << h << " has nothing to show when it is switched on";
    }
    GameObject* props = find(root, "props");
    EXPECT_TRUE(props->active_self());
    // Written as "not smaller than" one size, yet it also catches a prop with nothing drawn: the
    // empty box has a hugely negative height.
    EXPECT_FALSE(drawn_bounds(props).size().y < 0.05f) << "the home screen prop is missing";
  }
}

TEST_F(Cast, StandOnTheGroundAtARunnersHeight) {
  for (std::string_view key : game::level::kCharacterKeys) {
    SCOPED_TRACE(std::string(key));
    GameObject* root = game::level::build_character(key, nullptr);
    // Moved off the origin in x and z only, so heights still compare with y = 0 while the bounds
    // and anchors have to follow the root.
    root->transform.set_position({3.0f, 0.0f, 7.0f});
    // The home screen prop is left out, as it would stretch the height and width measured for the
    // body.
    const Box body = drawn_bounds(root, find(root, "props"));
    EXPECT_NEAR(body.min.y, 0.0f, 0.03f) << "feet should touch y = 0";
    EXPECT_GE(body.size().y, 1.2f);
    EXPECT_LE(body.size().y, 2.4f);
    // Wide enough to read on a phone, narrow enough for one lane of 2.5.
    EXPECT_GE(body.size().x, 0.3f);
    EXPECT_LE(body.size().x, 1.3f);
    for (const char* anchor : {"anchor_foot_l", "anchor_foot_r"})
      EXPECT_NEAR(at(find(root, anchor)).y, 0.0f, 0.03f) << anchor;
    EXPECT_NEAR(at(find(root, "board_holder")).y, 0.0f, 1e-5f);
  }
}

TEST_F(Cast, LeftIsMinusXAndToesPointForward) {
  for (std::string_view key : game::level::kCharacterKeys) {
    SCOPED_TRACE(std::string(key));
    GameObject* root = game::level::build_character(key, nullptr);
    // Spelling out std::pair for the first entry gives the list its element type; the plain braces
    // after it convert to that type. The root stays at the origin, so the sign of x alone tells
    // the side.
    for (auto [l, r] : {std::pair{"arm_l", "arm_r"}, {"hand_l", "hand_r"}, {"leg_l", "leg_r"}, {"foot_l", "foot_r"}}) {
      EXPECT_LT(at(find(root, l)).x, 0.0f) << l;
      EXPECT_GT(at(find(root, r)).x, 0.0f) << r;
    }
    for (const char* foot : {"foot_l", "foot_r"}) {
      GameObject* f = find(root, foot);
      const Box shoe = own_bounds(f);
      // Compares the shoe's reach ahead of the ankle joint with its reach behind. With the joint
      // at z = 0 and a shoe from -0.08 to 0.17, 0.17 beats 0.08 and the foot points forward.
      EXPECT_GT(shoe.max.z - at(f).z, at(f).z - shoe.min.z) << foot << ": the toes should be ahead of the heel";
    }
  }
}

TEST_F(Cast, LimbsHangFromTheirJointsAndSwingWithThem) {
  const char* chains[][3] = {{"arm_l", "forearm_l", "hand_l"},
                             {"arm_r", "forearm_r", "hand_r"},
                             {"leg_l", "shin_l", "foot_l"},
                             {"leg_r", "shin_r", "foot_r"}};
  for (std::string_view key : game::level::kCharacterKeys) {
    SCOPED_TRACE(std::string(key));
    GameObject* root = game::level::build_character(key, nullptr);
    // Each chain runs from the top joint to the end; the code below turns entry 0 and watches
    // entry 2.
    for (const auto& chain : chains) {
      for (int k = 0; k < 3; ++k) {
        GameObject* bone = find(root, chain[k]);
        const Box own = own_bounds(bone);
        EXPECT_LT(own.min.y, at(bone).y - 0.03f) << chain[k] << " should hang below its joint";
        if (k > 0) {
          EXPECT_LT(at(bone).y, at(find(root, chain[k - 1])).y) << chain[k] << " should sit below " << chain[k - 1];
        }
      }
      // Swinging the whole limb forward by a quarter turn brings its end out in front.
      GameObject* top = find(root, chain[0]);
      GameObject* end = find(root, chain[2]);
      // Measured at rest, before the turn. A rotation about the top joint keeps this distance, so
      // it is the yardstick for the checks after it.
      const float reach = glm::length(at(end) - at(top));
      // A turn of -90 degrees about x carries straight down (-y) to straight ahead (+z). An end
      // 0.5 below the joint lands 0.5 in front at the same height; the checks then ask for more
      // than 0.45 ahead and a height difference of at most 0.051. The slack allows for limbs that
      // do not hang quite straight.
      top->transform.set_local_euler_angles({-90.0f, 0.0f, 0.0f});
      EXPECT_GT(at(end).z - at(top).z, 0.9f * reach) << chain[0];
      EXPECT_NEAR(at(end).y, at(top).y, 0.1f * reach + 1e-3f) << chain[0];
      // The bone positions alone would pass even if the mesh hung from some other object, so the
      // drawn bounds of the end are checked as well.
      EXPECT_GT(own_bounds(end).max.z, at(top).z + 0.5f * reach) << chain[2] << "'s mesh did not come along";
      // Puts the limb back down so that the next chain is measured on a model at rest.
      top->transform.set_local_euler_angles({0.0f, 0.0f, 0.0f});
    }
  }
}

TEST_F(Cast, OneBlobShadowFromTheHips) {
  for (std::string_view key : game::level::kCharacterKeys) {
    SCOPED_TRACE(std::string(key));
    GameObject* root = game::level::build_character(key, nullptr);
    std::vector<MeshRenderer*> rs;
    // Hidden gear is included, so that switching a piece on later cannot add a second shadow.
    root->get_all_in_children(rs, true);
    std::vector<MeshRenderer*> casting;
    for (MeshRenderer* r : rs) {
      if (r->cast_shadow) casting.push_back(r);
    }
    ASSERT_EQ(casting.size(), 1u);
    EXPECT_EQ(casting[0]->game_object()->parent(), find(root, "hips"));
  }
}

TEST_F(Cast, EachCharacterHasColoursOfItsOwn) {
  // The gear is the same for everyone; the body and clothes must tell the characters apart.
  using Colour = std::tuple<int, int, int>;
  std::map<std::string_view, std::set<Colour>> palettes;
  for (std::string_view key : game::level::kCharacterKeys) {
    GameObject* root = game::level::build_character(key, nullptr);
    std::vector<MeshRenderer*> rs;
    // Starting at the hips leaves out the boards and the props, which hang from the root; the gear
    // worn on the body is skipped in the loop.
    find(root, "hips")->get_all_in_children(rs, true);
    std::set<Colour>& colours = palettes[key];
    for (const MeshRenderer* r : rs) {
      const GameObject* o = r->game_object();
      if (o->is_descendant_of(find(root, "gun")) || o->is_descendant_of(find(root, "magnet_visual")) ||
          o->is_descendant_of(find(root, "longflight_visual"))) {
        continue;
      }
      for (const engine::MeshVertex& v : r->mesh->vertices()) {
        // The vertex colour times the material's tint, rounded to 0-255 steps so that tiny float
        // differences do not count as new colours: 0.5 gives 127.5, stored as 128. Alpha is
        // ignored.
        const glm::vec4 c = v.color() * r->material.color;
        colours.insert({static_cast<int>(std::lround(c.x * 255)), static_cast<int>(std::lround(c.y * 255)),
                        static_cast<int>(std::lround(c.z * 255))});
      }
    }
    EXPECT_GE(colours.size(), 3u) << key << " is nearly one flat colour";
  }
  for (size_t i = 0; i < game::level::kCharacterKeys.size(); ++i) {
    // Starting at i + 1 visits each pair once. Whole sets are compared, so two characters may
    // share a skin or shoe colour as long as one colour differs.
    for (size_t j = i + 1; j < game::level::kCharacterKeys.size(); ++j) {
      EXPECT_NE(palettes[game::level::kCharacterKeys[i]], palettes[game::level::kCharacterKeys[j]])
          << game::level::kCharacterKeys[i] << " and " << game::level::kCharacterKeys[j] << " look alike";
    }
  }
}

TEST_F(Cast, BuildsHaveDifferentProportions) {
  std::set<std::pair<int, int>> shapes;  // height and width in centimetres
  for (std::string_view key : game::level::kCharacterKeys) {
    GameObject* root = game::level::build_character(key, nullptr);
    const Box body = drawn_bounds(root, find(root, "props"));
    // Truncated to whole centimetres, so 1.789 becomes 178 and builds that differ by less than
    // that usually count as one shape.
    shapes.insert({static_cast<int>(body.size().y * 100), static_cast<int>(body.size().x * 100)});
  }
  // Outfits of one character may share a build; the cast as a whole must not be one body.
  EXPECT_GE(shapes.size(), 6u);
}

TEST_F(Cast, SecondCopyReusesTheFirstCopysMeshes) {
  // Characters are rebuilt on every run and in the shop; fresh meshes each time would pile up
  // on the graphics card and defeat instancing.
  const auto meshes_of = [](GameObject* root) {
    std::vector<MeshRenderer*> rs;
    root->get_all_in_children(rs, true);
    std::set<const engine::Mesh*> out;
    // Collects addresses, not contents: equal sets mean the second copy points at the very same
    // meshes. Both models stay alive during the comparison, so an address cannot have been freed
    // and handed out again.
    for (const MeshRenderer* r : rs) out.insert(r->mesh.get());
    return out;
  };
  for (std::string_view key :
       {std::string_view("nvchinh"), std::string_view("nv_seek"), std::string_view("nv_amongus")}) {
    EXPECT_EQ(meshes_of(game::level::build_character(key, nullptr)),
              meshes_of(game::level::build_character(key, nullptr)))
        << key;
  }
  GameObject* hero = game::level::build_character("nvchinh", nullptr);
  // Without this, two shins with no mesh would both give null and pass the comparison below.
  ASSERT_NE(mesh_of(find(hero, "shin_l")), nullptr);
  EXPECT_EQ(mesh_of(find(hero, "shin_l")), mesh_of(find(hero, "shin_r"))) << "matching legs should share one mesh";
}

TEST_F(Cast, UnknownKeyStillGivesAFullModel) {
  GameObject* root = game::level::build_character("somebody_new", nullptr);
  EXPECT_EQ(root->name(), "somebody_new");
  EXPECT_NE(find(root, "hand_r"), nullptr);
  // Here find_child takes a path from the root, so this also shows that the board sits directly
  // under its holder, which a search at any depth would not.
  EXPECT_NE(root->find_child("board_holder/vanchinh"), nullptr);
}

TEST_F(Cast, HoverboardsAreFlatFloatingDecks) {
  std::set<const engine::Mesh*> decks;
  for (const char* key : {"vanchinh", "vantron", "vancamap"}) {
    SCOPED_TRACE(key);
    GameObject* board = game::level::build_board(key, nullptr);
    EXPECT_EQ(board->name(), key);
    const Box b = drawn_bounds(board);
    EXPECT_NEAR(b.size().z, 1.4f, 0.15f);
    EXPECT_GE(b.size().x, 0.45f);
    EXPECT_LE(b.size().x, 0.8f);
    EXPECT_LT(b.size().y, 0.3f);
    // The top of the deck is at y = 0 and its thickness lies below.
    EXPECT_NEAR(b.max.y, 0.0f, 0.03f) << "riders stand on the origin";
    std::vector<MeshRenderer*> rs;
    board->get_all_in_children(rs);
    EXPECT_TRUE(std::any_of(rs.begin(), rs.end(), [](const MeshRenderer* r) {
      return r->material.kind == engine::Material::Kind::emissive;
    })) << "no glow underneath";
    // Gathers the meshes of all three boards in one set, where a shared mesh counts once. Three
    // boards built from the same three meshes would give 3 and fail the minimum of 6.
    for (const MeshRenderer* r : rs) decks.insert(r->mesh.get());
  }
  EXPECT_GE(decks.size(), 6u) << "the three boards should not share their looks";
}

TEST_F(Cast, PowerUpGearStartsHidden) {
  struct Case {
    GameObject* built;
    const char* name;
  };
  // The order matters: entries 1 and 2 are the left and right sneaker, and the wing check at the
  // end picks them by index.
  const Case cases[] = {
      {game::level::build_jetpack(nullptr), "baycao"},
      {game::level::build_sneakers(nullptr, -1), "giayleft"},
      {game::level::build_sneakers(nullptr, 1), "giayrigh"},
      {game::level::build_downvan(nullptr), "downvan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.built->name(), c.name);
    EXPECT_FALSE(c.built->active_self()) << c.name;
    // Switched on before collecting, as the call below looks without the flag for inactive
    // objects. The sneakers must also be on for the bounds taken after the loop.
    c.built->set_active(true);
    std::vector<MeshRenderer*> rs;
    c.built->get_all_in_children(rs);
    EXPECT_FALSE(rs.empty()) << c.name << " shows nothing when switched on";
  }
  // The heel wings stick out on the outside of each foot.
  const Box left = drawn_bounds(cases[1].built), right = drawn_bounds(cases[2].built);
  // Compares the reach to the outside with the reach to the inside. A left shoe from x = -0.12 to
  // 0.06 passes, as 0.12 is more than 0.06 + 0.01; the right shoe is the mirror case.
  EXPECT_GT(-left.min.x, left.max.x + 0.01f);
  EXPECT_GT(right.max.x, -right.min.x + 0.01f);
}

TEST_F(Cast, TestgroundHasFloorWallsAndThreeLanesOfTrack) {
  game::add_subsystems(*fx.engine, std::nullopt);  // the scene sets the renderer's light
  game::level::build_testground();
  GameObject* floor = engine::find_object("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->tag(), "mai");
  const auto* box = floor->get<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The collider's centre is an offset from its object, and adding it directly holds for a floor
  // that is neither turned nor scaled. Half the size on either side then gives the faces compared
  // below.
  const glm::vec3 centre = at(floor) + box->center();
  EXPECT_NEAR(centre.y + box->size().y * 0.5f, game::level::kFloorTop, 1e-5f)
      << "the body rests at y = 0.8 on the floor";
  EXPECT_LE(centre.z - box->size().z * 0.5f, game::level::kTestgroundStart);
  EXPECT_GE(centre.z + box->size().z * 0.5f, game::level::kTestgroundEnd);
  EXPECT_GE(box->size().x * 0.5f, game::level::kTestgroundWallX);

  for (auto [name, side] : {std::pair{"WallLeft", -1.0f}, std::pair{"WallRight", 1.0f}}) {
    GameObject* wall = engine::find_object(name);
    ASSERT_NE(wall, nullptr) << name;
    EXPECT_EQ(wall->tag(), "wall");
    const auto* w = wall->get<engine::BoxCollider>();
    ASSERT_NE(w, nullptr);
    // With the wall centred at 4.5, the next check bounds its thickness: the outer lane at 2.5
    // plus half of the 0.6 body is 2.8, so half the wall's width must stay under 1.7.
    EXPECT_NEAR(at(wall).x + w->center().x, side * 4.5f, 1e-5f);
    // Nothing of the wall may reach into the outer lane, where the runner's 0.6-wide body runs.
    EXPECT_GT(std::abs(at(wall).x) - w->size().x * 0.5f, 2.5f + 0.3f);
    EXPECT_LE(at(wall).z - w->size().z * 0.5f, game::level::kTestgroundStart);
    EXPECT_GE(at(wall).z + w->size().z * 0.5f, game::level::kTestgroundEnd);
  }

  GameObject* ground = engine::find_object("Testground");
  ASSERT_NE(ground, nullptr);
  // Spans all the chunks together, while `b` in the loop starts afresh for each chunk to find the
  // longest one. With no chunks this box stays inside out and the start and end checks fail.
  Box track;
  float longest = 0.0f;
  for (GameObject* chunk : ground->children()) {
    const auto* r = chunk->get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    Box b;
    grow(b, r);
    grow(track, r);
    longest = std::max(longest, b.size().z);
  }
  EXPECT_LE(track.min.z, game::level::kTestgroundStart + 1e-3f);
  EXPECT_GE(track.max.z, game::level::kTestgroundEnd - 1e-3f);
  EXPECT_LE(longest, 50.0f) << "chunks this long are never culled";
  EXPECT_LT(track.max.y, 1.5f) << "the ground should be flat";
}
