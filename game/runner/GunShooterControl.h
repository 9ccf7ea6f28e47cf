#pragma once
// The firing point of the gun: each shot is a fresh projectile sent down the track. The key A
// fires as well, which is how the gun is tried out on a desk.
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace game {

class GunShooterControl : public engine::Behaviour {
 public:
  static inline engine::Ref<GunShooterControl> instanceGunShooterControl;

  // --- scene values ---
  engine::Template ProjectileGun;
  engine::Ref<engine::GameObject> PositionFire;

  void awake() override;
  void update() override;

  void PressGunShooter();

 private:
  engine::GameObject* fire();
};

}  // namespace game
