#pragma once
// The pieces the cast is put together from: the bones and their proportions, the model being
// dressed, the body parts people share (faces, hair, chests, sleeves, legs and shoes), the gear
// every character carries and the props of the home screen. Shared by characters.cpp, whose
// table says which of them each character wears.
#include <algorithm>
#include <cmath>

#include "game/level/model_kit.h"

namespace game::level::cast {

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

// A character being dressed: what each bone shows, the prop, and where the gear goes.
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
inline glm::vec3 shin_end(const Frame& f, float radius) {
  return {0.0f, -f.shin + std::max(0.0f, radius - f.ankle + 0.015f), 0.0f};
}

inline glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

// ---- body parts people share ----------------------------------------------------------------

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

struct Sleeves {
  glm::vec4 upper{0.0f}, lower{0.0f}, hand{0.0f};  // upper alpha 0: no arms
  glm::vec4 cuff{0.0f};                            // alpha 0: no cuff
  float hand_size = 1.0f;
  bool puff = false;  // a round shoulder piece
};

struct Shoe {
  glm::vec4 body{0.0f}, sole{0.0f}, accent{0.0f};  // accent alpha 0: none
  float length = 0.27f, width = 0.13f, height = 0.10f;
};

struct Legs {
  glm::vec4 thigh{0.0f}, shin{0.0f};  // thigh alpha 0: no legs
  glm::vec4 sock{0.0f};               // alpha 0: none
  float sock_height = 0.12f;
  Shoe shoe{};
};

void add_face(Model& m, glm::vec4 skin, const Face& fc);
void add_head_ball(Model& m, glm::vec4 skin);
void add_neck(Model& m, glm::vec4 c, float r = 0.055f);
// The chest and belly: a turned outline pressed flat front to back.
void add_torso(Model& m, glm::vec4 c, float widen = 1.0f);
void add_pelvis(Model& m, glm::vec4 c);
void add_belt(Model& m, glm::vec4 c, glm::vec4 buckle);
void add_arms(Model& m, const Sleeves& s);
void add_shoe(Look& l, float ankle, const Shoe& s);
void add_legs(Model& m, const Legs& g);
// Hair that covers the crown and the back and leaves the face: a sphere a little behind and above.
void add_hair_cap(Model& m, glm::vec4 c, float grow = 1.06f, float back = 0.035f, float up = 0.03f);
void add_bangs(Model& m, glm::vec4 c, int count, float pitch, float spread);

// ---- the gear every character carries -------------------------------------------------------

Look toy_blaster();
Look horseshoe_magnet();
Look flight_pack();

// ---- the home screen props ------------------------------------------------------------------

Look prop_skateboard();
Look prop_balloon(glm::vec4 c);
Look prop_honey_pot();
Look prop_gift();
Look prop_flag();
Look prop_basketball();
Look prop_school_bag();
Look prop_flower_pot();
Look prop_beach_ball();
Look prop_lantern();
Look prop_soccer_ball();
Look prop_trophy();
Look prop_traffic_cone();
Look prop_boom_box();
Look prop_cactus();

}  // namespace game::level::cast
