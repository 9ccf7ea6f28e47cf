#pragma once
// The camera of the rig: pinned to the rig's anchor during a run and turned smoothly toward the
// look-at point; ends the flights once the runner is back down; the crash shake, the flight dip,
// the effect in front of the lens and the shop's flat view.
#include <string>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class Camerafolow : public engine::Behaviour {
 public:
  static inline engine::Ref<Camerafolow> camfolowplayer;
  // Look-at turn rate per second; kept for the whole program.
  static inline float speed = 1.5f;
  // Render layer 10 (small trackside clutter) is only drawn this close.
  static constexpr int kNearLayer = 10;
  static constexpr float kNearLayerDistance = 15;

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

 private:
  engine::Ref<engine::Camera> camera_;
};

}  // namespace game
