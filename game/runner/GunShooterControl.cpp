#include "game/runner/GunShooterControl.h"

#include "engine/input/input.h"
#include "game/data/Soundmanager.h"

namespace game {

void GunShooterControl::awake() { instanceGunShooterControl = this; }

void GunShooterControl::update() {
  if (engine::input().key_went_down(engine::Key::a)) fire();
}

void GunShooterControl::PressGunShooter() {
  if (fire() && Soundmanager::soundmanager) Soundmanager::soundmanager->PlaySoundGunEmpty();
}

engine::GameObject* GunShooterControl::fire() {
  if (!ProjectileGun) return nullptr;
  const glm::vec3 at = PositionFire ? PositionFire->transform.position() : transform().position();
  // Turned like the template: straight down the track whatever the firing point's turn.
  return engine::instantiate(ProjectileGun, at);
}

}  // namespace game
