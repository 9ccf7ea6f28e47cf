#include "game/level/characters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/boards.h"

namespace game::level {

namespace {

using engine::GameObject;
using namespace kit;

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

enum Bone {
  kHips,
  kTorso,
  kNeck,
  kHead,
  kArmL,
  kForearmL,
  kHandL,
  kArmR,
  kForearmR,
  kHandR,
  kLegL,
  kShinL,
  kFootL,
  kLegR,
  kShinR,
  kFootR,
  kBones
};
constexpr const char* kBoneNames[kBones] = {"hips",   "torso", "neck",      "head",   "arm_l", "forearm_l",
                                            "hand_l", "arm_r", "forearm_r", "hand_r", "leg_l", "shin_l",
                                            "foot_l", "leg_r", "shin_r",    "foot_r"};

// Where the joints are. Lengths run from joint to joint; the hips pivot sits `hip_height()` up.
struct Frame {
  float thigh = 0.36f, shin = 0.34f;
  float ankle = 0.08f;      // ankle joint over the sole
  float hip_half = 0.105f;  // the hip joints' distance from the middle
  float hip_drop = 0.05f;   // the hip joints below the hips pivot
  float torso = 0.46f;      // hips pivot to the base of the neck
  float neck = 0.05f;
  float shoulder_half = 0.215f, shoulder_drop = 0.065f;
  float upper_arm = 0.27f, forearm = 0.25f;
  float head_r = 0.24f;
  float leg_r = 0.075f, arm_r = 0.058f;
  float chest_half = 0.19f, chest_depth = 0.13f;  // half width and half depth of the chest
  float hip_height() const { return hip_drop + thigh + shin + ankle; }
};

struct Model {
  Frame f;
  Look bone[kBones];
  Look prop;
  // The head's sphere in the head frame.
  glm::vec3 head_c{0.0f};
  float head_r = 0.24f;
  float shadow = 0.36f;
  // Where the long-flight pack sits on the torso, and how big it is on this build.
  glm::vec3 pack_at{0.0f};
  float pack_scale = 1.0f;

  explicit Model(const Frame& frame) : f(frame), head_r(frame.head_r) {
    head_c = {0.0f, frame.head_r * 0.92f, 0.01f};
    pack_at = {0.0f, frame.torso * 0.62f, -frame.chest_depth * 0.9f};
  }
  Look& hips() { return bone[kHips]; }
  Look& torso() { return bone[kTorso]; }
  Look& neck() { return bone[kNeck]; }
  Look& head() { return bone[kHead]; }
  Look& arm(int side) { return bone[side < 0 ? kArmL : kArmR]; }
  Look& forearm(int side) { return bone[side < 0 ? kForearmL : kForearmR]; }
  Look& hand(int side) { return bone[side < 0 ? kHandL : kHandR]; }
  Look& leg(int side) { return bone[side < 0 ? kLegL : kLegR]; }
  Look& shin(int side) { return bone[side < 0 ? kShinL : kShinR]; }
  Look& foot(int side) { return bone[side < 0 ? kFootL : kFootR]; }

  // A point on the head's sphere, `yaw` degrees round from the front and `pitch` up.
  static glm::vec3 dir(float yaw, float pitch) {
    return {std::sin(yaw * kDeg) * std::cos(pitch * kDeg), std::sin(pitch * kDeg),
            std::cos(yaw * kDeg) * std::cos(pitch * kDeg)};
  }
  glm::vec3 on_head(float yaw, float pitch, float out = 0.0f) const {
    return head_c + dir(yaw, pitch) * (head_r + out);
  }
  // Something flat lying on the head's surface, thin along the surface normal.
  Part on_head_part(float yaw, float pitch, glm::vec3 radii, glm::vec4 c, float out = 0.0f, float roll = 0.0f) const {
    glm::vec3 e = facing(dir(yaw, pitch));
    e.z = roll;
    return ball(on_head(yaw, pitch, out), radii, c, e);
  }
};

constexpr int kSides[] = {-1, 1};

// Where a shin's capsule ends so that its round end stays above the sole, however thick.
glm::vec3 shin_end(const Frame& f, float radius) {
  return {0.0f, -f.shin + std::max(0.0f, radius - f.ankle + 0.015f), 0.0f};
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

// ---- faces and bodies shared by the people of the cast --------------------------------------

struct Face {
  glm::vec4 eye = rgb(0x2A1C16);
  float eye_size = 1.0f;
  float eye_yaw = 21.0f, eye_pitch = 1.0f;
  bool highlight = true;
  bool brows = true;
  glm::vec4 brow = rgb(0x3B2619);
  float smile = 1.0f;  // 0: no mouth
  glm::vec4 mouth = rgb(0x8E2E2E);
  bool cheeks = true;
  bool nose = true;
  bool ears = true;
};

void add_face(Model& m, glm::vec4 skin, const Face& fc) {
  Look& h = m.head();
  const float k = m.head_r / 0.24f;
  for (int s : kSides) {
    const float yaw = fc.eye_yaw * static_cast<float>(s);
    h.solid.push_back(
        m.on_head_part(yaw, fc.eye_pitch, glm::vec3(0.040f, 0.056f, 0.022f) * k * fc.eye_size, fc.eye, -0.006f));
    if (fc.highlight) {
      h.solid.push_back(
          m.on_head_part(yaw + 3.2f * static_cast<float>(s) * fc.eye_size, fc.eye_pitch + 3.5f * fc.eye_size,
                         glm::vec3(0.012f, 0.014f, 0.008f) * k * fc.eye_size, rgb(0xFFFFFF), 0.012f * k * fc.eye_size));
    }
    if (fc.brows) {
      h.solid.push_back(m.on_head_part(yaw, fc.eye_pitch + 19.0f * fc.eye_size, glm::vec3(0.038f, 0.010f, 0.010f) * k,
                                       fc.brow, 0.0f, 5.0f * static_cast<float>(s)));
    }
    if (fc.cheeks) {
      h.solid.push_back(m.on_head_part(yaw * 1.75f, fc.eye_pitch - 15.0f, glm::vec3(0.034f, 0.020f, 0.008f) * k,
                                       mix(skin, rgb(0xFF6F7D), 0.55f), -0.001f));
    }
    if (fc.ears)
      h.solid.push_back(ball(m.head_c + glm::vec3(0.97f * m.head_r * static_cast<float>(s), -0.015f, -0.01f),
                             glm::vec3(0.03f, 0.05f, 0.04f) * k, skin));
  }
  if (fc.nose)
    h.solid.push_back(ball(m.on_head(0.0f, fc.eye_pitch - 10.0f, 0.004f), 0.02f * k, mix(skin, rgb(0xC46A4E), 0.25f)));
  if (fc.smile > 0.0f) {
    // A U of tube, stood up in the plane of the face and tipped down with it.
    const float r = 0.045f * k * fc.smile;
    const float pitch = fc.eye_pitch - 23.0f;
    const glm::vec3 lip = m.on_head(0.0f, pitch, 0.004f);
    h.solid.push_back(shape(arc(r, 0.0085f * k, 120.0f),
                            lip + glm::vec3(0.0f, r * std::cos(pitch * kDeg), r * std::sin(pitch * kDeg)), fc.mouth,
                            {90.0f - pitch, 0.0f, 0.0f}));
  }
}

void add_head_ball(Model& m, glm::vec4 skin) { m.head().solid.push_back(ball(m.head_c, m.head_r, skin)); }

void add_neck(Model& m, glm::vec4 c, float r = 0.055f) {
  m.neck().solid.push_back(rod({0.0f, m.f.neck * 0.5f, 0.0f}, r, m.f.neck + 0.09f, c));
}

// The chest and belly: a turned outline pressed flat front to back.
void add_torso(Model& m, glm::vec4 c, float widen = 1.0f) {
  const auto shape_mesh = lathe("torso", {{0.0f, -0.02f},
                                          {0.80f, -0.02f},
                                          {0.86f, 0.06f},
                                          {0.87f, 0.30f},
                                          {0.93f, 0.55f},
                                          {1.0f, 0.78f},
                                          {0.96f, 0.90f},
                                          {0.74f, 0.99f},
                                          {0.30f, 1.04f},
                                          {0.0f, 1.05f}});
  m.torso().solid.push_back(shape(shape_mesh, {}, c, {}, {m.f.chest_half * widen, m.f.torso, m.f.chest_depth * widen}));
}

void add_pelvis(Model& m, glm::vec4 c) {
  const auto shape_mesh = lathe(
      "pelvis",
      {{0.0f, -1.0f}, {0.55f, -0.96f}, {0.88f, -0.72f}, {1.0f, -0.3f}, {1.0f, 0.45f}, {1.0f, 0.45f}, {0.0f, 0.45f}});
  const float half = m.f.hip_half + m.f.leg_r * 0.95f;
  m.hips().solid.push_back(shape(shape_mesh, {0.0f, -0.02f, 0.0f}, c, {}, {half, 0.12f, m.f.chest_depth * 0.92f}));
}

void add_belt(Model& m, glm::vec4 c, glm::vec4 buckle) {
  const float half = m.f.hip_half + m.f.leg_r * 0.95f;
  m.hips().solid.push_back(rod({0.0f, 0.02f, 0.0f}, 1.0f, 0.045f, c));
  m.hips().solid.back().scale = {half * 1.04f, 0.045f, m.f.chest_depth * 0.96f};
  m.hips().solid.push_back(block({0.0f, 0.02f, m.f.chest_depth * 0.96f}, {0.07f, 0.05f, 0.02f}, buckle, 0.008f));
}

struct Sleeves {
  glm::vec4 upper, lower, hand;
  glm::vec4 cuff{0.0f};  // alpha 0: no cuff
  float hand_size = 1.0f;
  bool puff = false;  // a round shoulder piece
};

void add_arms(Model& m, const Sleeves& s) {
  const Frame& f = m.f;
  for (int side : kSides) {
    Look& a = m.arm(side);
    a.solid.push_back(ball({0.0f, -0.01f, 0.0f}, f.arm_r * (s.puff ? 1.9f : 1.2f), s.upper));
    a.solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r, s.upper));
    Look& fa = m.forearm(side);
    fa.solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.forearm + 0.02f, 0.0f}, f.arm_r * 0.9f, s.lower));
    if (s.cuff.w > 0.0f) fa.solid.push_back(rod({0.0f, -f.forearm + 0.035f, 0.0f}, f.arm_r * 1.08f, 0.045f, s.cuff));
    Look& h = m.hand(side);
    const float k = s.hand_size * f.arm_r / 0.058f;
    h.solid.push_back(ball({0.0f, -0.052f * k, 0.0f}, glm::vec3(0.046f, 0.058f, 0.05f) * k, s.hand));
    h.solid.push_back(ball({0.0f, -0.032f * k, 0.038f * k}, 0.022f * k, s.hand));
  }
}

struct Shoe {
  glm::vec4 body, sole, accent;
  float length = 0.27f, width = 0.13f, height = 0.10f;
};

void add_shoe(Look& l, float ankle, const Shoe& s) {
  const float y0 = -ankle;
  l.solid.push_back(
      block({0.0f, y0 + s.height * 0.42f, 0.03f}, {s.width, s.height * 0.66f, s.length * 0.84f}, s.body, 0.035f));
  l.solid.push_back(ball({0.0f, y0 + 0.045f, 0.03f + s.length * 0.30f}, {s.width * 0.5f, 0.046f, 0.075f}, s.body));
  l.solid.push_back(block({0.0f, y0 + s.height * 0.72f, -0.035f}, {s.width * 0.92f, s.height * 0.55f, s.length * 0.42f},
                          s.body, 0.035f));
  l.solid.push_back(block({0.0f, y0 + 0.014f, 0.03f}, {s.width * 1.05f, 0.028f, s.length * 1.02f}, s.sole, 0.012f));
  if (s.accent.w > 0.0f) {
    l.solid.push_back(block({0.0f, y0 + 0.05f, 0.0f}, {s.width * 1.03f, 0.02f, s.length * 0.55f}, s.accent, 0.006f));
    l.solid.push_back(block({0.0f, y0 + s.height * 0.9f, 0.075f}, {s.width * 0.5f, 0.015f, 0.05f}, s.accent, 0.005f,
                            {-20.0f, 0.0f, 0.0f}));
  }
}

struct Legs {
  glm::vec4 thigh, shin;
  glm::vec4 sock{0.0f};  // alpha 0: none
  float sock_height = 0.12f;
  Shoe shoe;
};

void add_legs(Model& m, const Legs& g) {
  const Frame& f = m.f;
  for (int side : kSides) {
    m.leg(side).solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.thigh, 0.0f}, f.leg_r, g.thigh));
    m.shin(side).solid.push_back(limb({0.0f, 0.0f, 0.0f}, shin_end(f, f.leg_r * 0.86f), f.leg_r * 0.86f, g.shin));
    if (g.sock.w > 0.0f) {
      m.shin(side).solid.push_back(
          rod({0.0f, -f.shin + g.sock_height * 0.5f - 0.02f, 0.0f}, f.leg_r * 0.9f, g.sock_height, g.sock));
    }
    add_shoe(m.foot(side), f.ankle, g.shoe);
  }
}

// Hair that covers the crown and the back and leaves the face: a sphere a little behind and above.
void add_hair_cap(Model& m, glm::vec4 c, float grow = 1.06f, float back = 0.035f, float up = 0.03f) {
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, up, -back), m.head_r * grow, c));
}

void add_bangs(Model& m, glm::vec4 c, int count, float pitch, float spread) {
  for (int i = 0; i < count; ++i) {
    const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f;
    m.head().solid.push_back(m.on_head_part(t * spread, pitch - std::abs(t) * 8.0f,
                                            glm::vec3(0.065f, 0.05f, 0.03f) * (m.head_r / 0.24f), c, 0.0f, t * 30.0f));
  }
}

// ---- the gear every character carries -------------------------------------------------------

Look toy_blaster() {
  Look l;
  constexpr glm::vec4 orange = rgb(0xFF7A1A), white = rgb(0xF4F6FA), blue = rgb(0x2F7BFF), dark = rgb(0x30343C);
  l.solid.push_back(block({0.0f, -0.005f, -0.01f}, {0.038f, 0.11f, 0.05f}, dark, 0.012f, {-12.0f, 0.0f, 0.0f}));
  l.solid.push_back(block({0.0f, 0.045f, 0.06f}, {0.06f, 0.07f, 0.22f}, orange, 0.022f));
  l.solid.push_back(block({0.0f, 0.085f, 0.03f}, {0.04f, 0.03f, 0.12f}, white, 0.01f));
  l.solid.push_back(rod({0.0f, 0.045f, 0.2f}, 0.022f, 0.09f, blue, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(rod({0.0f, 0.045f, 0.14f}, 0.036f, 0.02f, white, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(rod({0.0f, 0.045f, 0.1f}, 0.036f, 0.02f, white, {90.0f, 0.0f, 0.0f}));
  l.solid.push_back(shape(arc(0.028f, 0.006f, 180.0f), {0.0f, 0.01f, 0.03f}, dark, {90.0f, 90.0f, 0.0f}));
  l.glow.push_back(rod({0.0f, 0.045f, 0.247f}, 0.016f, 0.008f, rgb(0x6BFF7A), {90.0f, 0.0f, 0.0f}));
  return l;
}

Look horseshoe_magnet() {
  Look l;
  constexpr glm::vec4 red = rgb(0xE8302A), silver = rgb(0xDDE4EC);
  const float r = 0.085f, tube = 0.038f, reach = 0.1f;
  // The bend faces the wrist and the poles point ahead of the fist.
  l.solid.push_back(shape(arc(r, tube, 180.0f), {0.0f, 0.0f, r}, red, {0.0f, 180.0f, 0.0f}));
  for (int s : kSides) {
    const float x = r * static_cast<float>(s);
    l.solid.push_back(limb({x, 0.0f, r}, {x, 0.0f, r + reach}, tube, red));
    l.solid.push_back(rod({x, 0.0f, r + reach + 0.03f}, tube * 1.12f, 0.07f, silver, {90.0f, 0.0f, 0.0f}));
  }
  return l;
}

Look flight_pack() {
  Look l;
  constexpr glm::vec4 white = rgb(0xF3F5F8), red = rgb(0xE8392E), steel = rgb(0x9EB3C8), dark = rgb(0x2F3542),
                      blue = rgb(0x3C7DFF);
  l.solid.push_back(block({0.0f, 0.0f, -0.03f}, {0.32f, 0.36f, 0.06f}, dark, 0.025f));
  const auto body = lathe("rocket_body", {{0.0f, -0.30f},
                                          {0.10f, -0.30f},
                                          {0.12f, -0.25f},
                                          {0.125f, 0.18f},
                                          {0.11f, 0.28f},
                                          {0.07f, 0.38f},
                                          {0.0f, 0.44f}});
  l.solid.push_back(shape(body, {0.0f, 0.04f, -0.18f}, white));
  l.solid.push_back(cone({0.0f, 0.35f, -0.18f}, 0.085f, 0.13f, red));
  l.solid.push_back(rod({0.0f, 0.12f, -0.18f}, 0.128f, 0.05f, red));
  l.solid.push_back(ball({0.0f, 0.05f, -0.30f}, {0.045f, 0.045f, 0.01f}, blue));
  l.solid.push_back(cone({0.0f, -0.42f, -0.18f}, 0.09f, 0.17f, dark));
  for (int k = 0; k < 3; ++k) {
    const float a = (static_cast<float>(k) * 120.0f + 180.0f) * kDeg;
    l.solid.push_back(block({std::sin(a) * 0.13f, -0.2f, -0.18f + std::cos(a) * 0.13f}, {0.02f, 0.16f, 0.1f}, red,
                            0.008f, {0.0f, static_cast<float>(k) * 120.0f, 0.0f}));
  }
  // Swept wings, a booster at each root.
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    l.solid.push_back(
        block({fs * 0.38f, 0.06f, -0.1f}, {0.56f, 0.035f, 0.2f}, steel, 0.015f, {fs * 12.0f, -fs * 18.0f, 0.0f}));
    l.solid.push_back(ball({fs * 0.64f, 0.12f, -0.19f}, {0.05f, 0.02f, 0.1f}, red, {0.0f, -fs * 18.0f, fs * 12.0f}));
    l.solid.push_back({capsule(0.055f, 0.3f), {fs * 0.17f, -0.02f, -0.1f}, {}, glm::vec3(1.0f), white});
    l.solid.push_back(cone({fs * 0.17f, -0.2f, -0.1f}, 0.05f, 0.06f, dark));
    l.glow.push_back(block({fs * 0.38f, 0.082f, -0.1f}, {0.44f, 0.012f, 0.03f}, rgb(0x5CD6FF), 0.0f,
                           {fs * 12.0f, -fs * 18.0f, 0.0f}));
    l.glow.push_back(cone({fs * 0.17f, -0.205f, -0.1f}, 0.042f, 0.22f, rgb(0xFF8A1F), {180.0f, 0.0f, 0.0f}));
    l.glow.push_back(cone({fs * 0.17f, -0.2f, -0.1f}, 0.05f, 0.08f, rgb(0xFFE45C), {180.0f, 0.0f, 0.0f}));
  }
  // A white-hot collar at the nozzle, then the long orange tongue.
  l.glow.push_back(cone({0.0f, -0.43f, -0.18f}, 0.08f, 0.5f, rgb(0xFF7A1A), {180.0f, 0.0f, 0.0f}));
  l.glow.push_back(cone({0.0f, -0.425f, -0.18f}, 0.095f, 0.2f, rgb(0xFFE45C), {180.0f, 0.0f, 0.0f}));
  l.glow_strength = 1.0f;
  return l;
}

// ---- the home screen props ------------------------------------------------------------------

Look prop_skateboard() {
  Look deck;
  deck.solid.push_back(block({0.0f, 0.0f, 0.0f}, {0.22f, 0.025f, 0.62f}, rgb(0x2ECC71), 0.012f));
  deck.solid.push_back(
      block({0.0f, 0.026f, 0.34f}, {0.22f, 0.025f, 0.12f}, rgb(0x2ECC71), 0.012f, {-18.0f, 0.0f, 0.0f}));
  deck.solid.push_back(
      block({0.0f, 0.026f, -0.34f}, {0.22f, 0.025f, 0.12f}, rgb(0x2ECC71), 0.012f, {18.0f, 0.0f, 0.0f}));
  deck.solid.push_back(block({0.0f, -0.013f, 0.0f}, {0.18f, 0.004f, 0.4f}, rgb(0xFFD23F)));
  deck.solid.push_back(block({0.0f, -0.014f, 0.0f}, {0.06f, 0.004f, 0.2f}, rgb(0xE53935)));
  for (float z : {0.24f, -0.24f}) {
    deck.solid.push_back(block({0.0f, -0.03f, z}, {0.14f, 0.03f, 0.05f}, rgb(0xB0BEC5)));
    for (float x : {0.09f, -0.09f})
      deck.solid.push_back(rod({x, -0.055f, z}, 0.03f, 0.035f, rgb(0xFFF3C4), {0.0f, 0.0f, 90.0f}));
  }
  Look l;
  // Stood on its tail, leaning back on nothing in particular.
  l.add(deck, {0.0f, 0.38f, -0.08f}, {-72.0f, 0.0f, 0.0f});
  return l;
}

Look prop_balloon(glm::vec4 c) {
  Look l;
  l.solid.push_back(ball({0.0f, 1.62f, 0.0f}, {0.2f, 0.24f, 0.2f}, c));
  l.solid.push_back(
      ball({-0.07f, 1.7f, 0.13f}, {0.04f, 0.06f, 0.03f}, mix(c, rgb(0xFFFFFF), 0.7f), {0.0f, -25.0f, 0.0f}));
  l.solid.push_back(cone({0.0f, 1.355f, 0.0f}, 0.03f, 0.04f, c, {}));
  l.solid.push_back(rod({0.0f, 0.68f, 0.0f}, 0.005f, 1.34f, rgb(0xFAFAFA)));
  l.solid.push_back(block({0.0f, 0.025f, 0.0f}, {0.08f, 0.05f, 0.08f}, rgb(0x7E57C2), 0.012f));
  return l;
}

Look prop_honey_pot() {
  Look l;
  const auto pot = lathe("honey_pot", {{0.0f, 0.0f},
                                       {0.12f, 0.0f},
                                       {0.17f, 0.06f},
                                       {0.19f, 0.16f},
                                       {0.16f, 0.26f},
                                       {0.12f, 0.3f},
                                       {0.13f, 0.33f},
                                       {0.13f, 0.33f},
                                       {0.0f, 0.33f}});
  l.solid.push_back(shape(pot, {}, rgb(0xD98A2B)));
  l.solid.push_back(rod({0.0f, 0.16f, 0.0f}, 0.192f, 0.07f, rgb(0xF4E3B5)));
  l.solid.push_back(ball({0.0f, 0.33f, 0.0f}, {0.12f, 0.04f, 0.12f}, rgb(0xFFC21A)));
  l.solid.push_back(ball({0.07f, 0.29f, 0.1f}, {0.03f, 0.07f, 0.03f}, rgb(0xFFC21A)));
  l.solid.push_back(ball({-0.1f, 0.3f, 0.06f}, {0.025f, 0.05f, 0.025f}, rgb(0xFFC21A)));
  l.solid.push_back(limb({0.02f, 0.3f, 0.0f}, {0.09f, 0.48f, -0.04f}, 0.012f, rgb(0xA1887F)));
  l.solid.push_back(ball({0.09f, 0.49f, -0.04f}, {0.035f, 0.03f, 0.035f}, rgb(0xA1887F)));
  return l;
}

Look prop_gift() {
  Look l;
  constexpr glm::vec4 box = rgb(0x29C5C5), ribbon = rgb(0xFF4F9A);
  l.solid.push_back(block({0.0f, 0.17f, 0.0f}, glm::vec3(0.34f), box, 0.02f));
  l.solid.push_back(block({0.0f, 0.35f, 0.0f}, {0.37f, 0.06f, 0.37f}, mix(box, rgb(0x0E6F8F), 0.3f), 0.015f));
  l.solid.push_back(block({0.0f, 0.19f, 0.0f}, {0.355f, 0.38f, 0.07f}, ribbon));
  l.solid.push_back(block({0.0f, 0.19f, 0.0f}, {0.07f, 0.38f, 0.355f}, ribbon));
  for (int s : kSides)
    l.solid.push_back({ring(0.06f, 0.022f),
                       {static_cast<float>(s) * 0.06f, 0.42f, 0.0f},
                       {0.0f, 0.0f, 90.0f - 25.0f * static_cast<float>(s)},
                       glm::vec3(1.0f),
                       ribbon});
  l.solid.push_back(ball({0.0f, 0.4f, 0.0f}, 0.03f, ribbon));
  return l;
}

Look prop_flag() {
  Look l;
  l.solid.push_back(rod({0.0f, 0.6f, 0.0f}, 0.015f, 1.2f, rgb(0xB0BEC5)));
  l.solid.push_back(ball({0.0f, 1.22f, 0.0f}, 0.035f, rgb(0xFFD23F)));
  l.solid.push_back(rod({0.0f, 0.02f, 0.0f}, 0.09f, 0.04f, rgb(0x546E7A)));
  for (int k = 0; k < 5; ++k) {
    l.solid.push_back(block({0.24f, 1.12f - static_cast<float>(k) * 0.06f, 0.0f}, {0.44f, 0.06f, 0.012f},
                            k % 2 ? rgb(0xF4F6FA) : rgb(0xD62B35)));
  }
  l.solid.push_back(block({0.1f, 1.06f, 0.0f}, {0.18f, 0.18f, 0.016f}, rgb(0x2453C7)));
  l.solid.push_back(
      shape(unit_star(), {0.1f, 1.06f, 0.01f}, rgb(0xFFFFFF), {90.0f, 0.0f, 0.0f}, {0.06f, 0.01f, 0.06f}));
  return l;
}

Look prop_basketball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.13f, 0.0f}, 0.13f, rgb(0xF57C1F)));
  for (float a : {0.0f, 90.0f})
    l.solid.push_back({ring(0.131f, 0.005f), {0.0f, 0.13f, 0.0f}, {0.0f, a, 90.0f}, glm::vec3(1.0f), rgb(0x3A1F0E)});
  l.solid.push_back({ring(0.131f, 0.005f), {0.0f, 0.13f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x3A1F0E)});
  return l;
}

Look prop_school_bag() {
  Look l;
  constexpr glm::vec4 leather = rgb(0x7B4A2A);
  l.solid.push_back(block({0.0f, 0.16f, 0.0f}, {0.34f, 0.3f, 0.12f}, leather, 0.04f));
  l.solid.push_back(block({0.0f, 0.24f, 0.062f}, {0.34f, 0.16f, 0.02f}, mix(leather, rgb(0x000000), 0.2f), 0.01f));
  l.solid.push_back(block({0.0f, 0.18f, 0.074f}, {0.06f, 0.05f, 0.01f}, rgb(0xFFD54F), 0.005f));
  l.solid.push_back(shape(arc(0.1f, 0.014f, 180.0f), {0.0f, 0.3f, 0.0f}, leather, {-90.0f, 0.0f, 0.0f}));
  return l;
}

Look prop_flower_pot() {
  Look l;
  const auto pot =
      lathe("flower_pot",
            {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.14f, 0.2f}, {0.16f, 0.2f}, {0.16f, 0.25f}, {0.16f, 0.25f}, {0.0f, 0.25f}});
  l.solid.push_back(shape(pot, {}, rgb(0xD9774B)));
  l.solid.push_back(rod({0.0f, 0.251f, 0.0f}, 0.14f, 0.01f, rgb(0x5D4037)));
  struct Bloom {
    glm::vec3 at;
    glm::vec4 c;
  };
  const Bloom blooms[] = {{{0.0f, 0.62f, 0.0f}, rgb(0xFF4F7B)},
                          {{0.1f, 0.5f, 0.04f}, rgb(0xFF9EC4)},
                          {{-0.09f, 0.54f, -0.03f}, rgb(0xFFE066)}};
  for (const Bloom& b : blooms) {
    l.solid.push_back(limb({0.0f, 0.25f, 0.0f}, b.at, 0.008f, rgb(0x3FA34D)));
    for (int p = 0; p < 5; ++p) {
      const float a = static_cast<float>(p) * 72.0f * kDeg;
      l.solid.push_back(
          ball(b.at + glm::vec3(std::sin(a) * 0.035f, 0.0f, std::cos(a) * 0.035f), {0.03f, 0.015f, 0.03f}, b.c));
    }
    l.solid.push_back(ball(b.at + glm::vec3(0.0f, 0.01f, 0.0f), 0.02f, rgb(0xFFF3B0)));
  }
  l.solid.push_back(ball({0.05f, 0.36f, 0.02f}, {0.05f, 0.012f, 0.025f}, rgb(0x4CAF50), {0.0f, 30.0f, 25.0f}));
  l.solid.push_back(ball({-0.05f, 0.4f, 0.0f}, {0.05f, 0.012f, 0.025f}, rgb(0x4CAF50), {0.0f, -30.0f, -25.0f}));
  return l;
}

Look prop_beach_ball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.21f, 0.0f}, 0.2f, rgb(0xFFFFFF)));
  const glm::vec4 bands[] = {rgb(0xFF5A5F), rgb(0xFFD23F), rgb(0x3FA9F5)};
  for (int k = 0; k < 3; ++k) {
    l.solid.push_back({ring(0.19f, 0.04f),
                       {0.0f, 0.21f, 0.0f},
                       {0.0f, static_cast<float>(k) * 60.0f, 90.0f},
                       glm::vec3(1.0f),
                       bands[k]});
  }
  l.solid.push_back(ball({0.0f, 0.41f, 0.0f}, {0.04f, 0.012f, 0.04f}, rgb(0xFFFFFF)));
  return l;
}

Look prop_lantern() {
  Look l;
  constexpr glm::vec4 iron = rgb(0x2B2F3A);
  l.solid.push_back(rod({0.0f, 0.02f, 0.0f}, 0.11f, 0.04f, iron));
  l.solid.push_back(cone({0.0f, 0.36f, 0.0f}, 0.12f, 0.1f, iron));
  l.solid.push_back({ring(0.04f, 0.01f), {0.0f, 0.49f, 0.0f}, {0.0f, 0.0f, 90.0f}, glm::vec3(1.0f), iron});
  for (int k = 0; k < 4; ++k) {
    const float a = (45.0f + static_cast<float>(k) * 90.0f) * kDeg;
    l.solid.push_back(rod({std::sin(a) * 0.095f, 0.2f, std::cos(a) * 0.095f}, 0.01f, 0.32f, iron));
  }
  l.glow.push_back({capsule(0.075f, 0.26f), {0.0f, 0.19f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x7CF9FF)});
  l.glow_strength = 1.0f;
  return l;
}

Look prop_soccer_ball() {
  Look l;
  l.solid.push_back(ball({0.0f, 0.14f, 0.0f}, 0.14f, rgb(0xFAFAFA)));
  // The black patches sit on the twelve corners of an icosahedron.
  const float g = 1.618034f;
  const glm::vec3 corners[] = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                               {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
  for (glm::vec3 c : corners) {
    const glm::vec3 d = glm::normalize(c);
    l.solid.push_back(
        ball(glm::vec3(0.0f, 0.14f, 0.0f) + d * 0.133f, {0.045f, 0.045f, 0.012f}, rgb(0x1F1F24), facing(d)));
  }
  return l;
}

Look prop_trophy() {
  Look l;
  constexpr glm::vec4 gold = rgb(0xFFC629), wood = rgb(0x6D4C41);
  l.solid.push_back(block({0.0f, 0.05f, 0.0f}, {0.2f, 0.1f, 0.2f}, wood, 0.015f));
  const auto cup = lathe("trophy_cup", {{0.0f, 0.1f},
                                        {0.07f, 0.1f},
                                        {0.07f, 0.12f},
                                        {0.02f, 0.14f},
                                        {0.02f, 0.24f},
                                        {0.1f, 0.32f},
                                        {0.12f, 0.44f},
                                        {0.12f, 0.44f},
                                        {0.1f, 0.44f},
                                        {0.0f, 0.36f}});
  l.solid.push_back(shape(cup, {}, gold));
  for (int s : kSides) {
    l.solid.push_back(shape(arc(0.05f, 0.012f, 200.0f), {static_cast<float>(s) * 0.12f, 0.38f, 0.0f}, gold,
                            {90.0f, 0.0f, static_cast<float>(s) * -90.0f}));
  }
  l.solid.push_back(
      shape(unit_star(), {0.0f, 0.35f, 0.115f}, rgb(0xFFF3B0), {90.0f, 0.0f, 0.0f}, {0.04f, 0.01f, 0.04f}));
  return l;
}

Look prop_traffic_cone() {
  Look l;
  l.solid.push_back(block({0.0f, 0.015f, 0.0f}, {0.3f, 0.03f, 0.3f}, rgb(0x263238), 0.01f));
  const auto body = lathe("traffic_cone", {{0.0f, 0.03f}, {0.12f, 0.03f}, {0.03f, 0.5f}, {0.0f, 0.5f}});
  l.solid.push_back(shape(body, {}, rgb(0xFF6D1F)));
  l.solid.push_back(shape(lathe("traffic_band_low", {{0.1f, 0.12f}, {0.08f, 0.2f}}), {}, rgb(0xFAFAFA), {},
                          glm::vec3(1.04f, 1.0f, 1.04f)));
  l.solid.push_back(shape(lathe("traffic_band_high", {{0.066f, 0.28f}, {0.05f, 0.34f}}), {}, rgb(0xFAFAFA), {},
                          glm::vec3(1.06f, 1.0f, 1.06f)));
  return l;
}

Look prop_boom_box() {
  Look l;
  l.solid.push_back(block({0.0f, 0.12f, 0.0f}, {0.42f, 0.22f, 0.12f}, rgb(0x37474F), 0.03f));
  for (int s : kSides) {
    const float x = static_cast<float>(s) * 0.12f;
    l.solid.push_back(rod({x, 0.12f, 0.06f}, 0.075f, 0.02f, rgb(0x90A4AE), {90.0f, 0.0f, 0.0f}));
    l.solid.push_back(rod({x, 0.12f, 0.07f}, 0.04f, 0.02f, rgb(0x212121), {90.0f, 0.0f, 0.0f}));
  }
  l.solid.push_back(block({0.0f, 0.17f, 0.062f}, {0.08f, 0.05f, 0.01f}, rgb(0x80DEEA)));
  l.solid.push_back(
      shape(arc(0.16f, 0.012f, 180.0f), {0.0f, 0.23f, 0.0f}, rgb(0xB0BEC5), {-90.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f}));
  return l;
}

Look prop_cactus() {
  Look l;
  const auto pot =
      lathe("cactus_pot",
            {{0.0f, 0.0f}, {0.09f, 0.0f}, {0.12f, 0.16f}, {0.13f, 0.16f}, {0.13f, 0.2f}, {0.13f, 0.2f}, {0.0f, 0.2f}});
  l.solid.push_back(shape(pot, {}, rgb(0x4FC3F7)));
  constexpr glm::vec4 green = rgb(0x43A047);
  l.solid.push_back({capsule(0.07f, 0.42f), {0.0f, 0.38f, 0.0f}, {}, glm::vec3(1.0f), green});
  l.solid.push_back(limb({0.05f, 0.36f, 0.0f}, {0.13f, 0.38f, 0.0f}, 0.035f, green));
  l.solid.push_back(limb({0.13f, 0.38f, 0.0f}, {0.13f, 0.48f, 0.0f}, 0.035f, green));
  l.solid.push_back(limb({-0.05f, 0.42f, 0.0f}, {-0.12f, 0.44f, 0.0f}, 0.03f, green));
  l.solid.push_back(limb({-0.12f, 0.44f, 0.0f}, {-0.12f, 0.52f, 0.0f}, 0.03f, green));
  l.solid.push_back(ball({0.0f, 0.6f, 0.0f}, {0.045f, 0.025f, 0.045f}, rgb(0xFF4F9A)));
  return l;
}

// ---- the cast -------------------------------------------------------------------------------

// Plain hero proportions: a touch of big head, a lot of legs for running.
Frame hero_frame() { return Frame{}; }

Frame girl_frame() {
  Frame f;
  f.thigh = 0.35f;
  f.shin = 0.33f;
  f.torso = 0.43f;
  f.hip_half = 0.1f;
  f.shoulder_half = 0.19f;
  f.chest_half = 0.165f;
  f.chest_depth = 0.115f;
  f.head_r = 0.235f;
  f.arm_r = 0.05f;
  f.leg_r = 0.068f;
  f.upper_arm = 0.26f;
  f.forearm = 0.24f;
  return f;
}

void nvchinh(Model& m) {
  constexpr glm::vec4 skin = rgb(0xF2C29B), hair = rgb(0x3B2416), hoodie = rgb(0xFF8A1F), trim = rgb(0xE56A12),
                      jeans = rgb(0x2F5DA8), cap = rgb(0xE53935), white = rgb(0xF5F7FA);
  const Frame& f = m.f;
  add_head_ball(m, skin);
  add_face(m, skin, {});
  // Short hair showing under the cap at the sides and back.
  add_hair_cap(m, hair, 1.04f, 0.03f, 0.0f);
  m.head().solid.push_back(shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.04f, -0.01f), cap, {-8.0f, 0.0f, 0.0f},
                                 {0.262f, 0.235f, 0.268f}));
  m.head().solid.push_back(shape(unit_cylinder(), m.head_c + glm::vec3(0.0f, 0.075f, 0.25f), cap, {12.0f, 0.0f, 0.0f},
                                 {0.17f, 0.022f, 0.15f}));
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.27f, -0.03f), 0.026f, cap));
  m.head().solid.push_back(
      shape(unit_star(), m.on_head(0.0f, 40.0f, 0.04f), rgb(0xFFD23F), {50.0f, 0.0f, 0.0f}, {0.055f, 0.012f, 0.055f}));
  add_neck(m, skin);
  add_torso(m, hoodie);
  // The hood lies on the shoulders, a pouch pocket and the drawstrings in front.
  m.torso().solid.push_back(
      {ring(0.13f, 0.05f), {0.0f, f.torso * 0.97f, -0.02f}, {-12.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.95f}, trim});
  m.torso().solid.push_back(
      ball({0.0f, f.torso * 0.86f, -f.chest_depth * 1.0f}, {0.15f, 0.11f, 0.07f}, trim, {-15.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back(block({0.0f, f.torso * 0.27f, f.chest_depth * 0.9f}, {0.22f, 0.1f, 0.04f}, trim, 0.02f));
  for (int s : kSides) {
    const float x = 0.04f * static_cast<float>(s);
    m.torso().solid.push_back(
        limb({x, f.torso * 0.9f, f.chest_depth * 1.02f}, {x, f.torso * 0.66f, f.chest_depth * 1.1f}, 0.008f, white));
    m.torso().solid.push_back(ball({x, f.torso * 0.64f, f.chest_depth * 1.1f}, 0.014f, white));
  }
  add_pelvis(m, jeans);
  add_belt(m, rgb(0x5D4037), rgb(0xFFD23F));
  add_arms(m, {hoodie, hoodie, skin, trim});
  add_legs(m, {jeans, jeans, {}, 0.12f, {white, rgb(0xD9DEE5), cap}});
  m.prop = prop_skateboard();
}

void nvgirl(Model& m) {
  constexpr glm::vec4 skin = rgb(0xF6CBA8), hair = rgb(0x8A3F1F), jacket = rgb(0xFF3E9A), teal = rgb(0x2ED3C6),
                      jeans = rgb(0x5B8DEF), yellow = rgb(0xFFD23F), shoe = rgb(0x8E5BE8);
  const Frame& f = m.f;
  add_head_ball(m, skin);
  Face face;
  face.eye_size = 1.12f;
  face.brow = hair;
  add_face(m, skin, face);
  add_hair_cap(m, hair);
  add_bangs(m, hair, 4, 38.0f, 56.0f);
  // A high ponytail in a yellow scrunchie, falling back and down.
  const glm::vec3 tie = m.head_c + glm::vec3(0.0f, 0.16f, -0.2f);
  m.head().solid.push_back({ring(0.05f, 0.022f), tie, {60.0f, 0.0f, 0.0f}, glm::vec3(1.0f), yellow});
  const glm::vec3 tail[] = {
      {0.0f, 0.16f, -0.25f}, {0.0f, 0.09f, -0.36f}, {0.0f, -0.06f, -0.38f}, {0.0f, -0.2f, -0.34f}};
  const float radii[] = {0.075f, 0.07f, 0.06f, 0.045f};
  for (int k = 0; k < 3; ++k)
    m.head().solid.push_back(limb(m.head_c + tail[k], m.head_c + tail[k + 1], radii[k], hair));
  m.head().solid.push_back(cone(m.head_c + tail[3], radii[3], 0.09f, hair, standing({0.0f, -1.0f, 0.15f})));
  for (int s : kSides)
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.235f * static_cast<float>(s), -0.07f, 0.0f), 0.018f, yellow));
  add_neck(m, skin, 0.05f);
  add_torso(m, jacket);
  // A white top at the open collar, a teal zip and trim.
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.9f, f.chest_depth * 0.55f}, {0.08f, 0.07f, 0.05f}, rgb(0xFFFFFF)));
  m.torso().solid.push_back(
      {ring(0.1f, 0.035f), {0.0f, f.torso * 0.98f, 0.0f}, {-8.0f, 0.0f, 0.0f}, {1.05f, 1.0f, 0.95f}, teal});
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.45f, f.chest_depth * 0.97f}, {0.02f, f.torso * 0.7f, 0.02f}, teal));
  m.torso().solid.push_back(rod({0.0f, 0.02f, 0.0f}, 1.0f, 0.05f, teal));
  m.torso().solid.back().scale = {f.chest_half * 0.9f, 0.05f, f.chest_depth * 0.92f};
  add_pelvis(m, jeans);
  add_arms(m, {jacket, jacket, skin, teal});
  for (int s : kSides) m.arm(s).solid.push_back(rod({0.0f, -0.12f, 0.0f}, f.arm_r * 1.06f, 0.04f, yellow));
  add_legs(m, {jeans, jeans, {}, 0.12f, {shoe, rgb(0xFFFFFF), yellow}});
  m.prop = prop_balloon(rgb(0xFF5FA8));
}

void nvgau(Model& m) {
  constexpr glm::vec4 fur = rgb(0x9A6233), dark = rgb(0x6E4220), tan = rgb(0xE8C99A), nose = rgb(0x2A1A12),
                      scarf = rgb(0xE53935);
  const Frame& f = m.f;
  add_head_ball(m, fur);
  Face face;
  face.eye = rgb(0x1C120C);
  face.eye_size = 0.8f;
  face.eye_yaw = 24.0f;
  face.eye_pitch = 8.0f;
  face.brow = dark;
  face.ears = false;
  face.nose = false;
  face.smile = 0.0f;
  face.cheeks = false;
  add_face(m, fur, face);
  // A pale muzzle with a big button nose and a small smile under it.
  m.head().solid.push_back(ball(m.on_head(0.0f, -16.0f, -0.1f), {0.13f, 0.1f, 0.11f}, tan));
  m.head().solid.push_back(ball(m.on_head(0.0f, -8.0f, 0.0f), {0.05f, 0.035f, 0.035f}, nose));
  m.head().solid.push_back(ball(m.on_head(-4.0f, -5.0f, 0.025f), 0.01f, rgb(0xFFFFFF)));
  m.head().solid.push_back(shape(arc(0.03f, 0.007f, 140.0f),
                                 m.on_head(0.0f, -26.0f, 0.005f) + glm::vec3(0.0f, 0.03f, 0.0f), nose,
                                 {112.0f, 0.0f, 0.0f}));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    m.head().solid.push_back(
        ball(m.on_head(40.0f * fs, 58.0f, 0.0f), {0.1f, 0.1f, 0.06f}, fur, facing(Model::dir(40.0f * fs, 40.0f))));
    m.head().solid.push_back(ball(m.on_head(40.0f * fs, 58.0f, 0.0f) + Model::dir(40.0f * fs, 40.0f) * 0.03f,
                                  {0.06f, 0.06f, 0.03f}, tan, facing(Model::dir(40.0f * fs, 40.0f))));
    m.head().solid.push_back(m.on_head_part(40.0f * fs, -10.0f, {0.04f, 0.025f, 0.01f}, rgb(0xE8A07A), 0.0f));
  }
  add_neck(m, fur, 0.12f);
  add_torso(m, fur);
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.4f, f.chest_depth * 0.62f}, {0.22f, 0.25f, 0.13f}, tan));
  // A red scarf with one end hanging down the front.
  m.torso().solid.push_back(
      {ring(0.2f, 0.06f), {0.0f, f.torso * 0.93f, 0.0f}, {-6.0f, 0.0f, 0.0f}, {1.05f, 1.0f, 0.9f}, scarf});
  m.torso().solid.push_back(
      block({0.1f, f.torso * 0.75f, f.chest_depth * 1.05f}, {0.09f, 0.2f, 0.035f}, scarf, 0.015f, {8.0f, 0.0f, 8.0f}));
  m.torso().solid.push_back(block({0.1f, f.torso * 0.6f, f.chest_depth * 1.1f}, {0.095f, 0.025f, 0.04f}, rgb(0xFFD23F),
                                  0.005f, {8.0f, 0.0f, 8.0f}));
  add_pelvis(m, fur);
  m.hips().solid.push_back(ball({0.0f, 0.0f, -f.chest_depth * 1.05f}, 0.07f, fur));
  add_arms(m, {fur, fur, fur, {}, 1.3f});
  for (int s : kSides) m.hand(s).solid.push_back(ball({0.0f, -0.085f, 0.05f}, {0.045f, 0.045f, 0.02f}, tan));
  for (int s : kSides) {
    m.leg(s).solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, -f.thigh, 0.0f}, f.leg_r, fur));
    m.shin(s).solid.push_back(limb({0.0f, 0.0f, 0.0f}, shin_end(f, f.leg_r * 0.9f), f.leg_r * 0.9f, fur));
    Look& ft = m.foot(s);
    ft.solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.04f}, {0.1f, 0.055f, 0.15f}, fur));
    ft.solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.16f}, {0.07f, 0.04f, 0.035f}, tan));
    for (int t = -1; t <= 1; ++t)
      ft.solid.push_back(ball({0.045f * static_cast<float>(t), -f.ankle + 0.075f, 0.175f}, 0.02f, dark));
  }
  m.shadow = 0.48f;
  m.prop = prop_honey_pot();
}

// Quillo, the game's own mascot: a little hedgehog kid with a big round head, a peach face and a
// crest of blue quills swept back like he is already running.
struct QuilloOutfit {
  glm::vec4 top, sleeve, shorts, shoe, sole, accent, glove;
  bool long_sleeves = true;
};

constexpr glm::vec4 kQuilloFur = rgb(0x2F6BFF), kQuilloTip = rgb(0x8CC0FF), kQuilloFace = rgb(0xFFD9B0);

Frame quillo_frame() {
  Frame f;
  f.thigh = 0.28f;
  f.shin = 0.27f;
  f.hip_drop = 0.04f;
  f.torso = 0.38f;
  f.neck = 0.03f;
  f.head_r = 0.27f;
  f.shoulder_half = 0.18f;
  f.shoulder_drop = 0.05f;
  f.upper_arm = 0.21f;
  f.forearm = 0.2f;
  f.leg_r = 0.068f;
  f.arm_r = 0.052f;
  f.hip_half = 0.095f;
  f.chest_half = 0.16f;
  f.chest_depth = 0.12f;
  return f;
}

void quillo_base(Model& m, const QuilloOutfit& o) {
  const Frame& f = m.f;
  Look& h = m.head();
  add_head_ball(m, kQuilloFur);
  // The face is a peach mask pushed out of the front of the head.
  h.solid.push_back(ball(m.head_c + glm::vec3(0.0f, -0.035f, 0.12f), {0.2f, 0.17f, 0.17f}, kQuilloFace));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    const glm::vec3 eye = m.head_c + glm::vec3(0.068f * fs, 0.02f, 0.262f);
    h.solid.push_back(ball(eye, {0.05f, 0.07f, 0.025f}, rgb(0xFFFFFF), {0.0f, 14.0f * fs, 0.0f}));
    h.solid.push_back(ball(eye + glm::vec3(-0.004f * fs, 0.0f, 0.02f), {0.03f, 0.045f, 0.013f}, rgb(0x1F2A44),
                           {0.0f, 14.0f * fs, 0.0f}));
    h.solid.push_back(ball(eye + glm::vec3(0.016f * fs, 0.018f, 0.03f), 0.009f, rgb(0xFFFFFF)));
    // Pointed ears with a peach inside.
    const glm::vec3 d = Model::dir(52.0f * fs, 42.0f);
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
    float yaw, pitch, length;
  };
  const Quill quills[] = {{180, 50, 0.26f}, {150, 45, 0.24f},  {210, 45, 0.24f},  {180, 20, 0.3f},   {140, 15, 0.26f},
                          {220, 15, 0.26f}, {180, -10, 0.26f}, {150, -15, 0.22f}, {210, -15, 0.22f}, {115, 20, 0.2f},
                          {245, 20, 0.2f},  {180, 75, 0.2f},   {0, 80, 0.16f},    {30, 70, 0.14f},   {-30, 70, 0.14f}};
  int n = 0;
  for (const Quill& q : quills) {
    const glm::vec3 d = Model::dir(q.yaw, q.pitch);
    const glm::vec3 sweep = glm::normalize(d + glm::vec3(0.0f, 0.35f, -0.55f));
    const float length = q.length + 0.06f;
    const glm::vec3 root = m.head_c + d * (m.head_r * 0.75f);
    h.solid.push_back(
        cone(root, 0.085f, length, (n++ % 2) ? kQuilloFur : mix(kQuilloFur, rgb(0x1B3FA8), 0.4f), standing(sweep)));
    // A pale tip that starts inside the quill and runs past its point.
    h.solid.push_back(
        cone(root + sweep * (length * 0.62f), 0.085f * 0.38f + 0.004f, length * 0.48f, kQuilloTip, standing(sweep)));
  }
  add_neck(m, kQuilloFace, 0.05f);
  add_torso(m, o.top);
  for (float x : {-0.07f, 0.0f, 0.07f}) {
    m.torso().solid.push_back(cone({x, f.torso * 0.72f, -f.chest_depth * 0.75f}, 0.05f, 0.14f, kQuilloFur,
                                   standing(glm::normalize(glm::vec3(x, -0.3f, -1.0f)))));
  }
  add_pelvis(m, o.shorts);
  m.hips().solid.push_back(
      cone({0.0f, -0.02f, -f.chest_depth * 0.85f}, 0.04f, 0.1f, kQuilloFur, standing({0.0f, -0.2f, -1.0f})));
  add_arms(m, {o.sleeve, o.long_sleeves ? o.sleeve : kQuilloFur, o.glove, o.accent, 1.15f});
  add_legs(m, {o.shorts, kQuilloFur, rgb(0xFFFFFF), 0.09f, {o.shoe, o.sole, o.accent, 0.28f, 0.14f, 0.11f}});
}

void nv_quillo_new_01(Model& m) {
  const QuilloOutfit o{rgb(0xFF5A36), rgb(0xFF5A36), rgb(0x24346B), rgb(0xE8322B),
                       rgb(0xFFFFFF), rgb(0xFFD23F), rgb(0xFFFFFF)};
  quillo_base(m, o);
  const Frame& f = m.f;
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.5f, f.chest_depth * 0.96f}, {0.025f, f.torso * 0.75f, 0.02f}, rgb(0xFFD23F)));
  m.torso().solid.push_back({ring(0.1f, 0.04f), {0.0f, f.torso * 0.97f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xFFD23F)});
  m.prop = prop_gift();
}

void nv_quillo1(Model& m) {
  const QuilloOutfit o{rgb(0xD8B46A), rgb(0xD8B46A), rgb(0x7A5230), rgb(0x6B4423),
                       rgb(0x3E2A17), rgb(0xC62828), kQuilloFace,   false};
  quillo_base(m, o);
  const Frame& f = m.f;
  // Explorer: aviator goggles on the brow, a neckerchief and a green pack.
  m.head().solid.push_back({ring(std::sqrt(m.head_r * m.head_r - 0.1f * 0.1f) + 0.004f, 0.016f),
                            m.head_c + glm::vec3(0.0f, 0.1f, 0.0f),
                            {},
                            glm::vec3(1.0f),
                            rgb(0x4E342E)});
  for (int s : kSides) {
    const glm::vec3 d = Model::dir(22.0f * static_cast<float>(s), 30.0f);
    m.head().solid.push_back(
        {ring(0.045f, 0.014f), m.head_c + d * (m.head_r + 0.01f), standing(d), glm::vec3(1.0f), rgb(0xB0BEC5)});
    m.head().solid.push_back(
        ball(m.head_c + d * (m.head_r + 0.005f), {0.042f, 0.042f, 0.015f}, rgb(0xFFB300), facing(d)));
  }
  m.torso().solid.push_back(
      cone({0.0f, f.torso * 0.92f, f.chest_depth * 0.6f}, 0.09f, 0.12f, rgb(0xC62828), {160.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back({ring(0.1f, 0.035f), {0.0f, f.torso * 0.97f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xC62828)});
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.5f, -f.chest_depth - 0.06f}, {0.24f, 0.28f, 0.12f}, rgb(0x4E9A3A), 0.04f));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.6f, -f.chest_depth - 0.125f}, {0.2f, 0.1f, 0.03f}, rgb(0x3B7A2C), 0.012f));
  for (int s : kSides) {
    m.torso().solid.push_back(block({0.075f * static_cast<float>(s), f.torso * 0.6f, f.chest_depth * 0.97f},
                                    {0.035f, f.torso * 0.7f, 0.015f}, rgb(0x3B7A2C)));
  }
  m.pack_at.z -= 0.12f;
  m.prop = prop_soccer_ball();
}

void nv_quillo2(Model& m) {
  const QuilloOutfit o{rgb(0x7B3FE4), rgb(0x7B3FE4), rgb(0x7B3FE4), rgb(0xFFC928),
                       rgb(0xE0A800), rgb(0xFFC928), rgb(0xFFFFFF)};
  quillo_base(m, o);
  const Frame& f = m.f;
  // Hero: a mask over the eyes, a bolt on the chest, a cape and a belt.
  for (int s : kSides) {
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.07f * static_cast<float>(s), 0.02f, 0.25f),
                                  {0.085f, 0.06f, 0.03f}, rgb(0x1F1A33), {0.0f, 16.0f * static_cast<float>(s), 0.0f}));
  }
  const float z = f.chest_depth * 1.0f;
  m.torso().solid.push_back(
      block({0.02f, f.torso * 0.72f, z}, {0.05f, 0.11f, 0.02f}, rgb(0xFFC928), 0.0f, {0.0f, 0.0f, -25.0f}));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.62f, z}, {0.1f, 0.035f, 0.02f}, rgb(0xFFC928), 0.0f, {0.0f, 0.0f, 20.0f}));
  m.torso().solid.push_back(
      block({-0.02f, f.torso * 0.52f, z}, {0.05f, 0.11f, 0.02f}, rgb(0xFFC928), 0.0f, {0.0f, 0.0f, -25.0f}));
  const auto cape =
      lathe("quillo_cape", {{0.25f, -0.5f}, {0.22f, -0.35f}, {0.19f, -0.18f}, {0.1f, 0.0f}}, 16, 130.0f, true);
  m.torso().solid.push_back(
      shape(cape, {0.0f, f.torso * 0.98f, 0.0f}, rgb(0xFFC928), {0.0f, 180.0f, 0.0f}, {1.0f, 1.0f, 0.8f}));
  m.torso().solid.push_back({ring(0.1f, 0.03f), {0.0f, f.torso * 0.98f, -0.01f}, {}, glm::vec3(1.0f), rgb(0xE0A800)});
  add_belt(m, rgb(0xFFC928), rgb(0xFF5A36));
  m.prop = prop_trophy();
}

void nv_captain_01(Model& m) {
  constexpr glm::vec4 blue = rgb(0x2453C7), navy = rgb(0x1B3A8C), red = rgb(0xD62B35), white = rgb(0xF4F6FA),
                      skin = rgb(0xEFC09A);
  const Frame& f = m.f;
  add_head_ball(m, skin);
  Face face;
  face.eye_size = 0.9f;
  face.brow = rgb(0x6D4C2E);
  face.cheeks = false;
  add_face(m, skin, face);
  // A blue cowl over the crown and the ears, white wings at the temples.
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.035f, -0.03f), m.head_r * 1.07f, blue));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    m.head().solid.push_back(m.on_head_part(80.0f * fs, 20.0f, {0.1f, 0.045f, 0.02f}, white, 0.02f, fs * 25.0f));
    m.head().solid.push_back(m.on_head_part(84.0f * fs, 8.0f, {0.08f, 0.03f, 0.02f}, white, 0.02f, fs * 15.0f));
  }
  m.head().solid.push_back(
      shape(unit_star(), m.on_head(0.0f, 40.0f, 0.025f), white, {50.0f, 0.0f, 0.0f}, {0.055f, 0.01f, 0.055f}));
  add_neck(m, skin, 0.065f);
  add_torso(m, blue, 1.0f);
  const float hw = f.chest_half, hd = f.chest_depth;
  // Red and white stripes round the belly, a star on the chest.
  for (int k = 0; k < 4; ++k) {
    m.torso().solid.push_back(shape(unit_cylinder(), {0.0f, 0.05f + static_cast<float>(k) * 0.045f, 0.0f},
                                    k % 2 ? white : red, {}, {hw * 0.9f, 0.045f, hd * 0.92f}));
  }
  m.torso().solid.push_back(
      shape(unit_star(), {0.0f, f.torso * 0.68f, hd * 0.98f}, white, {90.0f, 0.0f, 0.0f}, {0.085f, 0.02f, 0.085f}));
  // The round shield on the back, its star facing out.
  const glm::vec3 at{0.0f, f.torso * 0.58f, -hd - 0.03f};
  const float rings[] = {0.3f, 0.235f, 0.17f, 0.11f};
  const glm::vec4 colours[] = {red, white, red, blue};
  for (int k = 0; k < 4; ++k) {
    m.torso().solid.push_back(rod(at - glm::vec3(0.0f, 0.0f, 0.012f * static_cast<float>(k)), rings[k], 0.03f,
                                  colours[k], {90.0f, 0.0f, 0.0f}));
  }
  m.torso().solid.push_back(
      shape(unit_star(), at - glm::vec3(0.0f, 0.0f, 0.055f), white, {90.0f, 180.0f, 0.0f}, {0.1f, 0.02f, 0.1f}));
  m.torso().solid.push_back(
      block({0.0f, f.torso * 0.75f, 0.0f}, {0.03f, 0.03f, hd * 2.1f}, rgb(0x6D4C2E), 0.0f, {0.0f, 0.0f, 40.0f}));
  add_pelvis(m, navy);
  add_belt(m, rgb(0x6D4C2E), rgb(0xFFD23F));
  add_arms(m, {blue, blue, red, red, 1.1f});
  add_legs(m, {navy, navy, red, 0.2f, {red, rgb(0x8E1B24), white, 0.29f, 0.14f, 0.11f}});
  m.pack_at.z -= 0.1f;
  m.shadow = 0.42f;
  m.prop = prop_flag();
}

Frame captain_frame() {
  Frame f;
  f.thigh = 0.39f;
  f.shin = 0.37f;
  f.torso = 0.52f;
  f.hip_half = 0.12f;
  f.shoulder_half = 0.265f;
  f.shoulder_drop = 0.075f;
  f.chest_half = 0.235f;
  f.chest_depth = 0.15f;
  f.head_r = 0.23f;
  f.arm_r = 0.07f;
  f.leg_r = 0.085f;
  f.upper_arm = 0.29f;
  f.forearm = 0.27f;
  return f;
}

// Stickmen: a line drawing come to life. Thin limbs, ball joints, a round head.
struct StickStyle {
  glm::vec4 limb, head, face, shoe;
};

Frame stick_frame() {
  Frame f;
  f.thigh = 0.4f;
  f.shin = 0.38f;
  f.ankle = 0.05f;
  f.torso = 0.48f;
  f.neck = 0.07f;
  f.head_r = 0.2f;
  f.hip_half = 0.07f;
  f.hip_drop = 0.04f;
  f.shoulder_half = 0.13f;
  f.shoulder_drop = 0.05f;
  f.upper_arm = 0.3f;
  f.forearm = 0.28f;
  f.leg_r = 0.036f;
  f.arm_r = 0.032f;
  f.chest_half = 0.07f;
  f.chest_depth = 0.06f;
  return f;
}

void stick_base(Model& m, const StickStyle& st) {
  const Frame& f = m.f;
  add_head_ball(m, st.head);
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
    m.head().solid.push_back(m.on_head_part(22.0f * fs, 4.0f, {0.035f, 0.05f, 0.02f}, st.face, -0.006f));
  }
  m.head().solid.push_back(shape(arc(0.05f, 0.01f, 130.0f),
                                 m.on_head(0.0f, -22.0f, 0.0f) + glm::vec3(0.0f, 0.045f, 0.02f), st.face,
                                 {112.0f, 0.0f, 0.0f}));
  add_neck(m, st.limb, 0.03f);
  m.torso().solid.push_back(limb({0.0f, 0.0f, 0.0f}, {0.0f, f.torso, 0.0f}, 0.045f, st.limb));
  m.torso().solid.push_back(limb({-f.shoulder_half, f.torso - f.shoulder_drop, 0.0f},
                                 {f.shoulder_half, f.torso - f.shoulder_drop, 0.0f}, 0.034f, st.limb));
  m.hips().solid.push_back(limb({-f.hip_half, -f.hip_drop, 0.0f}, {f.hip_half, -f.hip_drop, 0.0f}, 0.04f, st.limb));
  m.hips().solid.push_back(ball({0.0f, -0.02f, 0.0f}, 0.055f, st.limb));
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({}, f.arm_r * 1.3f, st.limb));
    m.arm(s).solid.push_back(limb({}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r, st.limb));
    m.forearm(s).solid.push_back(ball({}, f.arm_r * 1.2f, st.limb));
    m.forearm(s).solid.push_back(limb({}, {0.0f, -f.forearm, 0.0f}, f.arm_r, st.limb));
    m.hand(s).solid.push_back(ball({0.0f, -0.035f, 0.0f}, 0.048f, st.limb));
    m.leg(s).solid.push_back(ball({}, f.leg_r * 1.3f, st.limb));
    m.leg(s).solid.push_back(limb({}, {0.0f, -f.thigh, 0.0f}, f.leg_r, st.limb));
    m.shin(s).solid.push_back(ball({}, f.leg_r * 1.2f, st.limb));
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, st.limb));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.04f, 0.04f}, {0.06f, 0.04f, 0.11f}, st.shoe));
    m.foot(s).solid.push_back(
        block({0.0f, -f.ankle + 0.01f, 0.04f}, {0.11f, 0.02f, 0.21f}, mix(st.shoe, rgb(0xFFFFFF), 0.5f), 0.008f));
  }
  m.shadow = 0.3f;
  m.pack_at = {0.0f, f.torso * 0.7f, -0.04f};
  m.pack_scale = 0.85f;
}

void nv_stickman_01(Model& m) {
  stick_base(m, {rgb(0x1B1B1F), rgb(0x1B1B1F), rgb(0xFFFFFF), rgb(0xE53935)});
  // A red headband, its two tails flying at the back.
  m.head().solid.push_back({ring(m.head_r * 0.99f, 0.028f),
                            m.head_c + glm::vec3(0.0f, 0.07f, 0.0f),
                            {-8.0f, 0.0f, 0.0f},
                            glm::vec3(1.0f),
                            rgb(0xE53935)});
  for (int s : kSides) {
    m.head().solid.push_back(block(m.head_c + glm::vec3(0.035f * static_cast<float>(s), 0.02f, -0.25f),
                                   {0.04f, 0.022f, 0.14f}, rgb(0xE53935), 0.008f,
                                   {-20.0f, 15.0f * static_cast<float>(s), 0.0f}));
  }
  m.prop = prop_basketball();
}

void nv_stick1(Model& m) {
  stick_base(m, {rgb(0x2E86FF), rgb(0xF5F5F5), rgb(0x1B1B1F), rgb(0xFAFAFA)});
  // A yellow cap worn backwards.
  m.head().solid.push_back(shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.07f, -0.01f), rgb(0xFFC107),
                                 {8.0f, 0.0f, 0.0f}, {0.2f, 0.15f, 0.2f}));
  m.head().solid.push_back(shape(unit_cylinder(), m.head_c + glm::vec3(0.0f, 0.085f, -0.2f), rgb(0xFFC107),
                                 {-12.0f, 0.0f, 0.0f}, {0.12f, 0.018f, 0.12f}));
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.22f, -0.01f), 0.02f, rgb(0xF57F17)));
  m.prop = prop_traffic_cone();
}

void nv_stick2(Model& m) {
  stick_base(m, {rgb(0x27C26C), rgb(0x27C26C), rgb(0x12311F), rgb(0x1B1B1F)});
  // A black top hat with a red band, and a red bow tie.
  m.head().solid.push_back(rod(m.head_c + glm::vec3(0.0f, 0.17f, 0.0f), 0.2f, 0.02f, rgb(0x1B1B1F)));
  m.head().solid.push_back(
      rod(m.head_c + glm::vec3(0.0f, 0.3f, 0.0f), 0.13f, 0.26f, rgb(0x1B1B1F), {-4.0f, 0.0f, 0.0f}));
  m.head().solid.push_back(rod(m.head_c + glm::vec3(0.0f, 0.21f, 0.0f), 0.133f, 0.05f, rgb(0xE53935)));
  for (int s : kSides) {
    m.neck().solid.push_back(
        cone({0.0f, 0.01f, 0.04f}, 0.035f, 0.06f, rgb(0xE53935), {0.0f, 0.0f, -90.0f * static_cast<float>(s)}));
  }
  m.neck().solid.push_back(ball({0.0f, 0.01f, 0.045f}, 0.02f, rgb(0xB71C1C)));
  for (int s : kSides) m.hand(s).solid.push_back(ball({0.0f, -0.04f, 0.0f}, 0.055f, rgb(0xFAFAFA)));
  m.prop = prop_boom_box();
}

void nv_stick3(Model& m) {
  stick_base(m, {rgb(0xFF7A1F), rgb(0xFF7A1F), rgb(0x3A1A05), rgb(0x8E44D8)});
  // A purple beanie with a pink pompom, and sunglasses.
  m.head().solid.push_back(shape(unit_dome(), m.head_c + glm::vec3(0.0f, 0.04f, -0.01f), rgb(0x8E44D8),
                                 {-8.0f, 0.0f, 0.0f}, {0.215f, 0.2f, 0.215f}));
  m.head().solid.push_back({ring(0.2f, 0.03f),
                            m.head_c + glm::vec3(0.0f, 0.05f, -0.01f),
                            {-8.0f, 0.0f, 0.0f},
                            glm::vec3(1.0f),
                            rgb(0x6A2FB0)});
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.25f, -0.04f), 0.05f, rgb(0xFF6FB5)));
  for (int s : kSides) {
    m.head().solid.push_back(
        m.on_head_part(22.0f * static_cast<float>(s), 4.0f, {0.058f, 0.04f, 0.02f}, rgb(0x111111), 0.012f));
  }
  m.head().solid.push_back(m.on_head_part(0.0f, 6.0f, {0.04f, 0.01f, 0.01f}, rgb(0x111111), 0.015f));
  m.prop = prop_cactus();
}

void nv_akane(Model& m) {
  constexpr glm::vec4 skin = rgb(0xF8D3B5), hair = rgb(0x1E1B2E), blazer = rgb(0xD7263D), skirt = rgb(0xA81C2E),
                      white = rgb(0xF6F6F8), navy = rgb(0x24305E);
  const Frame& f = m.f;
  add_head_ball(m, skin);
  Face face;
  face.eye = rgb(0x3B1F2E);
  face.eye_size = 1.15f;
  face.brow = hair;
  add_face(m, skin, face);
  add_hair_cap(m, hair, 1.07f, 0.03f, 0.025f);
  add_bangs(m, hair, 5, 36.0f, 64.0f);
  // Long straight hair down the back, side locks framing the face, a red ribbon.
  m.head().solid.push_back({capsule(0.21f, 0.72f),
                            m.head_c + glm::vec3(0.0f, -0.2f, -0.13f),
                            {-6.0f, 0.0f, 0.0f},
                            {1.0f, 1.0f, 0.42f},
                            hair});
  for (int s : kSides) {
    m.head().solid.push_back(
        block(m.head_c + glm::vec3(0.205f * static_cast<float>(s), -0.16f, 0.05f), {0.06f, 0.3f, 0.07f}, hair, 0.025f));
  }
  for (int s : kSides) {
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.09f * static_cast<float>(s), 0.23f, -0.1f),
                                  {0.07f, 0.045f, 0.03f}, rgb(0xE53935), {0.0f, 0.0f, 20.0f * static_cast<float>(s)}));
  }
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.23f, -0.1f), 0.03f, rgb(0xB71C1C)));
  add_neck(m, skin, 0.048f);
  add_torso(m, blazer);
  // A sailor collar lying over the shoulders and down the back, a navy ribbon at the throat.
  m.torso().solid.push_back(block({0.0f, f.torso * 0.86f, -f.chest_depth * 0.9f}, {0.26f, 0.16f, 0.03f}, white, 0.015f,
                                  {-12.0f, 0.0f, 0.0f}));
  m.torso().solid.push_back(
      {ring(0.11f, 0.035f), {0.0f, f.torso * 0.97f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {1.1f, 1.0f, 1.0f}, white});
  for (int s : kSides) {
    m.torso().solid.push_back(ball({0.045f * static_cast<float>(s), f.torso * 0.8f, f.chest_depth * 1.04f},
                                   {0.055f, 0.03f, 0.02f}, navy, {0.0f, 0.0f, -25.0f * static_cast<float>(s)}));
    m.torso().solid.push_back(block({0.03f * static_cast<float>(s), f.torso * 0.68f, f.chest_depth * 1.02f},
                                    {0.025f, 0.1f, 0.01f}, navy, 0.0f, {0.0f, 0.0f, 10.0f * static_cast<float>(s)}));
  }
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.8f, f.chest_depth * 1.07f}, 0.022f, navy));
  // A flared skirt with a white line near the hem.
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
  m.hips().solid.push_back(shape(pleats, {}, skirt, {}, {1.0f, 1.0f, 0.85f}));
  m.hips().solid.push_back(
      shape(lathe("akane_hem", {{0.258f, -0.2f}, {0.245f, -0.175f}}, 18), {}, white, {}, {1.01f, 1.0f, 0.86f}));
  add_arms(m, {blazer, blazer, skin, white});
  add_legs(m, {skin, skin, rgb(0x1F1F27), 0.22f, {rgb(0x6B3A1F), rgb(0x3E2212), {}, 0.25f, 0.12f, 0.09f}});
  m.pack_at.z -= 0.03f;
  m.prop = prop_school_bag();
}

void nv_congchua(Model& m) {
  constexpr glm::vec4 skin = rgb(0xFCD9C0), hair = rgb(0xFFD66B), pink = rgb(0xFF7EB9), light = rgb(0xFFC1DD),
                      gold = rgb(0xFFC629), white = rgb(0xFFFFFF);
  const Frame& f = m.f;
  add_head_ball(m, skin);
  Face face;
  face.eye = rgb(0x3A2A6A);
  face.eye_size = 1.15f;
  face.brow = rgb(0xC9962E);
  add_face(m, skin, face);
  add_hair_cap(m, hair, 1.08f, 0.03f, 0.03f);
  add_bangs(m, hair, 3, 40.0f, 50.0f);
  // Long golden waves down the back and over the shoulders.
  for (int k = 0; k < 4; ++k) {
    const float y = -0.1f - static_cast<float>(k) * 0.12f;
    m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, y, -0.17f - static_cast<float>(k) * 0.01f),
                                  {0.2f - static_cast<float>(k) * 0.015f, 0.09f, 0.09f}, hair));
  }
  for (int s : kSides) {
    m.head().solid.push_back(limb(m.head_c + glm::vec3(0.2f * static_cast<float>(s), 0.0f, 0.0f),
                                  m.head_c + glm::vec3(0.2f * static_cast<float>(s), -0.3f, -0.02f), 0.055f, hair));
  }
  // The crown: a gold band with five points and jewels.
  const glm::vec3 crown = m.head_c + glm::vec3(0.0f, 0.21f, -0.02f);
  m.head().solid.push_back(rod(crown, 0.12f, 0.06f, gold));
  for (int k = 0; k < 5; ++k) {
    const float a = static_cast<float>(k) * 72.0f * kDeg;
    const glm::vec3 p = crown + glm::vec3(std::sin(a) * 0.11f, 0.025f, std::cos(a) * 0.11f);
    m.head().solid.push_back(cone(p, 0.035f, 0.09f, gold));
    m.head().solid.push_back(ball(p + glm::vec3(0.0f, 0.095f, 0.0f), 0.015f, gold));
  }
  m.head().solid.push_back(ball(crown + glm::vec3(0.0f, 0.0f, 0.12f), 0.022f, rgb(0xE91E63)));
  for (int s : kSides)
    m.head().solid.push_back(
        ball(crown + glm::vec3(0.085f * static_cast<float>(s), 0.0f, 0.085f), 0.016f, rgb(0x4FC3F7)));
  add_neck(m, skin, 0.045f);
  add_torso(m, pink);
  m.torso().solid.push_back(
      {ring(0.12f, 0.025f), {0.0f, f.torso * 0.93f, 0.0f}, {-6.0f, 0.0f, 0.0f}, {1.1f, 1.0f, 1.0f}, light});
  m.torso().solid.push_back(ball({0.0f, f.torso * 0.62f, f.chest_depth * 0.98f}, {0.035f, 0.035f, 0.015f}, gold));
  m.torso().solid.push_back(
      shape(unit_cylinder(), {0.0f, 0.03f, 0.0f}, light, {}, {f.chest_half * 0.95f, 0.05f, f.chest_depth * 0.95f}));
  // A bell skirt to the knees with a white frill at the hem and a bow at the back.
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
  m.hips().solid.push_back(shape(bell, {}, pink, {}, {1.0f, 1.0f, 0.9f}));
  m.hips().solid.push_back({ring(0.35f, 0.028f), {0.0f, hem + 0.01f, 0.0f}, {}, {1.0f, 1.0f, 0.9f}, white});
  m.hips().solid.push_back({ring(0.27f, 0.02f), {0.0f, hem * 0.5f, 0.0f}, {}, {1.0f, 1.0f, 0.9f}, light});
  for (int s : kSides) {
    m.hips().solid.push_back(ball({0.07f * static_cast<float>(s), 0.03f, -0.16f}, {0.07f, 0.045f, 0.03f}, light,
                                  {0.0f, 0.0f, 20.0f * static_cast<float>(s)}));
  }
  add_arms(m, {light, skin, white, white, 1.0f, true});
  add_legs(m, {skin, skin, rgb(0xFFFFFF), 0.15f, {pink, rgb(0xD81B60), gold, 0.24f, 0.115f, 0.085f}});
  m.shadow = 0.4f;
  m.prop = prop_flower_pot();
}

// The party bean: one soft jelly-bean body, the face in a window, big goggle eyes.
Frame bean_frame() {
  Frame f;
  f.thigh = 0.13f;
  f.shin = 0.12f;
  f.ankle = 0.07f;
  f.hip_drop = 0.02f;
  f.hip_half = 0.13f;
  f.torso = 0.55f;
  f.neck = 0.0f;
  f.head_r = 0.33f;
  f.shoulder_half = 0.37f;
  f.shoulder_drop = 0.2f;
  f.upper_arm = 0.15f;
  f.forearm = 0.13f;
  f.leg_r = 0.085f;
  f.arm_r = 0.07f;
  f.chest_half = 0.36f;
  f.chest_depth = 0.31f;
  return f;
}

void nv_fall_guy_trice(Model& m) {
  constexpr glm::vec4 pink = rgb(0xFFA8CC), face = rgb(0xFFF1DC), mint = rgb(0x9FF0D0), blue = rgb(0x9CC9FF),
                      yellow = rgb(0xFFE27A);
  const Frame& f = m.f;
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
  const auto upper = lathe(
      "bean_upper",
      {{0.0f, -0.05f}, {0.3f, -0.04f}, {0.35f, 0.02f}, {0.345f, 0.25f}, {0.31f, 0.44f}, {0.2f, 0.56f}, {0.0f, 0.6f}});
  m.head().solid.push_back(shape(upper, {}, pink, {}, {1.0f, 1.0f, 0.86f}));
  // A soft collar where head and body meet, so the join never shows when the head turns.
  m.neck().solid.push_back({ring(0.34f, 0.035f), {0.0f, -0.01f, 0.0f}, {}, {1.0f, 1.0f, 0.86f}, mint});
  // The face window and the goggle eyes that make the bean.
  m.head_c = {0.0f, 0.24f, 0.0f};
  m.head_r = 0.3f;
  m.head().solid.push_back(ball({0.0f, 0.24f, 0.18f}, {0.25f, 0.16f, 0.13f}, face));
  for (int s : kSides) {
    const float fs = static_cast<float>(s);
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
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, pink));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.05f, 0.03f}, {0.1f, 0.06f, 0.13f}, blue));
    m.foot(s).solid.push_back(block({0.0f, -f.ankle + 0.012f, 0.03f}, {0.17f, 0.024f, 0.24f}, rgb(0xFFFFFF), 0.01f));
  }
  m.shadow = 0.42f;
  m.pack_at = {0.0f, f.torso * 0.55f, -0.26f};
  m.prop = prop_beach_ball();
}

Frame seek_frame() {
  Frame f;
  f.thigh = 0.4f;
  f.shin = 0.38f;
  f.torso = 0.5f;
  f.head_r = 0.22f;
  f.hip_half = 0.1f;
  f.shoulder_half = 0.205f;
  f.chest_half = 0.18f;
  f.chest_depth = 0.12f;
  f.arm_r = 0.052f;
  f.leg_r = 0.07f;
  f.upper_arm = 0.29f;
  f.forearm = 0.27f;
  return f;
}

void nv_seek(Model& m) {
  constexpr glm::vec4 cloak = rgb(0x2A2438), shade = rgb(0x15111E), trim = rgb(0x7B5CC4), glove = rgb(0x5E6A80),
                      eyes = rgb(0x7CF9FF);
  const Frame& f = m.f;
  // A face lost in shadow; only the eyes burn.
  m.head().solid.push_back(ball(m.head_c, m.head_r, shade));
  for (int s : kSides) {
    m.head().glow.push_back(m.on_head_part(20.0f * static_cast<float>(s), 2.0f, {0.045f, 0.028f, 0.02f}, eyes, 0.0f,
                                           -10.0f * static_cast<float>(s)));
  }
  m.head().glow_strength = 1.0f;
  // The hood: a deep shell behind the face, its point trailing down the back.
  m.head().solid.push_back(ball(m.head_c + glm::vec3(0.0f, 0.04f, -0.06f), m.head_r * 1.2f, cloak));
  m.head().solid.push_back(cone(m.head_c + glm::vec3(0.0f, 0.1f, -0.22f), 0.1f, 0.22f, cloak,
                                standing(glm::normalize(glm::vec3(0.0f, -0.3f, -1.0f)))));
  m.head().solid.push_back({ring(m.head_r * 1.02f, 0.025f),
                            m.head_c + glm::vec3(0.0f, 0.01f, 0.11f),
                            {90.0f, 0.0f, 0.0f},
                            {1.0f, 1.15f, 1.0f},
                            trim});
  add_neck(m, cloak, 0.06f);
  add_torso(m, cloak);
  const auto mantle =
      lathe("seek_mantle",
            {{0.27f, f.torso * 0.5f}, {0.25f, f.torso * 0.72f}, {0.18f, f.torso * 0.92f}, {0.08f, f.torso * 1.03f}}, 24,
            360.0f, true);
  m.torso().solid.push_back(shape(mantle, {}, cloak, {}, {1.0f, 1.0f, 0.72f}));
  m.torso().solid.push_back(block({0.0f, f.torso * 0.5f, f.chest_depth * 0.98f}, {0.03f, f.torso * 0.9f, 0.02f}, trim));
  // A robe to the shins, a glowing clasp on the belt.
  const float hem = -(f.hip_drop + f.thigh + f.shin * 0.5f);
  const auto robe = lathe("seek_robe",
                          {{0.0f, hem},
                           {0.31f, hem},
                           {0.31f, hem},
                           {0.26f, hem * 0.5f},
                           {0.19f, 0.0f},
                           {0.17f, 0.06f},
                           {0.17f, 0.06f},
                           {0.0f, 0.06f}},
                          24);
  m.hips().solid.push_back(shape(robe, {}, cloak, {}, {1.0f, 1.0f, 0.8f}));
  m.hips().solid.push_back(shape(lathe("seek_hem", {{0.312f, hem + 0.005f}, {0.295f, hem + 0.06f}}, 24), {}, trim, {},
                                 {1.01f, 1.0f, 0.81f}));
  add_belt(m, rgb(0x3B3350), trim);
  m.hips().glow.push_back(ball({0.0f, 0.02f, f.chest_depth * 0.96f + 0.012f}, {0.025f, 0.025f, 0.01f}, eyes));
  // Wide sleeves flare over the gloves.
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({0.0f, -0.01f, 0.0f}, f.arm_r * 1.5f, cloak));
    m.arm(s).solid.push_back(limb({}, {0.0f, -f.upper_arm, 0.0f}, f.arm_r * 1.1f, cloak));
    m.forearm(s).solid.push_back(cone({0.0f, 0.02f, 0.0f}, f.arm_r * 1.1f, f.forearm, cloak, {180.0f, 0.0f, 0.0f}));
    m.forearm(s).solid.back().scale = {f.arm_r * 1.1f, f.forearm, f.arm_r * 1.1f};
    m.forearm(s).solid.push_back(
        shape(lathe("seek_sleeve", {{0.06f, -0.16f}, {0.1f, -0.16f}, {0.1f, -0.16f}, {0.055f, 0.0f}}, 16),
              {0.0f, -f.forearm + 0.14f, 0.0f}, cloak));
    m.forearm(s).solid.push_back(
        shape(lathe("seek_cuff", {{0.102f, -0.16f}, {0.098f, -0.13f}}, 16), {0.0f, -f.forearm + 0.14f, 0.0f}, trim));
    m.hand(s).solid.push_back(ball({0.0f, -0.05f, 0.0f}, {0.045f, 0.058f, 0.05f}, glove));
    m.hand(s).solid.push_back(ball({0.0f, -0.03f, 0.038f}, 0.02f, glove));
  }
  add_legs(m, {shade, shade, {}, 0.12f, {rgb(0x2E2A3A), rgb(0x17141F), trim, 0.27f, 0.12f, 0.1f}});
  m.pack_at.z -= 0.04f;
  m.prop = prop_lantern();
}

Frame crewmate_frame() {
  Frame f;
  f.thigh = 0.15f;
  f.shin = 0.14f;
  f.ankle = 0.06f;
  f.hip_drop = 0.03f;
  f.hip_half = 0.15f;
  f.torso = 0.5f;
  f.neck = 0.0f;
  f.head_r = 0.37f;
  f.shoulder_half = 0.38f;
  f.shoulder_drop = 0.25f;
  f.upper_arm = 0.08f;
  f.forearm = 0.06f;
  f.leg_r = 0.12f;
  f.arm_r = 0.06f;
  f.chest_half = 0.37f;
  f.chest_depth = 0.33f;
  return f;
}

// A crewmate in one piece, for the pet that keeps the crewmate company on the home screen.
Look crewmate_suit(glm::vec4 suit) {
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

void nv_amongus(Model& m) {
  constexpr glm::vec4 red = rgb(0xD7263D), visor = rgb(0x9ED6E8), shade = rgb(0x9A1428);
  const Frame& f = m.f;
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
  m.head().solid.push_back(ball({0.0f, 0.14f, 0.27f}, {0.22f, 0.09f, 0.09f}, mix(visor, rgb(0x3F7F9A), 0.35f)));
  m.head().solid.push_back(ball({0.08f, 0.215f, 0.335f}, {0.09f, 0.03f, 0.02f}, rgb(0xFFFFFF), {0.0f, 18.0f, -6.0f}));
  m.head_c = {0.0f, 0.17f, 0.0f};
  for (int s : kSides) {
    m.arm(s).solid.push_back(ball({0.0f, -0.03f, 0.0f}, {0.06f, 0.09f, 0.08f}, red));
    m.forearm(s).solid.push_back(ball({0.0f, -0.02f, 0.0f}, {0.055f, 0.06f, 0.07f}, red));
    m.hand(s).solid.push_back(ball({0.0f, -0.03f, 0.0f}, {0.05f, 0.045f, 0.06f}, shade));
    m.leg(s).solid.push_back(limb({}, {0.0f, -f.thigh, 0.0f}, f.leg_r, red));
    m.shin(s).solid.push_back(limb({}, shin_end(f, f.leg_r), f.leg_r, red));
    m.foot(s).solid.push_back(ball({0.0f, -f.ankle + 0.06f, 0.02f}, {0.13f, 0.07f, 0.15f}, red));
    m.foot(s).solid.push_back(block({0.0f, -f.ankle + 0.012f, 0.02f}, {0.22f, 0.024f, 0.26f}, shade, 0.01f));
  }
  m.shadow = 0.46f;
  m.pack_at = {0.0f, 0.4f, -0.46f};
  // A mini crewmate in yellow keeps it company.
  Look pet = crewmate_suit(rgb(0xF5D33C));
  for (int s : kSides)
    pet.solid.push_back(ball({0.15f * static_cast<float>(s), -0.05f, 0.03f}, {0.11f, 0.12f, 0.12f}, rgb(0xF5D33C)));
  m.prop.add(pet, {0.0f, 0.14f, 0.0f}, {0.0f, -20.0f, 0.0f}, 0.42f);
}

using Dresser = void (*)(Model&);
struct Entry {
  std::string_view key;
  Frame (*frame)();
  Dresser dress;
};

const Entry kCast[] = {
    {"nvchinh", hero_frame, nvchinh},
    {"nvgirl", girl_frame, nvgirl},
    {"nvgau",
     [] {
       Frame f;
       f.thigh = 0.22f;
       f.shin = 0.2f;
       f.hip_half = 0.15f;
       f.torso = 0.5f;
       f.neck = 0.02f;
       f.head_r = 0.29f;
       f.shoulder_half = 0.32f;
       f.shoulder_drop = 0.12f;
       f.upper_arm = 0.22f;
       f.forearm = 0.2f;
       f.leg_r = 0.11f;
       f.arm_r = 0.095f;
       f.chest_half = 0.3f;
       f.chest_depth = 0.25f;
       return f;
     },
     nvgau},
    {"nv_quillo_new_01", quillo_frame, nv_quillo_new_01},
    {"nv_captain_01", captain_frame, nv_captain_01},
    {"nv_stickman_01", stick_frame, nv_stickman_01},
    {"nv_akane",
     [] {
       Frame f = girl_frame();
       f.thigh = 0.37f;
       f.shin = 0.35f;
       return f;
     },
     nv_akane},
    {"nv_congchua", girl_frame, nv_congchua},
    {"nv_fall_guy_trice", bean_frame, nv_fall_guy_trice},
    {"nv_seek", seek_frame, nv_seek},
    {"nv_quillo1", quillo_frame, nv_quillo1},
    {"nv_quillo2", quillo_frame, nv_quillo2},
    {"nv_stick1", stick_frame, nv_stick1},
    {"nv_stick2", stick_frame, nv_stick2},
    {"nv_stick3", stick_frame, nv_stick3},
    {"nv_amongus", crewmate_frame, nv_amongus},
};

bool same_parts(const Look& a, const Look& b) {
  const auto eq = [](const std::vector<Part>& x, const std::vector<Part>& y) {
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

GameObject* assemble(std::string_view key, Model& m, GameObject* parent) {
  const Frame& f = m.f;
  const std::string name(key);
  GameObject* root = GameObject::create(name, parent);
  GameObject* bones[kBones];
  bones[kHips] = node(root, "hips", {0.0f, f.hip_height(), 0.0f});
  bones[kTorso] = node(bones[kHips], "torso");
  bones[kNeck] = node(bones[kTorso], "neck", {0.0f, f.torso, 0.0f});
  bones[kHead] = node(bones[kNeck], "head", {0.0f, f.neck, 0.0f});
  for (int s : kSides) {
    const bool left = s < 0;
    const float fs = static_cast<float>(s);
    GameObject* arm =
        node(bones[kTorso], left ? "arm_l" : "arm_r", {fs * f.shoulder_half, f.torso - f.shoulder_drop, 0.0f});
    GameObject* forearm = node(arm, left ? "forearm_l" : "forearm_r", {0.0f, -f.upper_arm, 0.0f});
    GameObject* hand = node(forearm, left ? "hand_l" : "hand_r", {0.0f, -f.forearm, 0.0f});
    GameObject* leg = node(bones[kHips], left ? "leg_l" : "leg_r", {fs * f.hip_half, -f.hip_drop, 0.0f});
    GameObject* shin = node(leg, left ? "shin_l" : "shin_r", {0.0f, -f.thigh, 0.0f});
    GameObject* foot = node(shin, left ? "foot_l" : "foot_r", {0.0f, -f.shin, 0.0f});
    node(foot, left ? "anchor_foot_l" : "anchor_foot_r", {0.0f, -f.ankle, 0.03f});
    bones[left ? kArmL : kArmR] = arm;
    bones[left ? kForearmL : kForearmR] = forearm;
    bones[left ? kHandL : kHandR] = hand;
    bones[left ? kLegL : kLegR] = leg;
    bones[left ? kShinL : kShinR] = shin;
    bones[left ? kFootL : kFootR] = foot;
  }
  for (int b = 0; b < kBones; ++b) {
    std::string cache = name + "/" + kBoneNames[b];
    // The right side shares the left side's mesh when they match, so the pair draws as one.
    const int mirror = b >= kArmR && b <= kHandR ? b - (kArmR - kArmL) : b >= kLegR ? b - (kLegR - kLegL) : -1;
    if (mirror >= 0 && same_parts(m.bone[b], m.bone[mirror])) cache = name + "/" + kBoneNames[mirror];
    GameObject* part = dress(bones[b], std::string(kBoneNames[b]) + "_mesh", cache, m.bone[b]);
    if (b == kHips && part) {
      auto* r = part->get<engine::MeshRenderer>();
      r->cast_shadow = true;
      r->shadow_radius = m.shadow;
    }
  }

  GameObject* gun = node(bones[kHandR], "gun", {0.0f, -0.06f, 0.0f});
  dress(gun, "blaster", "gear/blaster", toy_blaster());
  gun->set_active(false);
  GameObject* magnet = node(bones[kHandL], "magnet_visual", {0.0f, -0.07f, 0.0f});
  dress(magnet, "horseshoe", "gear/magnet", horseshoe_magnet());
  magnet->set_active(false);
  GameObject* pack = node(bones[kTorso], "longflight_visual", m.pack_at);
  pack->transform.set_local_scale(glm::vec3(m.pack_scale));
  dress(pack, "rocket", "gear/longflight", flight_pack());
  pack->set_active(false);

  GameObject* holder = node(root, "board_holder");
  for (const char* board : {"vanchinh", "vantron", "vancamap"}) build_board(board, holder)->set_active(false);

  GameObject* props = node(root, "props", {0.72f + (m.shadow - 0.36f), 0.0f, 0.1f}, {0.0f, -20.0f, 0.0f});
  if (!m.prop.solid.empty() || !m.prop.glow.empty()) dress(props, "prop", name + "/prop", m.prop);
  return root;
}

}  // namespace

GameObject* build_character(std::string_view key, GameObject* parent) {
  const Entry* entry = &kCast[0];
  for (const Entry& e : kCast) {
    if (e.key == key) entry = &e;
  }
  Model m(entry->frame());
  entry->dress(m);
  return assemble(entry == &kCast[0] ? key : entry->key, m, parent);
}

}  // namespace game::level
