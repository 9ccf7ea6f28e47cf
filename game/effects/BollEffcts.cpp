#include "game/effects/BollEffcts.h"

#include "engine/core/engine.h"

namespace game {

void BollEffcts::awake() {
  if (engine::Engine* eng = engine::Engine::current()) eng->destroy_after(game_object(), 1.0);
}

void BollEffcts::update() {
  const float grow = speed * static_cast<float>(engine::time::delta());
  transform().set_local_scale(transform().local_scale() + glm::vec3(grow));
  // A fixed turn a frame, not a second: it tumbles faster where the frames come faster.
  transform().rotate({5.0f, 5.0f, 5.0f}, engine::Space::self);
}

}  // namespace game
