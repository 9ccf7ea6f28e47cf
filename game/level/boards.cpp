/*
 * Builds the hoverboards and the worn gear out of simple solids. The builders create a GameObject,
 * collect parts in a Look, split into a solid and a glow list, and hand that Look to dress. The
 * board looks come from three private functions, two of which stack slabs made by stadium. Parts
 * overlap or stand a few thousandths proud of each other, so small offsets decide what shows. The
 * gear is switched off as the last step, ready to be shown later.
 */
#include "game/level/boards.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/model_kit.h"

namespace game::level {

using engine::GameObject;
using engine::MeshHandle;
using engine::mesh::Part;
namespace {

using namespace kit;

// The classic board's outline: a slab with round ends, `length` along z, `width` across.
void stadium(Look& l, bool glow, float y, float height, float length, float width, glm::vec4 c) {
  // The same outline serves both lists: painted slabs go to solid, lit bands to glow.
  auto& out = glow ? l.glow : l.solid;
  const float r = width * 0.5f;
  // The block is shortened by one width because the round ends add a radius each. For 1.40 by 0.50
  // it is 0.90 long, with discs of radius 0.25 at z = 0.45 and -0.45, so the ends land at 0.70 and
  // -0.70.
  out.push_back(block({0.0f, y, 0.0f}, {width, height, length - width}, c));
  out.push_back(rod({0.0f, y, (length - width) * 0.5f}, r, height, c));
  out.push_back(rod({0.0f, y, -(length - width) * 0.5f}, r, height, c));
}

Look classic_board() {
  Look l;
  constexpr glm::vec4 blue = rgb(0x1E6FE0), deep = rgb(0x123C8C), yellow = rgb(0xFFD21F), belly = rgb(0x2B2F3A);
  // y is the middle of a slab: -0.025 with a height of 0.05 puts the top at 0, the level a rider's
  // soles stand on.
  stadium(l, false, -0.025f, 0.05f, 1.40f, 0.50f, blue);
  // Reaches from -0.088 to -0.048, so it overlaps the blue slab by 0.002 and leaves no gap; being
  // 0.04 wider, it shows as a trim.
  stadium(l, false, -0.068f, 0.04f, 1.44f, 0.54f, yellow);
  stadium(l, false, -0.10f, 0.03f, 1.30f, 0.42f, belly);
  // A lightning bolt on the grip: three slanted yellow bars.
  l.solid.push_back(block({0.04f, 0.002f, 0.22f}, {0.09f, 0.01f, 0.34f}, yellow, 0.0f, {0.0f, 28.0f, 0.0f}));
  l.solid.push_back(block({0.0f, 0.003f, 0.0f}, {0.24f, 0.01f, 0.08f}, yellow, 0.0f, {0.0f, -25.0f, 0.0f}));
  l.solid.push_back(block({-0.04f, 0.002f, -0.22f}, {0.09f, 0.01f, 0.34f}, yellow, 0.0f, {0.0f, 28.0f, 0.0f}));
  // Nose and tail bumpers in the darker blue.
  l.solid.push_back(ball({0.0f, -0.03f, 0.69f}, {0.16f, 0.035f, 0.035f}, deep));
  l.solid.push_back(ball({0.0f, -0.03f, -0.69f}, {0.16f, 0.035f, 0.035f}, deep));
  // Two hover pads underneath, each with a glowing ring, and a cyan band round the rim.
  for (float z : {0.42f, -0.42f}) {
    l.solid.push_back(rod({0.0f, -0.125f, z}, 0.15f, 0.05f, rgb(0x3A3F4D)));
    // Spans -0.158 to -0.146 while the pad ends at -0.15, so the lit disc shows 0.008 below it.
    l.glow.push_back(rod({0.0f, -0.152f, z}, 0.12f, 0.012f, rgb(0x6FF3FF)));
    l.glow.push_back({ring(0.15f, 0.018f), {0.0f, -0.14f, z}, {}, glm::vec3(1.0f), rgb(0x38E1FF)});
  }
  // Wider than the yellow trim by 0.01 on each side, which is what keeps the band visible all
  // round.
  stadium(l, true, -0.045f, 0.02f, 1.46f, 0.56f, rgb(0x4FE8FF));
  return l;
}

Look neon_disc_board() {
  Look l;
  // An oval disc: the unit cylinder pressed flat and stretched along z.
  l.solid.push_back({unit_cylinder(), {0.0f, -0.03f, 0.0f}, {}, {0.34f, 0.06f, 0.70f}, rgb(0x2A1747)});
  l.solid.push_back({unit_cylinder(), {0.0f, -0.075f, 0.0f}, {}, {0.31f, 0.04f, 0.64f}, rgb(0x16102A)});
  l.solid.push_back({unit_cylinder(), {0.0f, 0.0f, 0.0f}, {}, {0.25f, 0.004f, 0.54f}, rgb(0x3D2266)});
  // Neon: a magenta rim, a cyan ring on the deck and a glowing dot in the middle.
  l.glow.push_back({ring(1.0f, 0.05f), {0.0f, -0.03f, 0.0f}, {}, {0.345f, 0.5f, 0.705f}, rgb(0xFF3DF2)});
  l.glow.push_back({ring(1.0f, 0.03f), {0.0f, 0.003f, 0.0f}, {}, {0.22f, 0.25f, 0.50f}, rgb(0x35F5FF)});
  l.glow.push_back({unit_cylinder(), {0.0f, 0.004f, 0.0f}, {}, {0.07f, 0.004f, 0.07f}, rgb(0xFFF14A)});
  l.glow.push_back({unit_cylinder(), {0.0f, -0.1f, 0.0f}, {}, {0.24f, 0.01f, 0.52f}, rgb(0xFF6BF8)});
  // Arrows fore and aft on the deck.
  for (float s : {1.0f, -1.0f}) {
    // Flattened so the arrow lies on the deck instead of standing up out of it.
    l.glow.push_back(
        shape(unit_cone(), {0.0f, 0.004f, 0.30f * s}, rgb(0x35F5FF), {s * 90.0f, 0.0f, 0.0f}, {0.07f, 0.12f, 0.004f}));
  }
  l.glow_strength = 0.95f;
  return l;
}

Look camo_board() {
  Look l;
  constexpr glm::vec4 olive = rgb(0x6B7B3A), khaki = rgb(0xB9A66B), dark = rgb(0x3D4A22), brown = rgb(0x6E4F2E),
                      black = rgb(0x262A1F);
  // The three slabs have the classic board's sizes and heights; only the colours differ.
  stadium(l, false, -0.025f, 0.05f, 1.40f, 0.50f, olive);
  stadium(l, false, -0.068f, 0.04f, 1.44f, 0.54f, rgb(0x4A4F3A));
  stadium(l, false, -0.10f, 0.03f, 1.30f, 0.42f, rgb(0x2E3326));
  // Blotches of the pattern, flattened so they just break the top surface.
  struct Blot {
    // Centre and radii on the deck, then the turn about the upright axis in degrees.
    float x, z, rx, rz, turn;
    glm::vec4 c;
  };
  const Blot blots[] = {
      {0.10f, 0.48f, 0.12f, 0.16f, 20.0f, dark},    {-0.12f, 0.30f, 0.10f, 0.14f, -30.0f, brown},
      {0.08f, 0.10f, 0.13f, 0.10f, 50.0f, khaki},   {-0.10f, -0.05f, 0.11f, 0.17f, 10.0f, dark},
      {0.12f, -0.28f, 0.09f, 0.13f, -40.0f, black}, {-0.06f, -0.45f, 0.13f, 0.10f, 15.0f, khaki},
      {0.02f, 0.62f, 0.08f, 0.06f, 0.0f, brown},    {0.0f, -0.62f, 0.09f, 0.06f, 0.0f, dark},
      {-0.16f, 0.55f, 0.05f, 0.08f, 0.0f, khaki},   {0.17f, -0.05f, 0.05f, 0.09f, 0.0f, brown},
  };
  // Each blotch reaches from -0.010 to 0.006, so all but a thin skin of it lies within the deck.
  for (const Blot& b : blots)
    l.solid.push_back(ball({b.x, -0.002f, b.z}, {b.rx, 0.008f, b.rz}, b.c, {0.0f, b.turn, 0.0f}));
  l.solid.push_back(block({0.0f, -0.06f, 0.71f}, {0.2f, 0.04f, 0.03f}, black, 0.01f));
  l.solid.push_back(block({0.0f, -0.06f, -0.71f}, {0.2f, 0.04f, 0.03f}, black, 0.01f));
  for (float z : {0.42f, -0.42f}) {
    l.solid.push_back(rod({0.0f, -0.125f, z}, 0.15f, 0.05f, rgb(0x30352A)));
    l.glow.push_back(rod({0.0f, -0.152f, z}, 0.12f, 0.012f, rgb(0x9DFF5A)));
  }
  stadium(l, true, -0.045f, 0.02f, 1.46f, 0.56f, rgb(0x7CFF4F));
  return l;
}

}  // namespace

GameObject* build_board(std::string_view board_key, GameObject* parent) {
  // The key is settled before it is used for the object and the model, so an unknown key such as
  // "abc" gives "vanchinh" and "board/vanchinh" and no name of its own.
  const std::string key = board_key == "vantron" || board_key == "vancamap" ? std::string(board_key) : "vanchinh";
  GameObject* board = GameObject::create(key, parent);
  Look look = key == "vantron" ? neon_disc_board() : key == "vancamap" ? camo_board() : classic_board();
  dress(board, "deck", "board/" + key, look);
  return board;
}

GameObject* build_jetpack(GameObject* parent) {
  GameObject* pack = GameObject::create("baycao", parent);
  Look l;
  constexpr glm::vec4 red = rgb(0xE8392E), steel = rgb(0xC9D2DB), dark = rgb(0x3A3F48);
  l.solid.push_back(block({0.0f, 0.0f, -0.04f}, {0.34f, 0.40f, 0.07f}, dark, 0.025f));
  l.solid.push_back(block({0.0f, 0.02f, -0.10f}, {0.12f, 0.30f, 0.06f}, steel, 0.02f));
  for (float x : {-0.11f, 0.11f}) {
    l.solid.push_back({capsule(0.095f, 0.50f), {x, 0.02f, -0.16f}, {}, glm::vec3(1.0f), red});
    l.solid.push_back({unit_dome(), {x, 0.20f, -0.16f}, {}, glm::vec3(0.075f), steel});
    // The band's radius is 0.003 more than the tank's 0.095, enough to show around it.
    l.solid.push_back(rod({x, 0.08f, -0.16f}, 0.098f, 0.03f, steel));
    l.solid.push_back(cone({x, -0.27f, -0.16f}, 0.075f, 0.07f, dark));
    // Multiplying x keeps its sign: 0.11 becomes 0.1925 and -0.11 becomes -0.1925, the outer side
    // of either tank.
    l.solid.push_back(block({x * 1.75f, -0.14f, -0.16f}, {0.02f, 0.14f, 0.1f}, steel, 0.008f));
    // Flames pointing down: a yellow collar at the nozzle, an orange tongue below it.
    l.glow.push_back(cone({x, -0.275f, -0.16f}, 0.07f, 0.38f, rgb(0xFF7A1A), {180.0f, 0.0f, 0.0f}));
    // Wider but shorter than the orange cone, 0.15 against 0.38, so the orange shows below it.
    l.glow.push_back(cone({x, -0.27f, -0.16f}, 0.085f, 0.15f, rgb(0xFFE45C), {180.0f, 0.0f, 0.0f}));
  }
  l.glow_strength = 1.0f;
  dress(pack, "tanks", "gear/jetpack", l);
  pack->set_active(false);
  return pack;
}

GameObject* build_sneakers(GameObject* parent, int side) {
  GameObject* shoe = GameObject::create(side < 0 ? "giayleft" : "giayrigh", parent);
  Look l;
  constexpr glm::vec4 lime = rgb(0x7CF04A), white = rgb(0xF7F9FC), teal = rgb(0x12A8B8);
  l.solid.push_back(block({0.0f, -0.045f, 0.045f}, {0.15f, 0.09f, 0.30f}, lime, 0.04f));
  l.solid.push_back(block({0.0f, -0.07f, 0.045f}, {0.16f, 0.035f, 0.32f}, white, 0.015f));
  l.solid.push_back(ball({0.0f, -0.02f, 0.15f}, {0.07f, 0.045f, 0.06f}, lime));
  l.solid.push_back(block({0.0f, 0.01f, -0.05f}, {0.13f, 0.09f, 0.12f}, teal, 0.035f));
  // Little wings at the heel: the power is in the running.
  const float out = side < 0 ? -1.0f : 1.0f;
  // Each feather sits 0.03 higher and 0.035 further back than the last, is 0.01 shorter in radius
  // and tilts 12 degrees more: 25, 37, then 49.
  for (int k = 0; k < 3; ++k) {
    const float fk = static_cast<float>(k);
    l.solid.push_back(ball({out * 0.085f, 0.0f + fk * 0.03f, -0.09f - fk * 0.035f},
                           {0.012f, 0.025f, 0.06f - fk * 0.01f}, white, {-25.0f - fk * 12.0f, 0.0f, 0.0f}));
  }
  // Slightly larger than the white sole, 0.165 against 0.16 across, so a lit edge shows round it.
  l.glow.push_back(block({0.0f, -0.085f, 0.045f}, {0.165f, 0.012f, 0.325f}, rgb(0x9BFF6A)));
  l.glow.push_back(block({out * 0.076f, -0.04f, 0.06f}, {0.006f, 0.025f, 0.18f}, rgb(0x5CF7FF)));
  // The wings and the side strip are mirrored by `out`, so left and right are different models and
  // need different names.
  dress(shoe, "sneaker", side < 0 ? "gear/sneaker_l" : "gear/sneaker_r", l);
  shoe->set_active(false);
  return shoe;
}

GameObject* build_downvan(GameObject* parent) {
  GameObject* holder = GameObject::create("downvan", parent);
  build_board("vanchinh", holder);
  // Only the holder is switched off. The board under it stays active itself, so switching the
  // holder on is enough to show it.
  holder->set_active(false);
  return holder;
}

}  // namespace game::level
