#pragma once
// The standard humanoid rig and its pose library. A rig is named joints under a character's root;
// each joint's pivot sits where the limb turns (shoulder, elbow, hip, knee), so a primitive mesh
// hung below it swings the way a limb does. The character faces +z.
//
//   root ─ hips ─ torso ─ head
//            │        ├─ arm_l ─ forearm_l ─ hand_l      (left is -x)
//            │        └─ arm_r ─ forearm_r ─ hand_r
//            ├─ leg_l ─ shin_l ─ foot_l
//            └─ leg_r ─ shin_r ─ foot_r
//
// Turning conventions (left-handed, x right, y up, z forward): a limb hanging down swings forward
// with a negative x angle; a knee bends with a positive one, an elbow with a negative one; the
// torso leans forward with a positive x angle and to the character's left with a positive z.
#include <string_view>

#include "engine/anim/animator.h"

namespace engine::humanoid {

inline const BoneId hips = bone_id("hips");
inline const BoneId torso = bone_id("torso");
inline const BoneId head = bone_id("head");
inline const BoneId arm_l = bone_id("arm_l");
inline const BoneId arm_r = bone_id("arm_r");
inline const BoneId forearm_l = bone_id("forearm_l");
inline const BoneId forearm_r = bone_id("forearm_r");
inline const BoneId hand_l = bone_id("hand_l");
inline const BoneId hand_r = bone_id("hand_r");
inline const BoneId leg_l = bone_id("leg_l");
inline const BoneId leg_r = bone_id("leg_r");
inline const BoneId shin_l = bone_id("shin_l");
inline const BoneId shin_r = bone_id("shin_r");
inline const BoneId foot_l = bone_id("foot_l");
inline const BoneId foot_r = bone_id("foot_r");

// Where each joint sits, in metres at scale 1 (a runner about 1.8 m tall, feet at y = 0).
struct Proportions {
  float scale = 1.0f;
  float hip_height = 0.92f;
  float spine = 0.08f;  // hips to the torso's pivot
  float shoulder_height = 0.5f;
  float shoulder_width = 0.26f;
  float neck = 0.6f;
  float upper_arm = 0.29f;
  float forearm = 0.27f;
  float hip_width = 0.11f;
  float thigh = 0.44f;
  float shin = 0.42f;
};

// Makes the joints (empty objects) under `root` and returns the hips. Meshes go on the joints or
// on children of them.
GameObject* build_skeleton(GameObject* root, const Proportions& p = {});

// The poses. Looping: idle, run, caught, fly, ride; one-shots (hold their last frame): jump,
// roll, side_left, side_right, fall.
void idle(PoseContext& c);
void run(PoseContext& c);
void jump(PoseContext& c);
void roll(PoseContext& c);
void side_left(PoseContext& c);
void side_right(PoseContext& c);
void fall(PoseContext& c);
void caught(PoseContext& c);
void fly(PoseContext& c);
void ride(PoseContext& c);

// A ready state for one of the poses above, with its usual length and looping ("run" is a
// 0.62 s stride, "roll" a 0.8 s tuck...). An unknown name gives an idle state and a log line.
AnimState state(std::string_view pose_name);

}  // namespace engine::humanoid
