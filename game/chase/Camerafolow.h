#pragma once
// The camera of the rig: pinned to the rig's anchor during a run and turned smoothly toward the
// look-at point; ends the flights once the runner is back down; the crash shake, the flight dip,
// the effect in front of the lens and the shop's flat view.
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class Playermuving;

class Camerafolow : public engine::Behaviour {
 public:
  static inline engine::Ref<Camerafolow> camfolowplayer;
  // Look-at turn rate per second; kept for the whole program.
  static inline float speed = 1.5f;
  // Render layer 10 (small trackside clutter) is only drawn this close.
  static constexpr int kNearLayer = 10;
  static constexpr float kNearLayerDistance = 15;
  // The view is chosen by the picture's shape. In portrait the angle across holds all three lanes
  // and a margin at the hero's distance and little more, so that he is as large as that allows;
  // wider pictures keep at least this tall a view.
  static constexpr float kHorizontalFov = 62.0f;
  static constexpr float kMinVerticalFov = 60.0f;
  // Where in the picture the hero is kept while running, as fractions of the half-width and
  // half-height from the centre: the middle of his body across, his outline (feet to head) all
  // round. The look-at's damped turn lags a drop from a roof or a lane change; the camera turns
  // on past it just enough to keep him there.
  static constexpr float kKeepAcross = 0.6f;
  static constexpr float kKeepOutline = 0.9f;
  // Degrees of sky kept over the horizon at the top of the picture, unless the hero needs them.
  // Flying high over a hill or a field, the ground alone is one wide stretch of one colour.
  static constexpr float kSkyAboveHorizon = 6.0f;
  static constexpr float kSkyAboveHorizonFlying = 15.0f;
  static constexpr float kMaxVerticalFov = 115.0f;
  static constexpr float kMenuFov = 60.0f;
  // The switch from the intro's last pose to the anchor (and the rig's lock onto the runner's z
  // that follows it) is eased over this many seconds instead of cut.
  static constexpr float kHandOverBlend = 0.3f;

  // --- scene values ---
  std::string Effects;  // template name
  engine::Ref<engine::GameObject> folowtofly;
  engine::Ref<engine::GameObject> tagetlockat;

  engine::Ref<engine::GameObject> child;
  bool alowcall = true;

  void awake() override;
  void late_update() override;

  void Intanceectff();
  engine::Routine Effect();
  engine::Routine dowcamwenFly();
  void ShowShop3D();
  void HideShop3D();

  // The vertical angle that gives `kHorizontalFov` across a picture of this aspect (w / h).
  static float vertical_fov_for(float aspect);
  // A run's hand-over starts: the next pinned frame eases from wherever the camera is.
  void begin_hand_over() { pinned_ = false; }
  // The rig jumped by `delta` while following: the view eases over it instead.
  void absorb_jump(const glm::vec3& delta);
  // Pinned to the anchor and no longer easing in.
  bool settled() const { return pinned_ && blend_t_ >= kHandOverBlend && fov_t_ >= kHandOverBlend; }

 private:
  void turn_to_look_at(const Playermuving* runner);
  void keep_in_frame(const Playermuving& runner);
  engine::Ref<engine::Camera> camera_;
  bool pinned_ = false;
  glm::vec3 blend_from_{0.0f};  // the camera's offset from the anchor when the easing (re)started
  float blend_t_ = kHandOverBlend;
  float fov_t_ = 0;
  float blend_weight() const;
};

}  // namespace game
