#pragma once
// The switch between the home screen and the 3D character and board shop: the shop's canvas in
// place of the menu, the runner standing still meanwhile, the camera's own view flattened and cut
// short behind the shop (it would only be drawn over), and on the way back the runner dressed
// again in what was chosen and the camera as it was.
#include <optional>

#include "engine/scene/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class Showandhide : public engine::Behaviour {
 public:
  static constexpr float kShopFarPlane = 1.81f;

  // --- scene values ---
  engine::Ref<engine::GameObject> MEnubuy;   // the shop
  engine::Ref<engine::GameObject> thismenu;  // the home screen
  engine::Ref<engine::GameObject> map;       // scenery hidden behind the shop (none: nothing)
  engine::Ref<engine::GameObject> cam;       // the camera (none: the rig's camera)

  void backcameratobehigh();
  void gotothemain();
  bool shop_open() const { return far_before_.has_value(); }

 private:
  engine::Camera* camera();
  // The far plane the camera had before the shop cut it short.
  std::optional<float> far_before_;
};

}  // namespace game
