/*
 * Copies the runner's x and z each frame and picks one of two fixed heights.
 */
#include "game/effects/shader.h"

#include "game/runner/Playermuving.h"

namespace game {

void shader::update() {
  if (!PlayermuvingShared::player || !playertaget) return;
  const glm::vec3 p = playertaget->transform.position();
  transform().set_position({p.x, p.y > kOverRoofs ? kRoof : kTrack, p.z});
}

}  // namespace game
