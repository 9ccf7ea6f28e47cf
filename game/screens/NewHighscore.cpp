#include "game/screens/NewHighscore.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "game/runner/Playermuving.h"

namespace game {

void NewHighscore::start() { newhigh = this; }

void NewHighscore::update() {
  engine::Transform& t = transform();
  // Out of sight behind the camera once the runner is well past: only then does it go.
  if (Playermuving* p = PlayermuvingShared::player.get()) {
    if (p->transform().position().z > t.position().z + kPassedBy) {
      game_object()->set_active(false);
      return;
    }
  }
  if (!getnewPosition) return;
  if (glm::distance(t.position(), getnewPosition->transform.position()) > 1.0f) {
    t.translate({0, 0, -static_cast<float>(engine::time::delta())});
  }
}

void NewHighscore::backtotranform() { transform().translate({0, 0, 0.6f}); }

}  // namespace game
