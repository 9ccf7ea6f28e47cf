#pragma once
// The scene data of the chase subsystem: the camera rig with its camera, anchor, look-at point
// and intro animation; the chaser with the inspector and his dog; the grab points and hand goals
// on the runner's characters; the runner's smooth drawing between physics steps.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace game::level {

// Seconds of the rig's intro move. It starts 0.3 s after play and must be over before the
// runner, at speed 5 from 0.8 s, reaches z = 10 (2.8 s after play).
inline constexpr float kIntroLength = 2.0f;

// The rig's controller: "menu" holds the home-screen view; flag "play" runs "intro" (the camera
// glides from a wide view of the start to its place behind the runner and calls the rig's
// events); flag "again" goes back to the home-screen view.
std::shared_ptr<const engine::AnimatorController> rig_controller();

// "camerafolow" (the rig, its Animator disabled until the screens wake it) with "folowtofly" and
// "Main Camera" under it, and the root "tagetlockat". `runner` is the object they follow.
engine::GameObject* build_camera_rig(engine::GameObject* runner);
// "emty" behind the runner, with "police" under it (hidden until the chase begins).
engine::GameObject* build_chaser(engine::GameObject* runner);
// Grab points ("catch_point") and hand goals ("grip_l", "grip_r", "magnet_handle") on every
// character of the runner, the runner's IKanimation, and the chaser's grab-point table.
void build_reach_points(engine::GameObject* runner, engine::GameObject* chaser);

// Draws everything under `runner` where its body was between its last two physics steps, so
// lane changes and jumps move smoothly at any frame rate while game code, the camera and
// contacts keep the stepped pose.
class SmoothRunnerDraw : public engine::Behaviour {
 public:
  void start() override;
  void late_update() override;
  // Hooks every renderer under the object not yet hooked; returns how many it hooked.
  int hook();

 private:
  size_t children_seen_ = 0;
  // Kept between calls: pickups add and drop gear under the runner all through a run.
  std::vector<engine::MeshRenderer*> renderers_;
};

// Without the screens nobody starts the hand-over: once a run is on, this does.
class ChaseStandIn : public engine::Behaviour {
 public:
  void late_update() override;
};

}  // namespace game::level
