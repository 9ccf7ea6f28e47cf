/*
 * Scales the turn by the frame time, so its speed ignores the frame rate.
 */
#include "game/effects/quaydoituong.h"

#include "engine/core/engine.h"

namespace game {

void quaydoituong::update() {
  transform().rotate({0.0f, kDegreesPerSecond * static_cast<float>(engine::time::delta()), 0.0f}, engine::Space::self);
}

}  // namespace game
