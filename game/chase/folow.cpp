#include "game/chase/folow.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

void folow::awake() {
  distance = 20;
  height1 = 0;
}

void folow::update() {
  if (!target) return;
  const glm::vec3 t = target->transform.position();
  wantedHeight = t.y + height;
  wantedHeight1 = t.x + height1;
  const glm::vec3 at = transform().position();
  const float dt = static_cast<float>(engine::time::delta());
  currentHeight = at.y + (wantedHeight - at.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  currentHeight1 = at.x + (wantedHeight1 - at.x) * std::clamp(heightDamping1 * dt, 0.0f, 1.0f);
  // z is set outright: a new gap moves the chaser at once.
  transform().set_position({currentHeight1, std::clamp(currentHeight, -1.0f, 7.0f), t.z - distance});
}

}  // namespace game
