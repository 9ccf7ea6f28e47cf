#include "game/chase/folow.h"

#include "engine/core/engine.h"

namespace game {

void folow::awake() {
  distance = 20;
  height1 = 0;
}

void folow::update() {
  if (!target) return;
  glm::vec3 p = follow_step(*this, target->transform.position(), transform().position(),
                            static_cast<float>(engine::time::delta()));
  // z is set outright: a new gap moves the chaser at once.
  p.z -= distance;
  transform().set_position(p);
}

}  // namespace game
