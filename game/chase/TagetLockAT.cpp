/*
 * Takes one shared damped step towards TAGETPLAYER each frame; x and y lag behind, z matches the
 * target at once.
 */
#include "game/chase/TagetLockAT.h"

#include "engine/core/engine.h"
#include "game/chase/folow.h"

namespace game {

void TagetLockAT::update() {
  if (!TAGETPLAYER) return;
  transform().set_position(follow_step(*this, TAGETPLAYER->transform.position(), transform().position(),
                                       static_cast<float>(engine::time::delta())));
}

}  // namespace game
