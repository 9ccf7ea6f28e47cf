/*
 * Frame time adds up to half a second, then the child takes the stored state, which flips
 * afterwards.
 */
#include "game/track/Cotdien.h"

#include "engine/core/engine.h"

namespace game {

void Cotdien::start() { Child = game_object()->find_child("cd"); }

void Cotdien::update() {
  time += static_cast<float>(engine::time::delta());
  if (time < 0.5f) return;
  if (Child) Child->set_active(onoff);
  onoff = !onoff;
  time = 0;
}

}  // namespace game
