/*
 * Finds the model once at start, then turns it by elapsed time, so the speed does not depend on
 * frame rate.
 */
#include "game/track/Intheitem.h"

#include "engine/core/engine.h"
#include "game/runner/run_state.h"

namespace game {

void Intheitem::start() { con = game_object()->find_child("conitem"); }

void Intheitem::update() {
  if (con) con->transform.rotate({0, 0, kTurnSpeed * static_cast<float>(engine::time::delta())});
  if (!PlayermuvingShared::isplay) engine::destroy(game_object());
}

}  // namespace game
