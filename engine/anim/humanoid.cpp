/*
 * Builds the joint tree of a humanoid and poses it from one number, the phase of the clip. A pose
 * function keeps nothing between calls: it shapes c.phase into a few curves, mostly sines for
 * loops and ramps for one-shots, and scales angles in degrees by them. state() pairs a pose
 * function with its length and looping so it can be asked for by name. The joint names made by
 * build_skeleton() must match those the header interns as bone ids, since the poses address joints
 * through those ids.
 */
#include "engine/anim/humanoid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine::humanoid {

namespace {

constexpr float kTau = 6.2831853f;
// Takes turns, not radians: wave(0.25) is 1 and wave(0.5) is back near 0.
float wave(float turns) { return std::sin(kTau * turns); }
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Flat at both ends, so motion starts and stops without a jerk: 0.25 gives about 0.16, 0.5 gives
// 0.5.
float smooth(float x) {
  x = clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}
// Rises over `in` of the clip, holds, and falls over the last `out`: one-shots ease in and out of
// whatever state comes next.
float hump(float t, float in, float out) { return clamp01(t / in) * clamp01((1.0f - t) / out); }

GameObject* joint(const char* name, GameObject* parent, glm::vec3 at) {
  GameObject* o = GameObject::create(name, parent);
  if (o) o->transform.set_local_position(at);
  return o;
}

}  // namespace

GameObject* build_skeleton(GameObject* root, const Proportions& p) {
  const float s = p.scale;
  // Positions are relative to the parent joint, so heights add up: at scale 1 the shoulders sit at
  // 0.92 + 0.08 + 0.5 = 1.5 and the hands at 0.94.
  GameObject* h = joint("hips", root, {0, p.hip_height * s, 0});
  GameObject* t = joint("torso", h, {0, p.spine * s, 0});
  joint("head", t, {0, p.neck * s, 0});
  for (int side = -1; side <= 1; side += 2) {
    const bool left = side < 0;
    GameObject* arm = joint(left ? "arm_l" : "arm_r", t, {side * p.shoulder_width * s, p.shoulder_height * s, 0});
    GameObject* fore = joint(left ? "forearm_l" : "forearm_r", arm, {0, -p.upper_arm * s, 0});
    joint(left ? "hand_l" : "hand_r", fore, {0, -p.forearm * s, 0});
    GameObject* leg = joint(left ? "leg_l" : "leg_r", h, {side * p.hip_width * s, -0.04f * s, 0});
    GameObject* shin = joint(left ? "shin_l" : "shin_r", leg, {0, -p.thigh * s, 0});
    joint(left ? "foot_l" : "foot_r", shin, {0, -p.shin * s, 0});
  }
  return h;
}

void idle(PoseContext& c) {
  const float b = wave(c.phase);  // one slow breath a cycle
  c.offset(hips, {0, 0.006f * b, 0});
  c.rotate(torso, {3 + 2 * b, 0, 0});
  // The head turns at half the breathing rate: over phase 0 to 1 it goes 0, 10, 0 degrees, so the
  // loop still meets itself.
  c.rotate(head, {-2 - 1.5f * b, 10 * wave(c.phase * 0.5f), 0});
  c.rotate(arm_l, {2 * b, 0, -6 - 1.5f * b});
  c.rotate(arm_r, {2 * b, 0, 6 + 1.5f * b});
  c.rotate(forearm_l, {-12, 0, 0});
  c.rotate(forearm_r, {-12, 0, 0});
  c.rotate(leg_l, {0, 0, -2});
  c.rotate(leg_r, {0, 0, 2});
}

void run(PoseContext& c) {
  // One cycle is two strides: the left leg leads for the first half.
  const float s = wave(c.phase);
  // A quarter cycle off s, so k peaks while the legs pass each other: at phase 0 s is 0 and k is
  // 1, giving the left knee 12 + 75 = 87 degrees and the right 12; at 0.5 they swap.
  const float k = std::cos(kTau * c.phase);
  const float bounce = std::cos(2 * kTau * c.phase);  // twice a cycle, once per footfall
  c.offset(hips, {0, 0.035f * bounce - 0.03f, 0});
  c.rotate(hips, {0, 10 * s, 4 * s});  // the hip drops toward the swinging leg
  // The torso hangs from the hips, so its twist of -15 against their 10 leaves about -5 at the
  // shoulders, and the head's 5 cancels that to keep the face ahead.
  c.rotate(torso, {14 + 3 * bounce, -15 * s, -3 * s});
  c.rotate(head, {-9 + 2 * bounce, 5 * s, 0});
  // Legs swing opposite each other; the knee folds most while its leg passes forward.
  c.rotate(leg_l, {-42 * s, 0, -2});
  c.rotate(leg_r, {42 * s, 0, 2});
  c.rotate(shin_l, {12 + 75 * std::max(0.0f, k), 0, 0});
  c.rotate(shin_r, {12 + 75 * std::max(0.0f, -k), 0, 0});
  c.rotate(foot_l, {-12 * s, 0, 0});
  c.rotate(foot_r, {12 * s, 0, 0});
  // Arms against the legs, elbows bent, a little out from the body.
  c.rotate(arm_l, {38 * s, 0, -14});
  c.rotate(arm_r, {-38 * s, 0, 14});
  c.rotate(forearm_l, {-78 + 14 * s, 0, 0});
  c.rotate(forearm_r, {-78 - 14 * s, 0, 0});
}

void jump(PoseContext& c) {
  const float t = c.phase;
  // Full between t 0.35 and about 0.66, then down to 0.25 at t 1 rather than 0, so the held last
  // frame keeps the legs a little bent.
  const float tuck = smooth(t / 0.35f) * clamp01((1.0f - t) / 0.45f + 0.25f);
  const float reach = hump(t, 0.2f, 0.6f);
  c.offset(hips, {0, 0.06f * tuck, 0});
  c.rotate(torso, {12 * tuck, 0, 0});
  c.rotate(head, {-12 * tuck, 0, 0});
  c.rotate(leg_l, {-62 * tuck, 0, -6 * tuck});
  c.rotate(leg_r, {-48 * tuck, 0, 6 * tuck});
  c.rotate(shin_l, {105 * tuck, 0, 0});
  c.rotate(shin_r, {95 * tuck, 0, 0});
  c.rotate(foot_l, {20 * tuck, 0, 0});
  c.rotate(foot_r, {20 * tuck, 0, 0});
  c.rotate(arm_l, {-40 - 95 * reach, 0, -25 * reach});
  c.rotate(arm_r, {-40 - 95 * reach, 0, 25 * reach});
  c.rotate(forearm_l, {-35 * reach, 0, 0});
  c.rotate(forearm_r, {-35 * reach, 0, 0});
}

void roll(PoseContext& c) {
  const float t = c.phase;
  // Is 1 from t 0.12 to 0.85 and 0 at both ends, so everything scaled by it returns to rest.
  const float crouch = hump(t, 0.12f, 0.15f);
  // A forward somersault about the lowered hips, well inside the crouch.
  const float spin = 360.0f * smooth((t - 0.12f) / 0.7f);
  c.offset(hips, {0, -0.42f * crouch, 0.05f * crouch});
  // Not scaled by crouch, because the turn must complete. It runs from t 0.12 to 0.82, and 360
  // degrees is the same attitude as 0, so the hips finish upright.
  c.rotate(hips, {spin, 0, 0});
  c.rotate(torso, {72 * crouch, 0, 0});
  c.rotate(head, {35 * crouch, 0, 0});
  c.rotate(leg_l, {-105 * crouch, 0, -4 * crouch});
  c.rotate(leg_r, {-105 * crouch, 0, 4 * crouch});
  c.rotate(shin_l, {135 * crouch, 0, 0});
  c.rotate(shin_r, {135 * crouch, 0, 0});
  c.rotate(arm_l, {-70 * crouch, 0, 12 * crouch});
  c.rotate(arm_r, {-70 * crouch, 0, -12 * crouch});
  c.rotate(forearm_l, {-95 * crouch, 0, 0});
  c.rotate(forearm_r, {-95 * crouch, 0, 0});
}

namespace {
// side = +1 dodges to the character's left (-x), -1 to the right.
void side_step(PoseContext& c, float side) {
  const float k = hump(c.phase, 0.3f, 0.55f);
  const bool left = side > 0;
  // Lead means the side being dodged to. Swapping bones here and multiplying the y and z angles by
  // side lets one set of numbers serve both ways: the hips roll 8 degrees or -8.
  const BoneId lead_leg = left ? leg_l : leg_r, trail_leg = left ? leg_r : leg_l;
  const BoneId lead_shin = left ? shin_l : shin_r, trail_shin = left ? shin_r : shin_l;
  const BoneId lead_arm = left ? arm_l : arm_r, trail_arm = left ? arm_r : arm_l;
  c.offset(hips, {0, -0.04f * k, 0});
  c.rotate(hips, {0, 0, 8 * side * k});
  c.rotate(torso, {8 * k, -6 * side * k, 16 * side * k});
  c.rotate(head, {0, 0, -12 * side * k});
  c.rotate(lead_leg, {-10 * k, 0, -26 * side * k});
  c.rotate(trail_leg, {8 * k, 0, -12 * side * k});
  c.rotate(lead_shin, {22 * k, 0, 0});
  c.rotate(trail_shin, {35 * k, 0, 0});
  // Arms fling out for balance, the trailing one higher.
  c.rotate(lead_arm, {-10 * k, 0, -40 * side * k});
  c.rotate(trail_arm, {-20 * k, 0, -70 * side * k});
  c.rotate(left ? forearm_l : forearm_r, {-30 * k, 0, 0});
  c.rotate(left ? forearm_r : forearm_l, {-20 * k, 0, 0});
}
}  // namespace

void side_left(PoseContext& c) { side_step(c, 1.0f); }
void side_right(PoseContext& c) { side_step(c, -1.0f); }

void fall(PoseContext& c) {
  // Knocked flat on the back: fast at first, then settling.
  const float e = 1.0f - (1.0f - c.phase) * (1.0f - c.phase);
  // e is already 0.75 at half time and ends at 1 with no return, so the body stays down. The hips'
  // -80 and the torso's -10 add up to lay the back at -90.
  c.offset(hips, {0, -0.72f * e, -0.15f * e});
  c.rotate(hips, {-80 * e, 0, 0});
  c.rotate(torso, {-10 * e, 0, 0});
  c.rotate(head, {-20 * e, 0, 0});
  c.rotate(arm_l, {-140 * e, 0, -45 * e});
  c.rotate(arm_r, {-140 * e, 0, 45 * e});
  c.rotate(forearm_l, {-20 * e, 0, 0});
  c.rotate(forearm_r, {-20 * e, 0, 0});
  c.rotate(leg_l, {-55 * e, 0, -8 * e});
  c.rotate(leg_r, {-35 * e, 0, 8 * e});
  c.rotate(shin_l, {35 * e, 0, 0});
  c.rotate(shin_r, {15 * e, 0, 0});
}

void caught(PoseContext& c) {
  // Hoisted by the collar: arms up, legs kicking.
  const float s = wave(c.phase), s2 = wave(c.phase + 0.25f);
  c.offset(hips, {0, 0.12f + 0.015f * s2, 0});
  c.rotate(torso, {-6, 0, 4 * s});
  c.rotate(head, {18 + 6 * s2, 8 * s, 0});
  c.rotate(arm_l, {-165, 0, -12 + 8 * s});
  c.rotate(arm_r, {-165, 0, 12 - 8 * s});
  c.rotate(forearm_l, {-20 - 10 * s2, 0, 0});
  c.rotate(forearm_r, {-20 + 10 * s2, 0, 0});
  c.rotate(leg_l, {-25 * s, 0, -4});
  c.rotate(leg_r, {25 * s, 0, 4});
  // s2 runs a quarter cycle ahead of s, so the knees fold out of step with the leg swing, each
  // between 10 and 60 degrees.
  c.rotate(shin_l, {35 + 25 * s2, 0, 0});
  c.rotate(shin_r, {35 - 25 * s2, 0, 0});
}

void fly(PoseContext& c) {
  const float s = wave(c.phase);
  c.offset(hips, {0, 0.04f * s, 0});
  c.rotate(hips, {28, 0, 3 * s});
  c.rotate(torso, {8, 0, 0});
  // Undoes most of the lean of hips and torso, 28 + 8 = 36 degrees, so the face points only about
  // 6 below level.
  c.rotate(head, {-30, 0, 0});
  c.rotate(leg_l, {22 + 4 * s, 0, -4});
  c.rotate(leg_r, {18 - 4 * s, 0, 4});
  c.rotate(shin_l, {28 + 6 * s, 0, 0});
  c.rotate(shin_r, {34 - 6 * s, 0, 0});
  c.rotate(foot_l, {30, 0, 0});
  c.rotate(foot_r, {30, 0, 0});
  c.rotate(arm_l, {28 + 3 * s, 0, -18});
  c.rotate(arm_r, {28 - 3 * s, 0, 18});
  c.rotate(forearm_l, {-15, 0, 0});
  c.rotate(forearm_r, {-15, 0, 0});
}

void ride(PoseContext& c) {
  // Surfing stance on a board: knees soft, body turned a little, arms out and swaying.
  const float s = wave(c.phase), b = std::cos(2 * kTau * c.phase);
  c.offset(hips, {0, -0.2f + 0.02f * b, 0});
  c.rotate(hips, {0, 22, 0});
  c.rotate(torso, {16, -12, 6 * s});
  c.rotate(head, {-10, -12, -4 * s});
  c.rotate(leg_l, {-38, 0, -12});
  c.rotate(leg_r, {-22, 0, 14});
  c.rotate(shin_l, {62 + 4 * b, 0, 0});
  c.rotate(shin_r, {48 + 4 * b, 0, 0});
  c.rotate(foot_l, {-24, 0, 0});
  c.rotate(foot_r, {-22, 0, 0});
  c.rotate(arm_l, {-15, 0, -55 - 10 * s});
  // Both arms take the same -10 * s, so they tilt together like a beam: at s = 1 the left is at
  // -65 and the right at 40.
  c.rotate(arm_r, {-5, 0, 50 - 10 * s});
  c.rotate(forearm_l, {-25, 0, 0});
  c.rotate(forearm_r, {-25, 0, 0});
}

AnimState state(std::string_view pose_name) {
  struct Entry {
    std::string_view name;
    void (*fn)(PoseContext&);
    float length;
    bool loop;
  };
  static constexpr Entry kPoses[] = {
      {"idle", idle, 2.4f, true},
      {"run", run, 0.62f, true},
      {"jump", jump, 0.75f, false},
      {"roll", roll, 0.8f, false},
      {"side_left", side_left, 0.35f, false},
      {"side_right", side_right, 0.35f, false},
      {"fall", fall, 0.9f, false},
      {"caught", caught, 0.55f, true},
      {"fly", fly, 1.3f, true},
      {"ride", ride, 1.1f, true},
  };
  for (const Entry& e : kPoses) {
    if (e.name == pose_name) {
      AnimState s;
      s.name = std::string(e.name);
      s.pose = e.fn;
      s.length = e.length;
      s.loop = e.loop;
      return s;
    }
  }
  // Keeps the name that was asked for, not "idle". The 2.4 below repeats the table's idle length,
  // so change both together.
  log::warn("no humanoid pose named '{}'; using idle", pose_name);
  AnimState s;
  s.name = std::string(pose_name);
  s.pose = idle;
  s.length = 2.4f;
  return s;
}

}  // namespace engine::humanoid
