/*
 * Builds a character's scene objects from a key: a table row is looked up, dressed into a Model,
 * and the Model is turned into a tree of joints with meshes on them. The Model is the shared
 * state: body parts and then accessories append coloured parts to its per-bone lists, each
 * measured from that bone's joint, and nothing reaches the scene until assembly. Accessories read
 * the proportions and head centre that the Model sets up from its frame, so the frame has to come
 * first. A row that leaves a body part out relies on an accessory to draw it, as the stick
 * figures, the bear's legs and the one-piece bodies do.
 */
#include "game/level/characters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/boards.h"
#include "game/level/character_parts.h"
#include "game/level/model_kit.h"

namespace game::level {

namespace {

using engine::GameObject;
using namespace cast;

// Indexed by Bone, so the order must follow the enum exactly. The names go into the mesh node
// names and the mesh cache keys; the joints themselves are named by separate literals in assemble,
// which have to be kept in step by hand.
constexpr const char* kBoneNames[kBones] = {"hips",   "torso", "neck",      "head",   "arm_l", "forearm_l",
                                            "hand_l", "arm_r", "forearm_r", "hand_r", "leg_l", "shin_l",
                                            "foot_l", "leg_r", "shin_r",    "foot_r"};

// One accessory as a character's row lists it: what it puts on, in which colours (each
// accessory says what its colours are for).
struct Wear {
  // Called for each entry of a row without a null check, so an entry must name a function. Colours
  // the row doesn't give stay all zero, so a row has to fill every slot its accessory reads.
  void (*put_on)(Model& m, const Wear& w);
  std::array<glm::vec4, 5> c{};
};

// ---- accessories ----------------------------------------------------------------------------
// Each adds its pieces after the body parts already on the same bones, in the order the row
// lists them.

// c: cap, star
void peaked_cap(Model& m, const Wear& w) {
  // The sizes are plain numbers, not multiples of head_r. They suit the 0.24 head of the row that
  // wears the cap: 0.262 half width leaves 0.022 of room for hair. A frame with a bigger head
  // would need new numbers.
  m.head().solid.push_back(shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.04f, -0.01f), w.c[0], {-8.0f, 0.0f, 0.0f},
                                 {0.262f, 0.235f, 0.268f}));
  m.head().solid.push_back(shape(unit_cylinder(), m.head_c + glm::vec3(0.0f, 0.075f, 0.25f), w.c[0],
                                 {12.0f, 0.0f, 0.0f}, {0.17f, 0.022f, 0.15f}));
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.27f, -0.03f), 0.026f, w.c[0]));
  // The star's flat face starts out pointing up. At pitch 40 the head's surface normal is 50
  // degrees away from straight up, so a 50 degree tilt about x lays the star flush; change the
  // pitch and the tilt has to become 90 minus it.
  m.head().solid.push_back(
      shape(unit_star(), m.on_head(0.0f, 40.0f, 0.04f), w.c[1], {50.0f, 0.0f, 0.0f}, {0.055f, 0.012f, 0.055f}));
}

// The hood lies on the shoulders, a pouch pocket and the drawstrings in front. c: trim, strings
void hoodie_trim(Model& m, const Wear& w) {
  // Heights are fractions of the torso length and depths are fractions of the chest depth, so the
  // trim follows the build. Depth factors near or above 1 put a piece at the chest's front
  // surface.
  const Frame& f = m.f;
  m.torso().solid.push_back(
      {ring(0.13f, 0.05f), {0.0f, f.torso * 0.97f, -0.02f}, {-12.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.95f}, w.c[0]});
  m.torso().solid.push_back(
      ball({0.0f, f.torso * 0.86f, -f.chest_depth * 1.0f}, {0.15f, 0.11f, 0.07f}, w.c[0], {-15.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back(block({0.0f, f.torso * 0.27f, f.chest_depth * 0.9f}, {0.22f, 0.1f, 0.04f}, w.c[0], 0.02f));
  // Each string runs down and slightly outward to follow the chest. With torso 0.46 and depth 0.13
  // it goes from y 0.414, z 0.133 to y 0.304, z 0.143, and the knob is centred at y 0.294, just
  // under its lower end.
  for (int s : kSides) {
    const float x = 0.04f * static_cast<float>(s);
    m.torso().solid.push_back(
        limb({x, f.torso * 0.9f, f.chest_depth * 1.02f}, {x, f.torso * 0.66f, f.chest_depth * 1.1f}, 0.008f, w.c[1]));
    m.torso().solid.push_back(ball({x, f.torso * 0.64f, f.chest_depth * 1.1f}, 0.014f, w.c[1]));
  }
}

// c: strap, buckle
void belt(Model& m, const Wear& w) { add_belt(m, w.c[0], w.c[1]); }

// A high ponytail in a scrunchie, falling back and down. c: hair, scrunchie
void ponytail(Model& m, const Wear& w) {
  // The scrunchie and the tail are offsets from the head centre, so the whole ponytail belongs to
  // the head bone and turns with it. It has no joints of its own.
  const glm::vec3 tie = m.head_c + glm::vec3(0.0f, 0.16f, -0.2f);
  m.head().solid.push_back({ring(0.05f, 0.022f), tie, {60.0f, 0.0f, 0.0f}, glm::vec3(1.0f), w.c[1]});
  const glm::vec3 tail[] = {
      {0.0f, 0.16f, -0.25f}, {0.0f, 0.09f, -0.36f}, {0.0f, -0.06f, -0.38f}, {0.0f, -0.2f, -0.34f}};
  const float radii[] = {0.075f, 0.07f, 0.06f, 0.045f};
  // Four points make three links, so the loop stops at 3 because it reads tail[k + 1].
  // Neighbouring links share a point, which keeps the tail unbroken as the radius drops from 0.075
  // to 0.06; the fourth radius is left for the cone that closes the end.
  for (int k = 0; k < 3; ++k)
    m.head().solid.push_back(limb(m.head_c + tail[k], m.head_c + tail[k + 1], radii[k], w.c[0]));
  m.head().solid.push_back(cone(m.head_c + tail[3], radii[3], 0.09f, w.c[0], standing({0.0f, -1.0f, 0.15f})));
}

// c: studs
void ear_studs(Model& m, const Wear& w) {
  // The distance 0.235 equals head_r of the frame that wears the studs. At 0.07 below the centre
  // that sphere is only about 0.224 wide, so the stud's centre is 0.011 outside it and the 0.018
  // ball is partly sunk in the head.
  for (int s : kSides)
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.235f * static_cast<float>(s), -0.07f, 0.0f), 0.018f, w.c[0]));
}

// A white top at the open collar, a zip and trim. c: trim, top
void zip_jacket(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // This patch of the white top is pushed well forward, to 0.55 of the chest depth plus its own
  // 0.05, so that it shows at the throat inside the collar ring that follows.
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.9f, f.chest_depth * 0.55f}, {0.08f, 0.07f, 0.05f}, w.c[1]));
  m.torso().solid.push_back(
      {ring(0.1f, 0.035f), {0.0f, f.torso * 0.98f, 0.0f}, {-8.0f, 0.0f, 0.0f}, {1.05f, 1.0f, 0.95f}, w.c[0]});
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.45f, f.chest_depth * 0.97f}, {0.02f, f.torso * 0.7f, 0.02f}, w.c[0]));
  m.torso().solid.push_back(rod({0.0f, 0.02f, 0.0f}, 1.0f, 0.05f, w.c[0]));
  // The rod call takes a single radius, but the waist is wider than it is deep. The scale of the
  // part just added is replaced with an oval one, here about 0.149 by 0.106, so nothing may be
  // pushed to the torso between these two statements.
  m.torso().solid.back().scale = {f.chest_half * 0.9f, 0.05f, f.chest_depth * 0.92f};
}

// c: band
void arm_bands(Model& m, const Wear& w) {
  // Six percent wider than the arm radius, so the band stands out from an arm of that radius:
  // 0.053 against 0.05 on the frame that wears it.
  for (int s : kSides) m.arm(s).solid.push_back(rod({0.0f, -0.12f, 0.0f}, m.f.arm_r * 1.06f, 0.04f, w.c[0]));
}

// A pale muzzle with a big button nose and a small smile under it, round ears. c: muzzle, nose, fur
void bear_face(Model& m, const Wear& w) {
  // A negative distance sinks the muzzle into the head. Its centre is 0.19 from the head centre on
  // a 0.29 head, and the forward radius of 0.11 brings its front to about 0.30, so it bulges out
  // gently with no gap behind.
  m.head().solid.push_back(ball(m.on_head(0.0f, -16.0f, -0.1f), {0.13f, 0.1f, 0.11f}, w.c[0]));
  m.head().solid.push_back(ball(m.on_head(0.0f, -8.0f, 0.0f), {0.05f, 0.035f, 0.035f}, w.c[1]));
  m.head().solid.push_back(ball(m.on_head(-4.0f, -5.0f, 0.025f), 0.01f, rgb(0xFFFFFF)));
  m.head().solid.push_back(shape(arc(0.03f, 0.007f, 140.0f),
                                 m.on_head(0.0f, -26.0f, 0.005f) + glm::vec3(0.0f, 0.03f, 0.0f), w.c[1],
                                 {112.0f, 0.0f, 0.0f}));
  // The ears are placed at pitch 58 but turned to face along pitch 40, which tips their flat side
  // towards the front. The pale inner ear moves 0.03 along that same direction, so it must keep
  // the same angles as the outer ear to stay centred in it.
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    m.head().solid.push_back(
        ball(m.on_head(40.0f * fs, 58.0f, 0.0f), {0.1f, 0.1f, 0.06f}, w.c[2], facing(Model::dir(40.0f * fs, 40.0f))));
    m.head().solid.push_back(ball(m.on_head(40.0f * fs, 58.0f, 0.0f) + Model::dir(40.0f * fs, 40.0f) * 0.03f,
                                  {0.06f, 0.06f, 0.03f}, w.c[0], facing(Model::dir(40.0f * fs, 40.0f))));
    m.head().solid.push_back(m.on_head_part(40.0f * fs, -10.0f, {0.04f, 0.025f, 0.01f}, rgb(0xE8A07A), 0.0f));
  }
}

// c: belly
void bear_belly(Model& m, const Wear& w) {
  // The belly's centre is inside the chest at 0.155, and its 0.13 depth brings the front to 0.285,
  // which is 0.035 in front of the 0.25 chest. Only that front patch shows as a different colour.
  m.torso().solid.push_back(ball({0.0f, m.f.torso * 0.4f, m.f.chest_depth * 0.62f}, {0.22f, 0.25f, 0.13f}, w.c[0]));
}

// A scarf with one end hanging down the front. c: scarf
void scarf(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // The loop is squeezed to 0.9 front to back and widened to 1.05 across, closer to the oval of a
  // neck and shoulders than a round ring would be.
  m.torso().solid.push_back(
      {ring(0.2f, 0.06f), {0.0f, f.torso * 0.93f, 0.0f}, {-6.0f, 0.0f, 0.0f}, {1.05f, 1.0f, 0.9f}, w.c[0]});
  m.torso().solid.push_back(
      block({0.1f, f.torso * 0.75f, f.chest_depth * 1.05f}, {0.09f, 0.2f, 0.035f}, w.c[0], 0.015f, {8.0f, 0.0f, 8.0f}));
  // The stripe has the same tilt as the hanging end and is slightly wider and thicker, 0.095 by
  // 0.04 against 0.09 by 0.035, so it wraps round the cloth instead of vanishing into it.
  m.torso().solid.push_back(block({0.1f, f.torso * 0.6f, f.chest_depth * 1.1f}, {0.095f, 0.025f, 0.04f}, rgb(0xFFD23F),
                                  0.005f, {8.0f, 0.0f, 8.0f}));
}

// c: fur
void bear_tail(Model& m, const Wear& w) {
  // Hung on the hips bone, so it follows the hips and not the bending of the torso.
  m.hips().solid.push_back(ball({0.0f, 0.0f, -m.f.chest_depth * 1.05f}, 0.07f, w.c[0]));
}

// c: pad
void paw_pads(Model& m, const Wear& w) {
  for (int s : kSides) m.hand(s).solid.push_back(ball({0.0f, -0.085f, 0.05f}, {0.045f, 0.045f, 0.02f}, w.c[0]));
}

// Furry legs on big soft feet with toes. c: fur, sole, toes
void bear_legs(Model& m, const Wear& w) {
  // Stands in for the shared legs: the row that wears these gives no leg colours, so the shared
  // leg builder is skipped and nothing is drawn twice.
  const Frame& f = m.f;
  for (int s : kSides) {
    m.leg(s).solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.thigh, 0.0f}, f.leg_r, w.c[0]));
    // The lower leg is thicker than the ankle is high, so its round end would go through the floor
    // if it ran to the joint. Radius 0.099 with ankle 0.08 gives 0.099 - 0.08 + 0.015 = 0.034 of
    // shortening: the capsule stops at -0.166, its lowest point is -0.265, and the sole is at
    // -0.28.
    m.shin(s).solid.push_back(limb({0.0f, 0.0f, 0.0f}, shin_end(f, f.leg_r * 0.9f), f.leg_r * 0.9f, w.c[0]));
    Look& ft = m.foot(s);
    // Foot parts are measured from the ankle joint, so -ankle is the sole and the number added to
    // it is the height over the ground. Toes are centred 0.075 up and the foot itself 0.05 up.
    ft.solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.04f}, {0.1f, 0.055f, 0.15f}, w.c[0]));
    ft.solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.16f}, {0.07f, 0.04f, 0.035f}, w.c[1]));
    for (int t = -1; t <= 1; ++t)
      ft.solid.push_back(ball({0.045f * static_cast<float>(t), -f.ankle + 0.075f, 0.175f}, 0.02f, w.c[2]));
  }
}

// Quillo, the game's own mascot: a little hedgehog kid with a big round head, a peach face and a
// crest of blue quills swept back like he is already running.
constexpr glm::vec4 kQuilloFur = rgb(0x2F6BFF), kQuilloTip = rgb(0x8CC0FF), kQuilloFace = rgb(0xFFD9B0);

// The colours are fixed, not taken from the row, because the outfits share one head; that is why
// the second argument has no name. The fur-coloured ball under it must come from the row's skin
// colour, and the row gives no face since the eyes and mouth are made here.
void quillo_head(Model& m, const Wear&) {
  Look& h = m.head();
  // The face is a peach mask pushed out of the front of the head.
  h.solid.push_back(ball(m.head_c + glm::vec3(0.0f, -0.035f, 0.12f), {0.2f, 0.17f, 0.17f}, kQuilloFace));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    // Each eye is a stack of layers, each further forward so that it shows: the white at z 0.262,
    // the pupil 0.02 in front of it and the glint 0.03 in front. The 14 degree turn, mirrored by
    // side, follows the curve of the face.
    const glm::vec3 eye = m.head_c + glm::vec3(0.068f * fs, 0.02f, 0.262f);
    h.solid.push_back(ball(eye, {0.05f, 0.07f, 0.025f}, rgb(0xFFFFFF), {0.0f, 14.0f * fs, 0.0f}));
    h.solid.push_back(ball(eye + glm::vec3(-0.004f * fs, 0.0f, 0.02f), {0.03f, 0.045f, 0.013f}, rgb(0x1F2A44),
                           {0.0f, 14.0f * fs, 0.0f}));
    // The glint's sideways offset is mirrored like the pupil's, so each eye carries it towards its
    // own outer edge.
    h.solid.push_back(ball(eye + glm::vec3(0.016f * fs, 0.018f, 0.03f), 0.009f, rgb(0xFFFFFF)));
    // Pointed ears with a peach inside.
    const glm::vec3 d = Model::dir(52.0f * fs, 42.0f);
    // The ear starts at 0.8 of the head's radius, inside the skull, so its flat base is hidden. On
    // a 0.27 head it begins at 0.216 and its 0.13 length takes the point to 0.346, about 0.076
    // clear of the surface.
    h.solid.push_back(cone(m.head_c + d * (m.head_r * 0.8f), 0.075f, 0.13f, kQuilloFur, standing(d)));
    h.solid.push_back(ball(m.head_c + d * (m.head_r * 0.98f) + glm::vec3(0.0f, 0.0f, 0.03f), {0.035f, 0.05f, 0.015f},
                           kQuilloFace, facing(d)));
    h.solid.push_back(ball(m.head_c + glm::vec3(0.13f * fs, -0.09f, 0.22f), {0.03f, 0.018f, 0.01f}, rgb(0xFF9A9A),
                           {0.0f, 30.0f * fs, 0.0f}));
  }
  h.solid.push_back(ball(m.head_c + glm::vec3(0.0f, -0.05f, 0.3f), {0.04f, 0.03f, 0.03f}, rgb(0x1B1B22)));
  h.solid.push_back(ball(m.head_c + glm::vec3(-0.012f, -0.04f, 0.325f), 0.008f, rgb(0xFFFFFF)));
  h.solid.push_back(shape(arc(0.04f, 0.008f, 130.0f), m.head_c + glm::vec3(0.0f, -0.085f, 0.275f), rgb(0x7A2A2A),
                          {110.0f, 0.0f, 0.0f}));
  // Quills: rows swept back and up over the crown and the back of the head.
  struct Quill {
    // Angles are in degrees as Model::dir reads them: yaw 0 is the front and 180 the back, so 150
    // and 210 are a mirrored pair.
    float yaw, pitch, length;
  };
  // Mostly mirrored pairs with single quills on the middle line. The last three rows of angles
  // climb over the crown towards the front, where the quills are shorter and keep clear of the
  // face.
  const Quill quills[] = {{180, 50, 0.26f}, {150, 45, 0.24f},  {210, 45, 0.24f},  {180, 20, 0.3f},   {140, 15, 0.26f},
                          {220, 15, 0.26f}, {180, -10, 0.26f}, {150, -15, 0.22f}, {210, -15, 0.22f}, {115, 20, 0.2f},
                          {245, 20, 0.2f},  {180, 75, 0.2f},   {0, 80, 0.16f},    {30, 70, 0.14f},   {-30, 70, 0.14f}};
  // Counts quills so that neighbours in the list alternate in shade. The first one, at 0, gets the
  // darker blend, which is 40 percent of the way from the fur colour to a deep blue.
  int n = 0;
  for (const Quill& q : quills) {
    const glm::vec3 d = Model::dir(q.yaw, q.pitch);
    // Each quill leans away from its surface normal, up and to the back. At yaw 0, pitch 80 the
    // normal points 0.174 forward; adding -0.55 makes that -0.376, so even the front quill lies
    // backwards. The pull is shorter than 1, so it can't cancel the unit normal and the normalise
    // never divides by zero.
    const glm::vec3 sweep = glm::normalize(d + glm::vec3(0.0f, 0.35f, -0.55f));
    const float length = q.length + 0.06f;
    // Rooted at three quarters of the head's radius, so the base stays buried although the quill
    // leans away from the normal.
    const glm::vec3 root = m.head_c + d * (m.head_r * 0.75f);
    // The tip begins 0.62 of the way up and is 0.48 long, ending at 1.10 of the quill. There the
    // quill has narrowed to 0.38 of its base, hence the radius 0.085 * 0.38, and the extra 0.004
    // keeps the pale cone outside the blue one. For a 0.32 quill the tip runs from 0.198 to 0.352.
    // Change 0.62 and 0.38 together, as they add up to 1.
    h.solid.push_back(
        cone(root, 0.085f, length, (n++ % 2) ? kQuilloFur : mix(kQuilloFur, rgb(0x1B3FA8), 0.4f), standing(sweep)));
    // A pale tip that starts inside the quill and runs past its point.
    h.solid.push_back(
        cone(root + sweep * (length * 0.62f), 0.085f * 0.38f + 0.004f, length * 0.48f, kQuilloTip, standing(sweep)));
  }
}

void quillo_back(Model& m, const Wear&) {
  // On the torso rather than the head, so these spines bend with the back.
  const Frame& f = m.f;
  // The x of the root is also used as the sideways part of the direction, which makes the outer
  // two fan apart while the middle one points straight back and down.
  for (float x : {-0.07f, 0.0f, 0.07f}) {
    m.torso().solid.push_back(cone({x, f.torso * 0.72f, -f.chest_depth * 0.75f}, 0.05f, 0.14f, kQuilloFur,
                                   standing(glm::normalize(glm::vec3(x, -0.3f, -1.0f)))));
  }
}

void quillo_tail(Model& m, const Wear&) {
  // Starts inside the hips at 0.85 of the chest depth, which hides the base of the cone.
  m.hips().solid.push_back(
      cone({0.0f, -0.02f, -m.f.chest_depth * 0.85f}, 0.04f, 0.1f, kQuilloFur, standing({0.0f, -0.2f, -1.0f})));
}

// c: zip and collar
void zip_and_collar(Model& m, const Wear& w) {
  const Frame& f = m.f;
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.5f, f.chest_depth * 0.96f}, {0.025f, f.torso * 0.75f, 0.02f}, w.c[0]));
  m.torso().solid.push_back({ring(0.1f, 0.04f), {0.0f, f.torso * 0.97f, 0.0f}, {}, glm::vec3(1.0f), w.c[0]});
}

// Aviator goggles on the brow. c: strap, rims, lenses
void goggles(Model& m, const Wear& w) {
  // The strap's radius is that of the head's own cross-section 0.1 above its centre, by
  // Pythagoras: with head_r 0.27, sqrt(0.0729 - 0.01) is 0.251, plus 0.004 to clear the surface.
  // The same 0.1 is used for the strap's height, so change both. head_r must be above 0.1 or the
  // root has no real value.
  m.head().solid.push_back({ring(std::sqrt(m.head_r * m.head_r - 0.1f * 0.1f) + 0.004f, 0.016f),
                            m.head_c + glm::vec3(0.0f, 0.1f, 0.0f),
                            {},
                            glm::vec3(1.0f),
                            w.c[0]});
  for (int s : kSides) {
    // Rim and lens share one direction but need different helpers: the ring's axis is its up
    // direction, so it is stood along d, while the lens is a ball thin along z, so it is turned to
    // face d.
    const glm::vec3 d = Model::dir(22.0f * static_cast<float>(s), 30.0f);
    m.head().solid.push_back(
        {ring(0.045f, 0.014f), m.head_c + d * (m.head_r + 0.01f), standing(d), glm::vec3(1.0f), w.c[1]});
    m.head().solid.push_back(ball(m.head_c + d * (m.head_r + 0.005f), {0.042f, 0.042f, 0.015f}, w.c[2], facing(d)));
  }
}

// c: cloth
void neckerchief(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // A tilt of 160 degrees turns the cone almost upside down, so that its point hangs down and a
  // little forward as the knotted corner of the cloth.
  m.torso().solid.push_back(
      cone({0.0f, f.torso * 0.92f, f.chest_depth * 0.6f}, 0.09f, 0.12f, w.c[0], {160.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back({ring(0.1f, 0.035f), {0.0f, f.torso * 0.97f, 0.0f}, {}, glm::vec3(1.0f), w.c[0]});
}

// A pack on the back with its straps over the chest. c: pack, flap and straps
void explorer_pack(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // The block is 0.12 thick and centred 0.06 behind the chest depth, so its inner face lies right
  // at the back. The flap is centred at 0.125, just past the outer face at 0.12. The row moves the
  // flight pack back by 0.12 to make room for all this.
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.5f, -f.chest_depth - 0.06f}, {0.24f, 0.28f, 0.12f}, w.c[0], 0.04f));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.6f, -f.chest_depth - 0.125f}, {0.2f, 0.1f, 0.03f}, w.c[1], 0.012f));
  for (int s : kSides) {
    m.torso().solid.push_back(block({0.075f * static_cast<float>(s), f.torso * 0.6f, f.chest_depth * 0.97f},
                                    {0.035f, f.torso * 0.7f, 0.015f}, w.c[1]));
  }
}

// A mask over the eyes. c: mask
void eye_mask(Model& m, const Wear& w) {
  // The depth is a narrow fit. Over the eyes the peach face reaches about z 0.269, the mask 0.28
  // and the whites of the eyes 0.287, so the mask covers the skin and the eyes still show through.
  // Moving it forward by 0.01 would bury the whites.
  for (int s : kSides) {
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.07f * static_cast<float>(s), 0.02f, 0.25f),
                                  {0.085f, 0.06f, 0.03f}, w.c[0], {0.0f, 16.0f * static_cast<float>(s), 0.0f}));
  }
}

// A lightning bolt on the chest. c: bolt
void chest_bolt(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // The three pieces share one depth and overlap: two strokes leaning the same way, one above the
  // other and shifted to either side, with a flatter piece across the middle that joins them into
  // a zigzag.
  const float z = f.chest_depth * 1.0f;
  m.torso().solid.push_back(
      block({0.02f, f.torso * 0.72f, z}, {0.05f, 0.11f, 0.02f}, w.c[0], 0.0f, {0.0f, 0.0f, -25.0f}));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.62f, z}, {0.1f, 0.035f, 0.02f}, w.c[0], 0.0f, {0.0f, 0.0f, 20.0f}));
  m.torso().solid.push_back(
      block({-0.02f, f.torso * 0.52f, z}, {0.05f, 0.11f, 0.02f}, w.c[0], 0.0f, {0.0f, 0.0f, -25.0f}));
}

// c: cape, clasp ring
void hero_cape(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // The outline is turned through 130 degrees only, not a full circle, and rotated 180 about y so
  // that the open part is at the front. It widens from 0.1 at the neck to 0.25 at the hem, 0.5
  // below.
  const auto cape =
      lathe("quillo_cape", {{0.25f, -0.5f}, {0.22f, -0.35f}, {0.19f, -0.18f}, {0.1f, 0.0f}}, 16, 130.0f, true);
  m.torso().solid.push_back(
      shape(cape, {0.0f, f.torso * 0.98f, 0.0f}, w.c[0], {0.0f, 180.0f, 0.0f}, {1.0f, 1.0f, 0.8f}));
  m.torso().solid.push_back({ring(0.1f, 0.03f), {0.0f, f.torso * 0.98f, -0.01f}, {}, glm::vec3(1.0f), w.c[1]});
}

// A cowl over the crown and the ears, wings at the temples, a star on the brow. c: cowl, wings
void winged_cowl(Model& m, const Wear& w) {
  // One sphere hides the crown but not the face because it is bigger and also moved back. With
  // head_r 0.23 its radius is 0.246, and 0.03 further back its front is at 0.216, behind the face
  // at 0.23. A larger growth factor needs a larger shift.
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.035f, -0.03f), m.head_r * 1.07f, w.c[0]));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    // The side's sign mirrors both the yaw and the roll; without it in the roll the two wings
    // would slant the same way round instead of opposite each other. The 0.02 distance lifts them
    // above the cowl, which is about 0.016 over the head.
    m.head().solid.push_back(m.on_head_part(80.0f * fs, 20.0f, {0.1f, 0.045f, 0.02f}, w.c[1], 0.02f, fs * 25.0f));
    m.head().solid.push_back(m.on_head_part(84.0f * fs, 8.0f, {0.08f, 0.03f, 0.02f}, w.c[1], 0.02f, fs * 15.0f));
  }
  m.head().solid.push_back(
      shape(unit_star(), m.on_head(0.0f, 40.0f, 0.025f), w.c[1], {50.0f, 0.0f, 0.0f}, {0.055f, 0.01f, 0.055f}));
}

// Stripes round the belly, a star on the chest. c: stripe, other stripe and star
void striped_chest(Model& m, const Wear& w) {
  const Frame& f = m.f;
  const float hw = f.chest_half, hd = f.chest_depth;
  // The step of 0.045 is also the height of each band, so the four stripes touch without gaps,
  // centred at 0.05, 0.095, 0.14 and 0.185. Even ones take the first colour.
  for (int k = 0; k < 4; ++k) {
    m.torso().solid.push_back(shape(unit_cylinder(), {0.0f, 0.05f + static_cast<float>(k) * 0.045f, 0.0f},
                                    k % 2 ? w.c[1] : w.c[0], {}, {hw * 0.9f, 0.045f, hd * 0.92f}));
  }
  m.torso().solid.push_back(
      shape(unit_star(), {0.0f, f.torso * 0.68f, hd * 0.98f}, w.c[1], {90.0f, 0.0f, 0.0f}, {0.085f, 0.02f, 0.085f}));
}

// The round shield on the back, its star facing out, on a strap. c: outer ring, white, centre, strap
void round_shield(Model& m, const Wear& w) {
  const Frame& f = m.f;
  const float hd = f.chest_depth;
  const glm::vec3 at{0.0f, f.torso * 0.58f, -hd - 0.03f};
  const float rings[] = {0.3f, 0.235f, 0.17f, 0.11f};
  const glm::vec4 colours[] = {w.c[0], w.c[1], w.c[0], w.c[2]};
  // The discs get smaller as they go outward, each 0.012 further back than the last, so every
  // larger disc remains visible as a ring round the next. The last one's outer face is 0.051
  // behind the start, and the star at 0.055 sits on it. Reversing the radii would leave just the
  // largest disc in view.
  for (int k = 0; k < 4; ++k) {
    m.torso().solid.push_back(rod(at - glm::vec3(0.0f, 0.0f, 0.012f * static_cast<float>(k)), rings[k], 0.03f,
                                  colours[k], {90.0f, 0.0f, 0.0f}));
  }
  // The second angle, 180, turns the star to look backwards, away from the body, unlike the chest
  // stars, which leave it at 0.
  m.torso().solid.push_back(
      shape(unit_star(), at - glm::vec3(0.0f, 0.0f, 0.055f), w.c[1], {90.0f, 180.0f, 0.0f}, {0.1f, 0.02f, 0.1f}));
  // The bar is 2.1 times the chest's half depth, slightly more than the full depth, so both of its
  // ends come out of the chest: 0.315 against 0.30.
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.75f, 0.0f}, {0.03f, 0.03f, hd * 2.1f}, w.c[3], 0.0f, {0.0f, 0.0f, 40.0f}));
}

// Stickmen: a line drawing come to life. Thin limbs, ball joints, the face drawn on the round
// head. c: limbs, face, shoes
void stick_figure(Model& m, const Wear& w) {
  // Draws the trunk, the limbs and the face; the head ball and the neck still come from the row.
  // Rows that use it give no chest, shorts, sleeve or leg colours, so the shared parts stay out of
  // the way.
  const Frame& f = m.f;
  const glm::vec4 line = w.c[0], face = w.c[1], shoe = w.c[2];
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    // Sunk by 0.006, so a drawn eye stands only 0.014 out of the head, nearly flat like an ink
    // mark.
    m.head().solid.push_back(m.on_head_part(22.0f * fs, 4.0f, {0.035f, 0.05f, 0.02f}, face, -0.006f));
  }
  m.head().solid.push_back(shape(arc(0.05f, 0.01f, 130.0f),
                                 m.on_head(0.0f, -22.0f, 0.0f) + glm::vec3(0.0f, 0.045f, 0.02f), face,
                                 {112.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, f.torso, 0.0f}, 0.045f, line));
  // The crossbars end at the same offsets that assemble uses for the arm and leg joints. If either
  // place changes alone, the limbs come loose from the line they hang on.
  m.torso().solid.push_back(limb({-f.shoulder_half, f.torso - f.shoulder_drop, 0.0f},
                                 {f.shoulder_half, f.torso - f.shoulder_drop, 0.0f}, 0.034f, line));
  m.hips().solid.push_back(limb({-f.hip_half, -f.hip_drop, 0.0f}, {f.hip_half, -f.hip_drop, 0.0f}, 0.04f, line));
  m.hips().solid.push_back(ball({0.0f, -0.02f, 0.0f}, 0.055f, line));
  // A ball a bit thicker than the limb sits at each pivot, which is the bone's own origin, so the
  // joint stays filled when the limb bends. At the hip it is 1.3 * 0.036 = 0.047.
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({}, f.arm_r * 1.3f, line));
    m.arm(s).solid.push_back(limb({}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r, line));
    m.forearm(s).solid.push_back(ball({}, f.arm_r * 1.2f, line));
    m.forearm(s).solid.push_back(limb({}, {0.0f, -f.forearm, 0.0f}, f.arm_r, line));
    m.hand(s).solid.push_back(ball({0.0f, -0.035f, 0.0f}, 0.048f, line));
    m.leg(s).solid.push_back(ball({}, f.leg_r * 1.3f, line));
    m.leg(s).solid.push_back(limb({}, {0.0f, -f.thigh, 0.0f}, f.leg_r, line));
    m.shin(s).solid.push_back(ball({}, f.leg_r * 1.2f, line));
    // Thin legs barely need shortening: 0.036 - 0.05 + 0.015 = 0.001, so the line runs to -0.379
    // of a 0.38 shin.
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, line));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.04f, 0.04f}, {0.06f, 0.04f, 0.11f}, shoe));
    // The sole takes the shoe's colour halfway to white, so a row needs no colour of its own for
    // it.
    m.foot(s).solid.push_back(
        block({0.0f, -f.ankle + 0.01f, 0.04f}, {0.11f, 0.02f, 0.21f}, mix(shoe, rgb(0xFFFFFF), 0.5f), 0.008f));
  }
}

// A headband, its two tails flying at the back. c: band
void headband(Model& m, const Wear& w) {
  m.head().solid.push_back({ring(m.head_r * 0.99f, 0.028f),
                            m.head_c + glm::vec3(0.0f, 0.07f, 0.0f),
                            {-8.0f, 0.0f, 0.0f},
                            glm::vec3(1.0f),
                            w.c[0]});
  // The tails start close together and the mirrored yaw of 15 degrees turns them in opposite
  // directions.
  for (int s : kSides) {
    m.head().solid.push_back(block(m.head_c + glm::vec3(0.035f * static_cast<float>(s), 0.02f, -0.25f),
                                   {0.04f, 0.022f, 0.14f}, w.c[0], 0.008f,
                                   {-20.0f, 15.0f * static_cast<float>(s), 0.0f}));
  }
}

// A cap worn backwards. c: cap, button
void backwards_cap(Model& m, const Wear& w) {
  // Sized for the stick figures' 0.2 head, where the dome is exactly as wide as the head. The brim
  // sits at negative z and tilts by -12 degrees, the reverse of the forward-facing cap.
  m.head().solid.push_back(
      shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.07f, -0.01f), w.c[0], {8.0f, 0.0f, 0.0f}, {0.2f, 0.15f, 0.2f}));
  m.head().solid.push_back(shape(unit_cylinder(), m.head_c + glm::vec3(0.0f, 0.085f, -0.2f), w.c[0],
                                 {-12.0f, 0.0f, 0.0f}, {0.12f, 0.018f, 0.12f}));
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.22f, -0.01f), 0.02f, w.c[1]));
}

// c: hat, band
void top_hat(Model& m, const Wear& w) {
  m.head().solid.push_back(rod(m.head_c + glm::vec3(0.0f, 0.17f, 0.0f), 0.2f, 0.02f, w.c[0]));
  // The crown is 0.26 tall with its middle at 0.3, so its foot is at 0.17, the height of the brim.
  // The band is 0.003 wider than the crown so that it shows round it.
  m.head().solid.push_back(rod(m.head_c + glm::vec3(0.0f, 0.3f, 0.0f), 0.13f, 0.26f, w.c[0], {-4.0f, 0.0f, 0.0f}));
  m.head().solid.push_back(rod(m.head_c + glm::vec3(0.0f, 0.21f, 0.0f), 0.133f, 0.05f, w.c[1]));
}

// c: wings, knot
void bow_tie(Model& m, const Wear& w) {
  // Both cones start at the same spot and are laid over to opposite sides by the sign of the
  // angle. They are on the neck bone, so the bow stays put while the head turns above it.
  for (int s : kSides) {
    m.neck().solid.push_back(
        cone({0.0f, 0.01f, 0.04f}, 0.035f, 0.06f, w.c[0], {0.0f, 0.0f, -90.0f * static_cast<float>(s)}));
  }
  m.neck().solid.push_back(ball({0.0f, 0.01f, 0.045f}, 0.02f, w.c[1]));
}

// c: gloves
void round_gloves(Model& m, const Wear& w) {
  // The glove has to swallow the stick figure's own hand ball. That ball has radius 0.048 and lies
  // 0.005 higher, so its furthest point is 0.053 from the glove's centre, inside the 0.055 glove.
  for (int s : kSides) m.hand(s).solid.push_back(ball({0.0f, -0.04f, 0.0f}, 0.055f, w.c[0]));
}

// c: beanie, rim, pompom
void beanie(Model& m, const Wear& w) {
  // The dome, the rim and the pompom share the same slight backward lean and offsets, and their
  // sizes fit the 0.2 head.
  m.head().solid.push_back(shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.04f, -0.01f), w.c[0], {-8.0f, 0.0f, 0.0f},
                                 {0.215f, 0.2f, 0.215f}));
  m.head().solid.push_back(
      {ring(0.2f, 0.03f), m.head_c + glm::vec3(0.0f, 0.05f, -0.01f), {-8.0f, 0.0f, 0.0f}, glm::vec3(1.0f), w.c[1]});
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.25f, -0.04f), 0.05f, w.c[2]));
}

// c: lenses and bridge
void sunglasses(Model& m, const Wear& w) {
  // The same yaw 22 and pitch 4 as the stick figure's eyes, but 0.012 outside the head where those
  // are 0.006 inside, so the lenses lie in front. If the eyes move, these angles have to follow.
  for (int s : kSides) {
    m.head().solid.push_back(
        m.on_head_part(22.0f * static_cast<float>(s), 4.0f, {0.058f, 0.04f, 0.02f}, w.c[0], 0.012f));
  }
  m.head().solid.push_back(m.on_head_part(0.0f, 6.0f, {0.04f, 0.01f, 0.01f}, w.c[0], 0.015f));
}

// Long straight hair down the back, side locks framing the face. c: hair
void long_hair(Model& m, const Wear& w) {
  // One capsule pressed to 0.42 of its depth makes a flat sheet of hair. It hangs from the head
  // bone as a rigid piece, so it swings with the head and doesn't bend with the back.
  m.head().solid.push_back({capsule(0.21f, 0.72f),
                            m.head_c + glm::vec3(0.0f, -0.2f, -0.13f),
                            {-6.0f, 0.0f, 0.0f},
                            {1.0f, 1.0f, 0.42f},
                            w.c[0]});
  for (int s : kSides) {
    m.head().solid.push_back(block(m.head_c + glm::vec3(0.205f * static_cast<float>(s), -0.16f, 0.05f),
                                   {0.06f, 0.3f, 0.07f}, w.c[0], 0.025f));
  }
}

// c: bow, knot
void hair_ribbon(Model& m, const Wear& w) {
  for (int s : kSides) {
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.09f * static_cast<float>(s), 0.23f, -0.1f),
                                  {0.07f, 0.045f, 0.03f}, w.c[0], {0.0f, 0.0f, 20.0f * static_cast<float>(s)}));
  }
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.23f, -0.1f), 0.03f, w.c[1]));
}

// A sailor collar lying over the shoulders and down the back, a ribbon at the throat.
// c: collar, ribbon
void sailor_collar(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // Leans back at the top so that the flap lies along the upper back. The row moves the flight
  // pack back by 0.03 to clear it.
  m.torso().solid.push_back(block({0.0f, f.torso * 0.86f, -f.chest_depth * 0.9f}, {0.26f, 0.16f, 0.03f}, w.c[0], 0.015f,
                                  {-12.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back(
      {ring(0.11f, 0.035f), {0.0f, f.torso * 0.97f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {1.1f, 1.0f, 1.0f}, w.c[0]});
  // The ribbon is layered by depth: tails at 1.02 of the chest depth, loops at 1.04 and the knot
  // at 1.07, so each piece covers the ends of the one before.
  for (int s : kSides) {
    m.torso().solid.push_back(ball({0.045f * static_cast<float>(s), f.torso * 0.8f, f.chest_depth * 1.04f},
                                   {0.055f, 0.03f, 0.02f}, w.c[1], {0.0f, 0.0f, -25.0f * static_cast<float>(s)}));
    m.torso().solid.push_back(block({0.03f * static_cast<float>(s), f.torso * 0.68f, f.chest_depth * 1.02f},
                                    {0.025f, 0.1f, 0.01f}, w.c[1], 0.0f, {0.0f, 0.0f, 10.0f * static_cast<float>(s)}));
  }
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.8f, f.chest_depth * 1.07f}, 0.022f, w.c[1]));
}

// A flared skirt with a line near the hem. c: skirt, line
void pleated_skirt(Model& m, const Wear& w) {
  // The outline is a list of radius and height pairs. It starts and ends on the axis, which closes
  // the skirt below and above, and the corners at the hem and the waist are listed twice.
  const auto pleats = lathe("akane_skirt",
                            {{0.0f, -0.22f},
                             {0.265f, -0.22f},
                             {0.265f, -0.22f},
                             {0.23f, -0.12f},
                             {0.18f, 0.0f},
                             {0.165f, 0.05f},
                             {0.165f, 0.05f},
                             {0.0f, 0.05f}},
                            18);
  m.hips().solid.push_back(shape(pleats, {}, w.c[0], {}, {1.0f, 1.0f, 0.85f}));
  // The strip's lower edge has the skirt's own radius at that height: 0.265 narrows to 0.258 at
  // -0.2. The slightly larger scale, 1.01 and 0.86 against 1.0 and 0.85, is what lifts it off the
  // cloth there.
  m.hips().solid.push_back(
      shape(lathe("akane_hem", {{0.258f, -0.2f}, {0.245f, -0.175f}}, 18), {}, w.c[1], {}, {1.01f, 1.0f, 0.86f}));
}

// Long waves down the back and over the shoulders. c: hair
void flowing_waves(Model& m, const Wear& w) {
  // Four flattened balls overlap into one rippled fall: they are 0.12 apart but 0.18 tall. Each is
  // narrower by 0.015 and 0.01 further back, going from a half width of 0.2 to 0.155.
  for (int k = 0; k < 4; ++k) {
    const float y = -0.1f - static_cast<float>(k) * 0.12f;
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, y, -0.17f - static_cast<float>(k) * 0.01f),
                                  {0.2f - static_cast<float>(k) * 0.015f, 0.09f, 0.09f}, w.c[0]));
  }
  for (int s : kSides) {
    m.head().solid.push_back(limb(m.head_c + glm::vec3(0.2f * static_cast<float>(s), 0.0f, 0.0f),
                                  m.head_c + glm::vec3(0.2f * static_cast<float>(s), -0.3f, -0.02f), 0.055f, w.c[0]));
  }
}

// A band with five points and jewels. c: gold, front jewel, side jewels
void crown(Model& m, const Wear& w) {
  const glm::vec3 at = m.head_c + glm::vec3(0.0f, 0.21f, -0.02f);
  m.head().solid.push_back(rod(at, 0.12f, 0.06f, w.c[0]));
  for (int k = 0; k < 5; ++k) {
    // Five points 72 degrees apart close the circle. At k = 0 the sine is 0 and the cosine 1, so
    // the first point is at the front, right above the main jewel.
    const float a = static_cast<float>(k) * 72.0f * kDeg;
    const glm::vec3 p = at + glm::vec3(std::sin(a) * 0.11f, 0.025f, std::cos(a) * 0.11f);
    m.head().solid.push_back(cone(p, 0.035f, 0.09f, w.c[0]));
    // The cone is 0.09 tall, so a ball 0.095 over its foot rests on the point.
    m.head().solid.push_back(ball(p + glm::vec3(0.0f, 0.095f, 0.0f), 0.015f, w.c[0]));
  }
  m.head().solid.push_back(ball(at + glm::vec3(0.0f, 0.0f, 0.12f), 0.022f, w.c[1]));
  // 0.085 both sideways and forward is 0.12 from the axis, the radius of the band, so the side
  // jewels sit on its rim 45 degrees from the front one.
  for (int s : kSides)
    m.head().solid.push_back(ball(at + glm::vec3(0.085f * static_cast<float>(s), 0.0f, 0.085f), 0.016f, w.c[2]));
}

// c: trim, brooch
void bodice(Model& m, const Wear& w) {
  const Frame& f = m.f;
  m.torso().solid.push_back(
      {ring(0.12f, 0.025f), {0.0f, f.torso * 0.93f, 0.0f}, {-6.0f, 0.0f, 0.0f}, {1.1f, 1.0f, 1.0f}, w.c[0]});
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.62f, f.chest_depth * 0.98f}, {0.035f, 0.035f, 0.015f}, w.c[1]));
  // An oval band round the waist, made from the chest's own half width and depth so that it keeps
  // to the build.
  m.torso().solid.push_back(
      shape(unit_cylinder(), {0.0f, 0.03f, 0.0f}, w.c[0], {}, {f.chest_half * 0.95f, 0.05f, f.chest_depth * 0.95f}));
}

// A bell skirt to the knees with a frill at the hem and a bow at the back. c: skirt, frill, band and bow
void ball_gown(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // The hem is measured from the hips joint: 0.05 + 0.35 + 0.02 puts it at -0.42, just below the
  // knee at -0.40. The next outline point is at 0.6 of the hem and must stay below the fixed one
  // at -0.1, so the skirt needs legs long enough to put the hem under -0.167.
  const float hem = -(f.hip_drop + f.thigh + 0.02f);
  const auto bell = lathe("princess_skirt",
                          {{0.0f, hem},
                           {0.35f, hem},
                           {0.35f, hem},
                           {0.3f, hem * 0.6f},
                           {0.24f, -0.1f},
                           {0.18f, 0.0f},
                           {0.16f, 0.06f},
                           {0.16f, 0.06f},
                           {0.0f, 0.06f}},
                          28);
  // Hung on the hips as one rigid bell: the legs move inside it and the cloth doesn't follow them.
  // The trims use the same 0.9 depth scale, without which they would leave the oval hem.
  m.hips().solid.push_back(shape(bell, {}, w.c[0], {}, {1.0f, 1.0f, 0.9f}));
  m.hips().solid.push_back({ring(0.35f, 0.028f), {0.0f, hem + 0.01f, 0.0f}, {}, {1.0f, 1.0f, 0.9f}, w.c[1]});
  m.hips().solid.push_back({ring(0.27f, 0.02f), {0.0f, hem * 0.5f, 0.0f}, {}, {1.0f, 1.0f, 0.9f}, w.c[2]});
  for (int s : kSides) {
    m.hips().solid.push_back(ball({0.07f * static_cast<float>(s), 0.03f, -0.16f}, {0.07f, 0.045f, 0.03f}, w.c[2],
                                  {0.0f, 0.0f, 20.0f * static_cast<float>(s)}));
  }
}

// A face lost in shadow; only the eyes burn. c: eyes
void glowing_eyes(Model& m, const Wear& w) {
  // These go into the glow list rather than the solid one, and the row gives no face, so the dark
  // head ball shows nothing but the eyes. The roll changes sign with the side to slant them as a
  // mirrored pair.
  for (int s : kSides) {
    m.head().glow.push_back(m.on_head_part(20.0f * static_cast<float>(s), 2.0f, {0.045f, 0.028f, 0.02f}, w.c[0], 0.0f,
                                           -10.0f * static_cast<float>(s)));
  }
  m.head().glow_strength = 1.0f;
}

// A deep shell behind the face, its point trailing down the back. c: hood, rim
void deep_hood(Model& m, const Wear& w) {
  // Larger than the head but moved back, so the face stays open. With head_r 0.22 the shell's
  // radius is 0.264, and 0.06 further back its front is at 0.204, behind the face at 0.22. The rim
  // ring is then stood upright to edge that opening.
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.04f, -0.06f), m.head_r * 1.2f, w.c[0]));
  m.head().solid.push_back(cone(m.head_c + glm::vec3(0.0f, 0.1f, -0.22f), 0.1f, 0.22f, w.c[0],
                                standing(glm::normalize(glm::vec3(0.0f, -0.3f, -1.0f)))));
  m.head().solid.push_back({ring(m.head_r * 1.02f, 0.025f),
                            m.head_c + glm::vec3(0.0f, 0.01f, 0.11f),
                            {90.0f, 0.0f, 0.0f},
                            {1.0f, 1.15f, 1.0f},
                            w.c[1]});
}

// c: mantle, trim
void mantle(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // Heights are fractions of the torso, from halfway up to 1.03, slightly past the base of the
  // neck, so the top edge closes round the neck. The mesh name is fixed while the outline depends
  // on the frame, and one row wears it, so one name means one outline.
  const auto shell =
      lathe("seek_mantle",
            {{0.27f, f.torso * 0.5f}, {0.25f, f.torso * 0.72f}, {0.18f, f.torso * 0.92f}, {0.08f, f.torso * 1.03f}}, 24,
            360.0f, true);
  m.torso().solid.push_back(shape(shell, {}, w.c[0], {}, {1.0f, 1.0f, 0.72f}));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.5f, f.chest_depth * 0.98f}, {0.03f, f.torso * 0.9f, 0.02f}, w.c[1]));
}

// A robe to the shins. c: robe, hem
void robe(Model& m, const Wear& w) {
  const Frame& f = m.f;
  // Ends halfway down the shin: 0.05 + 0.4 + 0.19 = 0.64 below the hips, with the sole at 0.91. As
  // with the gown, the outline comes from the frame under a fixed mesh name.
  const float hem = -(f.hip_drop + f.thigh + f.shin * 0.5f);
  const auto cloth = lathe("seek_robe",
                           {{0.0f, hem},
                            {0.31f, hem},
                            {0.31f, hem},
                            {0.26f, hem * 0.5f},
                            {0.19f, 0.0f},
                            {0.17f, 0.06f},
                            {0.17f, 0.06f},
                            {0.0f, 0.06f}},
                           24);
  m.hips().solid.push_back(shape(cloth, {}, w.c[0], {}, {1.0f, 1.0f, 0.8f}));
  m.hips().solid.push_back(shape(lathe("seek_hem", {{0.312f, hem + 0.005f}, {0.295f, hem + 0.06f}}, 24), {}, w.c[1], {},
                                 {1.01f, 1.0f, 0.81f}));
}

// c: glow
void glowing_clasp(Model& m, const Wear& w) {
  // The centre is 0.012 in front of 0.96 of the chest depth, about z 0.127 here, so the small
  // glowing disc sits at the front of the waist and moves with the hips.
  m.hips().glow.push_back(ball({0.0f, 0.02f, m.f.chest_depth * 0.96f + 0.012f}, {0.025f, 0.025f, 0.01f}, w.c[0]));
}

// Wide sleeves flare over the gloves. c: sleeve, cuff, glove
void wide_sleeves(Model& m, const Wear& w) {
  // Draws the whole arm, hand included. The row gives no sleeve colours, so the shared arms are
  // not added underneath.
  const Frame& f = m.f;
  const glm::vec4 cloak = w.c[0], trim = w.c[1], glove = w.c[2];
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({0.0f, -0.01f, 0.0f}, f.arm_r * 1.5f, cloak));
    m.arm(s).solid.push_back(limb({}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r * 1.1f, cloak));
    // The cone is turned upside down so that it narrows towards the wrist. Its scale is then set
    // outright on the part just pushed, so these two lines must stay together.
    m.forearm(s).solid.push_back(cone({0.0f, 0.02f, 0.0f}, f.arm_r * 1.1f, f.forearm, cloak, {180.0f, 0.0f, 0.0f}));
    m.forearm(s).solid.back().scale = {f.arm_r * 1.1f, f.forearm, f.arm_r * 1.1f};
    // The bell is placed 0.14 above the wrist and hangs 0.16, so it ends 0.02 past the wrist and
    // covers the start of the glove. The cuff uses the same position, with radius 0.102 against
    // 0.1 to lie over the sleeve's edge.
    m.forearm(s).solid.push_back(
        shape(lathe("seek_sleeve", {{0.06f, -0.16f}, {0.1f, -0.16f}, {0.1f, -0.16f}, {0.055f, 0.0f}}, 16),
              {0.0f, -f.forearm + 0.14f, 0.0f}, cloak));
    m.forearm(s).solid.push_back(
        shape(lathe("seek_cuff", {{0.102f, -0.16f}, {0.098f, -0.13f}}, 16), {0.0f, -f.forearm + 0.14f, 0.0f}, trim));
    m.hand(s).solid.push_back(ball({0.0f, -0.05f, 0.0f}, {0.045f, 0.058f, 0.05f}, glove));
    m.hand(s).solid.push_back(ball({0.0f, -0.03f, 0.038f}, 0.02f, glove));
  }
}

// The party bean: one soft jelly-bean body, the face in a window, big goggle eyes.
// c: body, face, collar and band, shoes, bow and star
void party_bean(Model& m, const Wear& w) {
  // Sizes here are plain numbers measured from the bones, not from the head centre, since the row
  // has no head ball. They match this frame: the body's widest radius, 0.36, is the frame's
  // chest_half.
  const Frame& f = m.f;
  const glm::vec4 pink = w.c[0], face = w.c[1], mint = w.c[2], blue = w.c[3], yellow = w.c[4];
  const auto lower = lathe("bean_lower", {{0.0f, -0.17f},
                                          {0.2f, -0.15f},
                                          {0.31f, -0.06f},
                                          {0.355f, 0.1f},
                                          {0.36f, 0.35f},
                                          {0.35f, 0.55f},
                                          {0.3f, 0.66f},
                                          {0.0f, 0.7f}});
  m.torso().solid.push_back(shape(lower, {}, pink, {}, {1.0f, 1.0f, 0.86f}));
  m.torso().solid.push_back(
      shape(lathe("bean_band", {{0.362f, 0.08f}, {0.366f, 0.2f}}), {}, mint, {}, {1.0f, 1.0f, 0.87f}));
  m.torso().solid.push_back(
      shape(unit_star(), {0.0f, 0.35f, 0.3f}, yellow, {90.0f, 0.0f, 0.0f}, {0.08f, 0.02f, 0.08f}));
  m.hips().solid.push_back(ball({0.0f, -0.03f, 0.0f}, {0.24f, 0.12f, 0.2f}, pink));
  // The body is split so that the head can turn. The frame's neck length is 0, so the head joint
  // is at torso height 0.55; the upper half starts 0.05 below it and the lower half runs up to
  // 0.7, so the two overlap inside.
  const auto upper = lathe(
      "bean_upper",
      {{0.0f, -0.05f}, {0.3f, -0.04f}, {0.35f, 0.02f}, {0.345f, 0.25f}, {0.31f, 0.44f}, {0.2f, 0.56f}, {0.0f, 0.6f}});
  m.head().solid.push_back(shape(upper, {}, pink, {}, {1.0f, 1.0f, 0.86f}));
  // A soft collar where head and body meet, so the join never shows when the head turns.
  m.neck().solid.push_back({ring(0.34f, 0.035f), {0.0f, -0.01f, 0.0f}, {}, {1.0f, 1.0f, 0.86f}, mint});
  // The face window and the goggle eyes that make the bean.
  m.head().solid.push_back(ball({0.0f, 0.24f, 0.18f}, {0.25f, 0.16f, 0.13f}, face));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    // White, pupil and glint sit at z 0.285, 0.33 and 0.343, each in front of the last, and each a
    // little further out to the side.
    m.head().solid.push_back(ball({0.085f * fs, 0.28f, 0.285f}, {0.07f, 0.075f, 0.05f}, rgb(0xFFFFFF)));
    m.head().solid.push_back(ball({0.09f * fs, 0.275f, 0.33f}, {0.03f, 0.035f, 0.015f}, rgb(0x1B1B22)));
    m.head().solid.push_back(ball({0.1f * fs, 0.29f, 0.343f}, 0.009f, rgb(0xFFFFFF)));
    m.head().solid.push_back(
        ball({0.17f * fs, 0.19f, 0.26f}, {0.035f, 0.02f, 0.01f}, rgb(0xFF8FB0), {0.0f, 35.0f * fs, 0.0f}));
  }
  m.head().solid.push_back(
      shape(arc(0.04f, 0.009f, 130.0f), {0.0f, 0.2f, 0.305f}, rgb(0x8E2E4E), {110.0f, 0.0f, 0.0f}));
  // A little pastel bow on top.
  for (int s : kSides) {
    m.head().solid.push_back(ball({0.06f * static_cast<float>(s), 0.6f, -0.02f}, {0.07f, 0.045f, 0.03f}, yellow,
                                  {0.0f, 0.0f, -20.0f * static_cast<float>(s)}));
  }
  m.head().solid.push_back(ball({0.0f, 0.6f, -0.02f}, 0.03f, rgb(0xFFB300)));
  for (int s : kSides) {
    m.arm(s).solid.push_back(limb({}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r, pink));
    m.forearm(s).solid.push_back(limb({}, {0.0f, -f.forearm, 0.0f}, f.arm_r * 0.95f, pink));
    m.hand(s).solid.push_back(ball({0.0f, -0.05f, 0.0f}, {0.07f, 0.075f, 0.07f}, pink));
    m.leg(s).solid.push_back(limb({}, {0.0f, -f.thigh, 0.0f}, f.leg_r, pink));
    // The short thick leg needs the shortening: 0.085 - 0.07 + 0.015 = 0.03, so the capsule ends
    // at -0.09 of a 0.12 shin.
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, pink));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.03f}, {0.1f, 0.06f, 0.13f}, blue));
    m.foot(s).solid.push_back(block({0.0f, -f.ankle + 0.012f, 0.03f}, {0.17f, 0.024f, 0.24f}, rgb(0xFFFFFF), 0.01f));
  }
}

// A crewmate in one piece, for the pet that keeps the crewmate company on the home screen.
Look crewmate_suit(glm::vec4 suit) {
  // The worn crewmate is split at the neck; this one has no joints, so a single outline is enough.
  // Parts are returned as one Look that a prop can add with its own position, turn and scale.
  Look l;
  const glm::vec4 dark = mix(suit, rgb(0x000000), 0.3f);
  l.solid.push_back(shape(lathe("crew_body", {{0.0f, -0.1f},
                                              {0.3f, -0.08f},
                                              {0.37f, 0.0f},
                                              {0.375f, 0.35f},
                                              {0.36f, 0.6f},
                                              {0.3f, 0.75f},
                                              {0.15f, 0.83f},
                                              {0.0f, 0.85f}}),
                          {}, suit, {}, {1.0f, 1.0f, 0.9f}));
  l.solid.push_back(block({0.0f, 0.3f, -0.36f}, {0.44f, 0.46f, 0.18f}, suit, 0.08f));
  l.solid.push_back(ball({0.0f, 0.58f, 0.28f}, {0.23f, 0.12f, 0.1f}, rgb(0x9ED6E8)));
  l.solid.push_back(ball({0.08f, 0.62f, 0.36f}, {0.07f, 0.025f, 0.02f}, rgb(0xFFFFFF), {0.0f, 20.0f, 0.0f}));
  l.solid.push_back(ball({0.0f, -0.05f, 0.0f}, {0.3f, 0.08f, 0.25f}, dark));
  return l;
}

// A mini crewmate in yellow.
Look prop_crewmate_pet() {
  Look pet = crewmate_suit(rgb(0xF5D33C));
  // The feet are added before the suit is placed, so they take on the same turn and the 0.42 scale
  // as the body.
  for (int s : kSides)
    pet.solid.push_back(ball({0.15f * static_cast<float>(s), -0.05f, 0.03f}, {0.11f, 0.12f, 0.12f}, rgb(0xF5D33C)));
  Look l;
  l.add(pet, {0.0f, 0.14f, 0.0f}, {0.0f, -20.0f, 0.0f}, 0.42f);
  return l;
}

// A row's prop is a plain function pointer without arguments, so the balloon's colour has to be
// bound in a function of its own.
Look prop_pink_balloon() { return prop_balloon(rgb(0xFF5FA8)); }

// A crewmate: the suit in two halves, a glassy visor, stubby limbs. c: suit, visor, shade
void crewmate(Model& m, const Wear& w) {
  const Frame& f = m.f;
  const glm::vec4 red = w.c[0], visor = w.c[1], shade = w.c[2];
  // Runs up to 0.58 while the head joint is at 0.5 and the upper half begins 0.05 below that, so
  // the halves overlap by 0.13 and no gap opens when the head turns.
  const auto body = lathe(
      "crew_lower",
      {{0.0f, -0.14f}, {0.28f, -0.12f}, {0.37f, -0.03f}, {0.38f, 0.2f}, {0.375f, 0.5f}, {0.37f, 0.55f}, {0.0f, 0.58f}});
  m.torso().solid.push_back(shape(body, {}, red, {}, {1.0f, 1.0f, 0.9f}));
  m.torso().solid.push_back(block({0.0f, 0.32f, -0.36f}, {0.46f, 0.5f, 0.2f}, red, 0.08f));
  m.torso().solid.push_back(block({0.0f, 0.32f, -0.45f}, {0.32f, 0.08f, 0.03f}, shade, 0.012f));
  m.hips().solid.push_back(ball({0.0f, -0.02f, 0.0f}, {0.3f, 0.1f, 0.26f}, shade));
  const auto top = lathe(
      "crew_top",
      {{0.0f, -0.05f}, {0.36f, -0.04f}, {0.375f, 0.05f}, {0.36f, 0.3f}, {0.3f, 0.43f}, {0.16f, 0.5f}, {0.0f, 0.52f}});
  m.head().solid.push_back(shape(top, {}, red, {}, {1.0f, 1.0f, 0.9f}));
  // A suit seam where the two halves meet, so the join never shows when the head turns.
  m.neck().solid.push_back({ring(0.37f, 0.022f), {0.0f, -0.01f, 0.0f}, {}, {1.0f, 1.0f, 0.9f}, shade});
  // The visor, glassy with a shine across it.
  m.head().solid.push_back(ball({0.0f, 0.17f, 0.24f}, {0.24f, 0.13f, 0.11f}, visor));
  // The darker tint is lower than the visor but reaches further forward, 0.36 against 0.35, so it
  // covers the lower part of the glass and leaves a lighter band on top for the shine.
  m.head().solid.push_back(ball({0.0f, 0.14f, 0.27f}, {0.22f, 0.09f, 0.09f}, mix(visor, rgb(0x3F7F9A), 0.35f)));
  m.head().solid.push_back(ball({0.08f, 0.215f, 0.335f}, {0.09f, 0.03f, 0.02f}, rgb(0xFFFFFF), {0.0f, 18.0f, -6.0f}));
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({0.0f, -0.03f, 0.0f}, {0.06f, 0.09f, 0.08f}, red));
    m.forearm(s).solid.push_back(ball({0.0f, -0.02f, 0.0f}, {0.055f, 0.06f, 0.07f}, red));
    m.hand(s).solid.push_back(ball({0.0f, -0.03f, 0.0f}, {0.05f, 0.045f, 0.06f}, shade));
    m.leg(s).solid.push_back(limb({}, {0.0f, -f.thigh, 0.0f}, f.leg_r, red));
    // The thickest leg for its ankle: 0.12 - 0.06 + 0.015 = 0.075 is taken off, so the capsule
    // covers 0.065 of the 0.14 shin and the foot hides the rest.
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, red));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.06f, 0.02f}, {0.13f, 0.07f, 0.15f}, red));
    m.foot(s).solid.push_back(block({0.0f, -f.ankle + 0.012f, 0.02f}, {0.22f, 0.024f, 0.26f}, shade, 0.01f));
  }
}

// ---- the cast -------------------------------------------------------------------------------

// Proportions.
constexpr Frame kHeroFrame{};  // a touch of big head, a lot of legs for running
// Fields that are not named keep Frame's defaults, here the ankle, hip drop, neck and shoulder
// drop. Designated fields must stay in declaration order. The hips end up at 0.05 + 0.35 + 0.33 +
// 0.08 = 0.81.
constexpr Frame kGirlFrame{.thigh = 0.35f,
                           .shin = 0.33f,
                           .hip_half = 0.1f,
                           .torso = 0.43f,
                           .shoulder_half = 0.19f,
                           .upper_arm = 0.26f,
                           .forearm = 0.24f,
                           .head_r = 0.235f,
                           .leg_r = 0.068f,
                           .arm_r = 0.05f,
                           .chest_half = 0.165f,
                           .chest_depth = 0.115f};
// The same build as the girl's frame except for 0.02 more in both thigh and shin, which lifts the
// hips from 0.81 to 0.85.
constexpr Frame kTallGirlFrame{.thigh = 0.37f,
                               .shin = 0.35f,
                               .hip_half = 0.1f,
                               .torso = 0.43f,
                               .shoulder_half = 0.19f,
                               .upper_arm = 0.26f,
                               .forearm = 0.24f,
                               .head_r = 0.235f,
                               .leg_r = 0.068f,
                               .arm_r = 0.05f,
                               .chest_half = 0.165f,
                               .chest_depth = 0.115f};
// Short and broad, with hips at 0.55. The legs are thicker than the ankle is high, which is the
// case shin_end exists for.
constexpr Frame kBearFrame{.thigh = 0.22f,
                           .shin = 0.2f,
                           .hip_half = 0.15f,
                           .torso = 0.5f,
                           .neck = 0.02f,
                           .shoulder_half = 0.32f,
                           .shoulder_drop = 0.12f,
                           .upper_arm = 0.22f,
                           .forearm = 0.2f,
                           .head_r = 0.29f,
                           .leg_r = 0.11f,
                           .arm_r = 0.095f,
                           .chest_half = 0.3f,
                           .chest_depth = 0.25f};
// Shared by the three hedgehog rows. The fixed offsets of his eyes, face and mask are tuned to
// this 0.27 head, so changing head_r means checking them all.
constexpr Frame kQuilloFrame{.thigh = 0.28f,
                             .shin = 0.27f,
                             .hip_half = 0.095f,
                             .hip_drop = 0.04f,
                             .torso = 0.38f,
                             .neck = 0.03f,
                             .shoulder_half = 0.18f,
                             .shoulder_drop = 0.05f,
                             .upper_arm = 0.21f,
                             .forearm = 0.2f,
                             .head_r = 0.27f,
                             .leg_r = 0.068f,
                             .arm_r = 0.052f,
                             .chest_half = 0.16f,
                             .chest_depth = 0.12f};
// The widest shoulders among the frames with ordinary limbs, with the hips at 0.89. The cowl and
// the shield are scaled and placed for this build.
constexpr Frame kCaptainFrame{.thigh = 0.39f,
                              .shin = 0.37f,
                              .hip_half = 0.12f,
                              .torso = 0.52f,
                              .shoulder_half = 0.265f,
                              .shoulder_drop = 0.075f,
                              .upper_arm = 0.29f,
                              .forearm = 0.27f,
                              .head_r = 0.23f,
                              .leg_r = 0.085f,
                              .arm_r = 0.07f,
                              .chest_half = 0.235f,
                              .chest_depth = 0.15f};
constexpr Frame kStickFrame{.thigh = 0.4f,
                            .shin = 0.38f,
                            .ankle = 0.05f,
                            .hip_half = 0.07f,
                            .hip_drop = 0.04f,
                            .torso = 0.48f,
                            .neck = 0.07f,
                            .shoulder_half = 0.13f,
                            .shoulder_drop = 0.05f,
                            .upper_arm = 0.3f,
                            .forearm = 0.28f,
                            .head_r = 0.2f,
                            .leg_r = 0.036f,
                            .arm_r = 0.032f,
                            .chest_half = 0.07f,
                            .chest_depth = 0.06f};
// The body is longer than the legs: torso 0.55 over hips at 0.34. Neck 0 puts the head joint right
// at the top of the torso, which the split body relies on, and shoulder_half 0.37 starts the arms
// just outside the 0.36 body.
constexpr Frame kBeanFrame{.thigh = 0.13f,
                           .shin = 0.12f,
                           .ankle = 0.07f,
                           .hip_half = 0.13f,
                           .hip_drop = 0.02f,
                           .torso = 0.55f,
                           .neck = 0.0f,
                           .shoulder_half = 0.37f,
                           .shoulder_drop = 0.2f,
                           .upper_arm = 0.15f,
                           .forearm = 0.13f,
                           .head_r = 0.33f,
                           .leg_r = 0.085f,
                           .arm_r = 0.07f,
                           .chest_half = 0.36f,
                           .chest_depth = 0.31f};
// Hips at 0.91, the highest in the cast, which leaves room for the long robe.
constexpr Frame kSeekFrame{.thigh = 0.4f,
                           .shin = 0.38f,
                           .hip_half = 0.1f,
                           .torso = 0.5f,
                           .shoulder_half = 0.205f,
                           .upper_arm = 0.29f,
                           .forearm = 0.27f,
                           .head_r = 0.22f,
                           .leg_r = 0.07f,
                           .arm_r = 0.052f,
                           .chest_half = 0.18f,
                           .chest_depth = 0.12f};
// Neck 0 as for the other one-piece body, and stub arms only 0.14 long in all. The shoulders are
// at 0.38, the widest radius of the suit's lower half.
constexpr Frame kCrewmateFrame{.thigh = 0.15f,
                               .shin = 0.14f,
                               .ankle = 0.06f,
                               .hip_half = 0.15f,
                               .hip_drop = 0.03f,
                               .torso = 0.5f,
                               .neck = 0.0f,
                               .shoulder_half = 0.38f,
                               .shoulder_drop = 0.25f,
                               .upper_arm = 0.08f,
                               .forearm = 0.06f,
                               .head_r = 0.37f,
                               .leg_r = 0.12f,
                               .arm_r = 0.06f,
                               .chest_half = 0.37f,
                               .chest_depth = 0.33f};

// The values go to add_hair_cap unchanged. The colour is also the colour of the bangs.
struct HairCap {
  glm::vec4 colour{0.0f};  // alpha 0: none
  float grow = 1.06f, back = 0.035f, up = 0.03f;
};

// Switched on by the count and not by a colour, so a row with bangs must also give a hair colour.
struct Bangs {
  int count = 0;  // 0: none; in the hair's colour
  float pitch = 0.0f, spread = 0.0f;
};

// One character of the cast: its proportions, the body parts it is made of and their colours
// (a part whose colour has alpha 0 is left out), the accessories it wears in the order they
// go on, its home-screen prop, and where its shadow and flight pack sit.
struct Character {
  // A view of the literal in the table, which lives as long as the program. Keys have to be
  // unique: the lookup doesn't stop at a match, so a repeated key would select the later row.
  std::string_view key;
  Frame frame{};
  // Also handed to add_face, so a row with a face needs it even when little of the head shows.
  glm::vec4 skin{0.0f};  // the head's ball
  std::optional<Face> face{};
  HairCap hair{};
  Bangs bangs{};
  glm::vec4 neck{0.0f};
  float neck_r = 0.055f;
  glm::vec4 top{0.0f};     // the chest
  glm::vec4 pelvis{0.0f};  // shorts or trousers
  Sleeves arms{};
  Legs legs{};
  std::vector<Wear> wear{};
  // Null means no prop: the model's prop stays empty and no mesh is made for it.
  Look (*prop)() = nullptr;
  float shadow = 0.36f;
  std::optional<glm::vec3> pack_at{};  // otherwise on the back of the chest ...
  float pack_back = 0.0f;              // ... moved back this much to clear what the back carries
  float pack_scale = 1.0f;
};

// Quillo's outfits share his head, his spines and his tail.
const Wear kQuilloHead{quillo_head}, kQuilloBack{quillo_back}, kQuilloTail{quillo_tail};

// The stickmen carry the flight pack high on their single line of a back.
constexpr glm::vec3 kStickPack{0.0f, kStickFrame.torso * 0.7f, -0.04f};

// In the order of the saved-data table; the first is also what unknown keys get.
const Character kCast[] = {
    {.key = "nvchinh",
     .frame = kHeroFrame,
     .skin = rgb(0xF2C29B),
     .face = Face{},
     .hair = {rgb(0x3B2416), 1.04f, 0.03f, 0.0f},
     .neck = rgb(0xF2C29B),
     .top = rgb(0xFF8A1F),
     .pelvis = rgb(0x2F5DA8),
     .arms = {rgb(0xFF8A1F), rgb(0xFF8A1F), rgb(0xF2C29B), rgb(0xE56A12)},
     .legs = {rgb(0x2F5DA8), rgb(0x2F5DA8), {}, 0.12f, {rgb(0xF5F7FA), rgb(0xD9DEE5), rgb(0xE53935)}},
     .wear = {{peaked_cap, {rgb(0xE53935), rgb(0xFFD23F)}},
              {hoodie_trim, {rgb(0xE56A12), rgb(0xF5F7FA)}},
              {belt, {rgb(0x5D4037), rgb(0xFFD23F)}}},
     .prop = prop_skateboard},
    {.key = "nvgirl",
     .frame = kGirlFrame,
     .skin = rgb(0xF6CBA8),
     .face = Face{.eye_size = 1.12f, .brow = rgb(0x8A3F1F)},
     .hair = {rgb(0x8A3F1F)},
     .bangs = {4, 38.0f, 56.0f},
     .neck = rgb(0xF6CBA8),
     .neck_r = 0.05f,
     .top = rgb(0xFF3E9A),
     .pelvis = rgb(0x5B8DEF),
     .arms = {rgb(0xFF3E9A), rgb(0xFF3E9A), rgb(0xF6CBA8), rgb(0x2ED3C6)},
     .legs = {rgb(0x5B8DEF), rgb(0x5B8DEF), {}, 0.12f, {rgb(0x8E5BE8), rgb(0xFFFFFF), rgb(0xFFD23F)}},
     .wear = {{ponytail, {rgb(0x8A3F1F), rgb(0xFFD23F)}},
              {ear_studs, {rgb(0xFFD23F)}},
              {zip_jacket, {rgb(0x2ED3C6), rgb(0xFFFFFF)}},
              {arm_bands, {rgb(0xFFD23F)}}},
     .prop = prop_pink_balloon},
    {.key = "nvgau",
     .frame = kBearFrame,
     .skin = rgb(0x9A6233),
     .face = Face{.eye = rgb(0x1C120C),
                  .eye_size = 0.8f,
                  .eye_yaw = 24.0f,
                  .eye_pitch = 8.0f,
                  .brow = rgb(0x6E4220),
                  .smile = 0.0f,
                  .cheeks = false,
                  .nose = false,
                  .ears = false},
     .neck = rgb(0x9A6233),
     .neck_r = 0.12f,
     .top = rgb(0x9A6233),
     .pelvis = rgb(0x9A6233),
     .arms = {rgb(0x9A6233), rgb(0x9A6233), rgb(0x9A6233), {}, 1.3f},
     .wear = {{bear_face, {rgb(0xE8C99A), rgb(0x2A1A12), rgb(0x9A6233)}},
              {bear_belly, {rgb(0xE8C99A)}},
              {scarf, {rgb(0xE53935)}},
              {bear_tail, {rgb(0x9A6233)}},
              {paw_pads, {rgb(0xE8C99A)}},
              {bear_legs, {rgb(0x9A6233), rgb(0xE8C99A), rgb(0x6E4220)}}},
     .prop = prop_honey_pot,
     .shadow = 0.48f},
    {.key = "nv_quillo_new_01",
     .frame = kQuilloFrame,
     .skin = kQuilloFur,
     .neck = kQuilloFace,
     .neck_r = 0.05f,
     .top = rgb(0xFF5A36),
     .pelvis = rgb(0x24346B),
     .arms = {rgb(0xFF5A36), rgb(0xFF5A36), rgb(0xFFFFFF), rgb(0xFFD23F), 1.15f},
     .legs = {rgb(0x24346B),
              kQuilloFur,
              rgb(0xFFFFFF),
              0.09f,
              {rgb(0xE8322B), rgb(0xFFFFFF), rgb(0xFFD23F), 0.28f, 0.14f, 0.11f}},
     .wear = {kQuilloHead, kQuilloBack, kQuilloTail, {zip_and_collar, {rgb(0xFFD23F)}}},
     .prop = prop_gift},
    {.key = "nv_captain_01",
     .frame = kCaptainFrame,
     .skin = rgb(0xEFC09A),
     .face = Face{.eye_size = 0.9f, .brow = rgb(0x6D4C2E), .cheeks = false},
     .neck = rgb(0xEFC09A),
     .neck_r = 0.065f,
     .top = rgb(0x2453C7),
     .pelvis = rgb(0x1B3A8C),
     .arms = {rgb(0x2453C7), rgb(0x2453C7), rgb(0xD62B35), rgb(0xD62B35), 1.1f},
     .legs = {rgb(0x1B3A8C),
              rgb(0x1B3A8C),
              rgb(0xD62B35),
              0.2f,
              {rgb(0xD62B35), rgb(0x8E1B24), rgb(0xF4F6FA), 0.29f, 0.14f, 0.11f}},
     .wear = {{winged_cowl, {rgb(0x2453C7), rgb(0xF4F6FA)}},
              {striped_chest, {rgb(0xD62B35), rgb(0xF4F6FA)}},
              {round_shield, {rgb(0xD62B35), rgb(0xF4F6FA), rgb(0x2453C7), rgb(0x6D4C2E)}},
              {belt, {rgb(0x6D4C2E), rgb(0xFFD23F)}}},
     .prop = prop_flag,
     .shadow = 0.42f,
     .pack_back = 0.1f},
    {.key = "nv_stickman_01",
     .frame = kStickFrame,
     .skin = rgb(0x1B1B1F),
     .neck = rgb(0x1B1B1F),
     .neck_r = 0.03f,
     .wear = {{stick_figure, {rgb(0x1B1B1F), rgb(0xFFFFFF), rgb(0xE53935)}}, {headband, {rgb(0xE53935)}}},
     .prop = prop_basketball,
     .shadow = 0.3f,
     .pack_at = kStickPack,
     .pack_scale = 0.85f},
    {.key = "nv_akane",
     .frame = kTallGirlFrame,
     .skin = rgb(0xF8D3B5),
     .face = Face{.eye = rgb(0x3B1F2E), .eye_size = 1.15f, .brow = rgb(0x1E1B2E)},
     .hair = {rgb(0x1E1B2E), 1.07f, 0.03f, 0.025f},
     .bangs = {5, 36.0f, 64.0f},
     .neck = rgb(0xF8D3B5),
     .neck_r = 0.048f,
     .top = rgb(0xD7263D),
     .arms = {rgb(0xD7263D), rgb(0xD7263D), rgb(0xF8D3B5), rgb(0xF6F6F8)},
     .legs =
         {rgb(0xF8D3B5), rgb(0xF8D3B5), rgb(0x1F1F27), 0.22f, {rgb(0x6B3A1F), rgb(0x3E2212), {}, 0.25f, 0.12f, 0.09f}},
     .wear = {{long_hair, {rgb(0x1E1B2E)}},
              {hair_ribbon, {rgb(0xE53935), rgb(0xB71C1C)}},
              {sailor_collar, {rgb(0xF6F6F8), rgb(0x24305E)}},
              {pleated_skirt, {rgb(0xA81C2E), rgb(0xF6F6F8)}}},
     .prop = prop_school_bag,
     .pack_back = 0.03f},
    {.key = "nv_congchua",
     .frame = kGirlFrame,
     .skin = rgb(0xFCD9C0),
     .face = Face{.eye = rgb(0x3A2A6A), .eye_size = 1.15f, .brow = rgb(0xC9962E)},
     .hair = {rgb(0xFFD66B), 1.08f, 0.03f, 0.03f},
     .bangs = {3, 40.0f, 50.0f},
     .neck = rgb(0xFCD9C0),
     .neck_r = 0.045f,
     .top = rgb(0xFF7EB9),
     .arms = {rgb(0xFFC1DD), rgb(0xFCD9C0), rgb(0xFFFFFF), rgb(0xFFFFFF), 1.0f, true},
     .legs = {rgb(0xFCD9C0),
              rgb(0xFCD9C0),
              rgb(0xFFFFFF),
              0.15f,
              {rgb(0xFF7EB9), rgb(0xD81B60), rgb(0xFFC629), 0.24f, 0.115f, 0.085f}},
     .wear = {{flowing_waves, {rgb(0xFFD66B)}},
              {crown, {rgb(0xFFC629), rgb(0xE91E63), rgb(0x4FC3F7)}},
              {bodice, {rgb(0xFFC1DD), rgb(0xFFC629)}},
              {ball_gown, {rgb(0xFF7EB9), rgb(0xFFFFFF), rgb(0xFFC1DD)}}},
     .prop = prop_flower_pot,
     .shadow = 0.4f},
    {.key = "nv_fall_guy_trice",
     .frame = kBeanFrame,
     .wear = {{party_bean, {rgb(0xFFA8CC), rgb(0xFFF1DC), rgb(0x9FF0D0), rgb(0x9CC9FF), rgb(0xFFE27A)}}},
     .prop = prop_beach_ball,
     .shadow = 0.42f,
     .pack_at = glm::vec3{0.0f, kBeanFrame.torso * 0.55f, -0.26f}},
    {.key = "nv_seek",
     .frame = kSeekFrame,
     .skin = rgb(0x15111E),
     .neck = rgb(0x2A2438),
     .neck_r = 0.06f,
     .top = rgb(0x2A2438),
     .legs =
         {rgb(0x15111E), rgb(0x15111E), {}, 0.12f, {rgb(0x2E2A3A), rgb(0x17141F), rgb(0x7B5CC4), 0.27f, 0.12f, 0.1f}},
     .wear = {{glowing_eyes, {rgb(0x7CF9FF)}},
              {deep_hood, {rgb(0x2A2438), rgb(0x7B5CC4)}},
              {mantle, {rgb(0x2A2438), rgb(0x7B5CC4)}},
              {robe, {rgb(0x2A2438), rgb(0x7B5CC4)}},
              {belt, {rgb(0x3B3350), rgb(0x7B5CC4)}},
              {glowing_clasp, {rgb(0x7CF9FF)}},
              {wide_sleeves, {rgb(0x2A2438), rgb(0x7B5CC4), rgb(0x5E6A80)}}},
     .prop = prop_lantern,
     .pack_back = 0.04f},
    {.key = "nv_quillo1",  // the explorer
     .frame = kQuilloFrame,
     .skin = kQuilloFur,
     .neck = kQuilloFace,
     .neck_r = 0.05f,
     .top = rgb(0xD8B46A),
     .pelvis = rgb(0x7A5230),
     .arms = {rgb(0xD8B46A), kQuilloFur, kQuilloFace, rgb(0xC62828), 1.15f},
     .legs = {rgb(0x7A5230),
              kQuilloFur,
              rgb(0xFFFFFF),
              0.09f,
              {rgb(0x6B4423), rgb(0x3E2A17), rgb(0xC62828), 0.28f, 0.14f, 0.11f}},
     .wear = {kQuilloHead,
              kQuilloBack,
              kQuilloTail,
              {goggles, {rgb(0x4E342E), rgb(0xB0BEC5), rgb(0xFFB300)}},
              {neckerchief, {rgb(0xC62828)}},
              {explorer_pack, {rgb(0x4E9A3A), rgb(0x3B7A2C)}}},
     .prop = prop_soccer_ball,
     .pack_back = 0.12f},
    {.key = "nv_quillo2",  // the superhero
     .frame = kQuilloFrame,
     .skin = kQuilloFur,
     .neck = kQuilloFace,
     .neck_r = 0.05f,
     .top = rgb(0x7B3FE4),
     .pelvis = rgb(0x7B3FE4),
     .arms = {rgb(0x7B3FE4), rgb(0x7B3FE4), rgb(0xFFFFFF), rgb(0xFFC928), 1.15f},
     .legs = {rgb(0x7B3FE4),
              kQuilloFur,
              rgb(0xFFFFFF),
              0.09f,
              {rgb(0xFFC928), rgb(0xE0A800), rgb(0xFFC928), 0.28f, 0.14f, 0.11f}},
     .wear = {kQuilloHead,
              kQuilloBack,
              kQuilloTail,
              {eye_mask, {rgb(0x1F1A33)}},
              {chest_bolt, {rgb(0xFFC928)}},
              {hero_cape, {rgb(0xFFC928), rgb(0xE0A800)}},
              {belt, {rgb(0xFFC928), rgb(0xFF5A36)}}},
     .prop = prop_trophy},
    {.key = "nv_stick1",
     .frame = kStickFrame,
     .skin = rgb(0xF5F5F5),
     .neck = rgb(0x2E86FF),
     .neck_r = 0.03f,
     .wear = {{stick_figure, {rgb(0x2E86FF), rgb(0x1B1B1F), rgb(0xFAFAFA)}},
              {backwards_cap, {rgb(0xFFC107), rgb(0xF57F17)}}},
     .prop = prop_traffic_cone,
     .shadow = 0.3f,
     .pack_at = kStickPack,
     .pack_scale = 0.85f},
    {.key = "nv_stick2",
     .frame = kStickFrame,
     .skin = rgb(0x27C26C),
     .neck = rgb(0x27C26C),
     .neck_r = 0.03f,
     .wear = {{stick_figure, {rgb(0x27C26C), rgb(0x12311F), rgb(0x1B1B1F)}},
              {top_hat, {rgb(0x1B1B1F), rgb(0xE53935)}},
              {bow_tie, {rgb(0xE53935), rgb(0xB71C1C)}},
              {round_gloves, {rgb(0xFAFAFA)}}},
     .prop = prop_boom_box,
     .shadow = 0.3f,
     .pack_at = kStickPack,
     .pack_scale = 0.85f},
    {.key = "nv_stick3",
     .frame = kStickFrame,
     .skin = rgb(0xFF7A1F),
     .neck = rgb(0xFF7A1F),
     .neck_r = 0.03f,
     .wear = {{stick_figure, {rgb(0xFF7A1F), rgb(0x3A1A05), rgb(0x8E44D8)}},
              {beanie, {rgb(0x8E44D8), rgb(0x6A2FB0), rgb(0xFF6FB5)}},
              {sunglasses, {rgb(0x111111)}}},
     .prop = prop_cactus,
     .shadow = 0.3f,
     .pack_at = kStickPack,
     .pack_scale = 0.85f},
    {.key = "nv_amongus",
     .frame = kCrewmateFrame,
     .wear = {{crewmate, {rgb(0xD7263D), rgb(0x9ED6E8), rgb(0x9A1428)}}},
     .prop = prop_crewmate_pet,
     .shadow = 0.46f,
     .pack_at = glm::vec3{0.0f, 0.4f, -0.46f}},
};

// The one builder: the body parts the row names, then its accessories in order.
Model dress_up(const Character& c) {
  // The constructor works out the head centre and the default pack position from the frame.
  // Everything below reads or adjusts those, so this has to come first.
  Model m(c.frame);
  if (c.skin.w > 0.0f) add_head_ball(m, c.skin);
  if (c.face) add_face(m, c.skin, *c.face);
  if (c.hair.colour.w > 0.0f) add_hair_cap(m, c.hair.colour, c.hair.grow, c.hair.back, c.hair.up);
  if (c.bangs.count > 0) add_bangs(m, c.hair.colour, c.bangs.count, c.bangs.pitch, c.bangs.spread);
  if (c.neck.w > 0.0f) add_neck(m, c.neck, c.neck_r);
  if (c.top.w > 0.0f) add_torso(m, c.top);
  if (c.pelvis.w > 0.0f) add_pelvis(m, c.pelvis);
  if (c.arms.upper.w > 0.0f) add_arms(m, c.arms);
  if (c.legs.thigh.w > 0.0f) add_legs(m, c.legs);
  // Last of the worn parts, in row order, so a bone's list has the body first and then the
  // accessories.
  for (const Wear& w : c.wear) w.put_on(m, w);
  if (c.prop) m.prop = c.prop();
  m.shadow = c.shadow;
  // A given position replaces the default, and pack_back is then taken off whichever one is in
  // place, so the order matters. The explorer keeps the default z of -0.12 * 0.9 = -0.108 and is
  // moved to -0.228, behind his own backpack's middle.
  if (c.pack_at) m.pack_at = *c.pack_at;
  m.pack_at.z -= c.pack_back;
  m.pack_scale = c.pack_scale;
  return m;
}

// Tells whether two bones can share one mesh. Parts are compared pairwise in order and floats
// exactly, so the same pieces in another order, or any mirrored offset or angle, count as
// different. The glow strength is not compared. Two empty looks are equal.
bool same_parts(const Look& a, const Look& b) {
  const auto eq = [](const std::vector<Part>& x, const std::vector<Part>& y) {
    // Checked first so that the loop can index both lists with one counter.
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
      if (x[i].mesh != y[i].mesh || x[i].position != y[i].position || x[i].euler != y[i].euler ||
          x[i].scale != y[i].scale || x[i].color != y[i].color) {
        return false;
      }
    }
    return true;
  };
  return eq(a.solid, b.solid) && eq(a.glow, b.glow);
}

// Makes the joints first, then hangs each bone's mesh on its joint, then adds gear, boards and
// prop. Every position is relative to the parent joint, so turning one joint carries everything
// below it.
GameObject* assemble(std::string_view key, Model& m, GameObject* parent) {
  const Frame& f = m.f;
  const std::string name(key);
  GameObject* root = GameObject::create(name, parent);
  GameObject* bones[kBones];
  // Raised by the sum of the leg lengths so that the soles come out at y 0 under the root. For the
  // hero: 0.83 - 0.05 - 0.36 - 0.34 - 0.08 = 0.
  bones[kHips] = node(root, "hips", {0.0f, f.hip_height(), 0.0f});
  // At the same point as the hips, but a joint of its own, so the upper body can turn without the
  // legs.
  bones[kTorso] = node(bones[kHips], "torso");
  bones[kNeck] = node(bones[kTorso], "neck", {0.0f, f.torso, 0.0f});
  bones[kHead] = node(bones[kNeck], "head", {0.0f, f.neck, 0.0f});
  for (int s : kSides) {
    // Side -1 is the one named left and lies at negative x. The same test picks the node name and
    // the array slot, which must agree, or a limb would get the other side's mesh.
    const bool left = s < 0;
    const float fs = static_cast<float>(s);
    GameObject* arm =
        node(bones[kTorso], left ? "arm_l" : "arm_r", {fs * f.shoulder_half, f.torso - f.shoulder_drop, 0.0f});
    GameObject* forearm = node(arm, left ? "forearm_l" : "forearm_r", {0.0f, -f.upper_arm, 0.0f});
    GameObject* hand = node(forearm, left ? "hand_l" : "hand_r", {0.0f, -f.forearm, 0.0f});
    GameObject* leg = node(bones[kHips], left ? "leg_l" : "leg_r", {fs * f.hip_half, -f.hip_drop, 0.0f});
    GameObject* shin = node(leg, left ? "shin_l" : "shin_r", {0.0f, -f.thigh, 0.0f});
    GameObject* foot = node(shin, left ? "foot_l" : "foot_r", {0.0f, -f.shin, 0.0f});
    // An empty node at sole height, 0.03 in front of the ankle, that marks where the foot meets
    // the ground.
    node(foot, left ? "anchor_foot_l" : "anchor_foot_r", {0.0f, -f.ankle, 0.03f});
    bones[left ? kArmL : kArmR] = arm;
    bones[left ? kForearmL : kForearmR] = forearm;
    bones[left ? kHandL : kHandR] = hand;
    bones[left ? kLegL : kLegR] = leg;
    bones[left ? kShinL : kShinR] = shin;
    bones[left ? kFootL : kFootR] = foot;
  }
  for (int b = 0; b < kBones; ++b) {
    // The key is made of character and bone, so different characters don't share these meshes.
    std::string cache = name + "/" + kBoneNames[b];
    // The right side shares the left side's mesh when they match, so the pair draws as one.
    const int mirror = b >= kArmR && b <= kHandR ? b - (kArmR - kArmL) : b >= kLegR ? b - (kLegR - kLegL) : -1;
    // Right arm bones are 7 to 9 and map down by 3 to 4 to 6; right leg bones are 13 to 15 and map
    // to 10 to 12; the rest get -1. The left side has the lower index, so it is dressed before the
    // right side reuses its key. If the parts differ, the right side keeps its own key and its own
    // mesh.
    if (mirror >= 0 && same_parts(m.bone[b], m.bone[mirror])) cache = name + "/" + kBoneNames[mirror];
    GameObject* part = dress(bones[b], std::string(kBoneNames[b]) + "_mesh", cache, m.bone[b]);
    // The whole character has one ground shadow, set on the hips mesh with the row's radius. dress
    // can give back null, so a character with nothing on its hips would get no shadow from here.
    if (b == kHips && part) {
      auto* r = part->get<engine::MeshRenderer>();
      r->cast_shadow = true;
      r->shadow_radius = m.shadow;
    }
  }

  GameObject* gun = node(bones[kHandR], "gun", {0.0f, -0.06f, 0.0f});
  // Gear keys carry no character name, so the same key serves every character. That holds as long
  // as the gear looks the same for all; anything that varies by character must stay on the node,
  // as the pack's scale does.
  dress(gun, "blaster", "gear/blaster", toy_blaster());
  // Gear is built up front and left inactive, to be switched on when needed. The node names are
  // how other code can find it.
  gun->set_active(false);
  GameObject* magnet = node(bones[kHandL], "magnet_visual", {0.0f, -0.07f, 0.0f});
  dress(magnet, "horseshoe", "gear/magnet", horseshoe_magnet());
  magnet->set_active(false);
  GameObject* pack = node(bones[kTorso], "longflight_visual", m.pack_at);
  // The scale is on the node and not in the mesh, so builds of different size can use the one
  // flight pack.
  pack->transform.set_local_scale(glm::vec3(m.pack_scale));
  dress(pack, "rocket", "gear/longflight", flight_pack());
  pack->set_active(false);

  GameObject* holder = node(root, "board_holder");
  // All the boards are created at once and hidden. They hang from the root and not from a foot, so
  // the pose of the legs doesn't move them.
  for (const char* board : {"vanchinh", "vantron", "vancamap"}) build_board(board, holder)->set_active(false);

  // Wider characters push the prop further out: the bear's shadow of 0.48 gives x = 0.72 + 0.12 =
  // 0.84, a stick figure's 0.3 gives 0.66, and the default stays at 0.72.
  GameObject* props = node(root, "props", {0.72f + (m.shadow - 0.36f), 0.0f, 0.1f}, {0.0f, -20.0f, 0.0f});
  // The props node exists either way; an empty prop just leaves it without a mesh.
  if (!m.prop.solid.empty() || !m.prop.glow.empty()) dress(props, "prop", name + "/prop", m.prop);
  return root;
}

}  // namespace

GameObject* build_character(std::string_view key, GameObject* parent) {
  // Starts on the first row, so a key that matches nothing still gives a complete character
  // instead of null.
  const Character* c = &kCast[0];
  for (const Character& e : kCast) {
    if (e.key == key) c = &e;
  }
  Model m = dress_up(*c);
  // With an unknown key the first row's look is built but the root object and its mesh keys take
  // the name that was asked for. For any other row the two names are the same text.
  return assemble(c == &kCast[0] ? key : c->key, m, parent);
}

}  // namespace game::level
