/*
 * Schedules its own object for destruction on waking, when an engine is current.
 */
#include "game/effects/Effectswendie.h"

#include "engine/core/engine.h"

namespace game {

void Effectswendie::awake() {
  if (engine::Engine* eng = engine::Engine::current()) eng->destroy_after(game_object(), 0.5);
}

}  // namespace game
