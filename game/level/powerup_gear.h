#pragma once
// What the power-ups put on the runner besides the worn gear: the pickup flash, the gun's
// firing point, and the shot and its explosion as templates.
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {
class Playermuving;
}

namespace game::level {

inline constexpr std::string_view kProjectile = "gun/projectile";
inline constexpr std::string_view kExplosion = "gun/explosion";
inline constexpr std::string_view kFireBurst = "gun/fireburst";

// Registers the shot templates (again, harmlessly, for every runner built) and hangs the flash
// and the firing point on `runner`.
void add_powerup_gear(Playermuving& p, engine::GameObject* runner);

}  // namespace game::level
