/*
 * Copies the followed object's y and z while a run is on; x stays its own.
 */
#include "game/track/checkposisonplayer.h"

#include "game/runner/run_state.h"

namespace game {

void checkposisonplayer::update() {
  if (!PlayermuvingShared::isplay || !taget) return;
  const glm::vec3 t = taget->transform.position();
  transform().set_position({transform().position().x, t.y, t.z});
}

}  // namespace game
