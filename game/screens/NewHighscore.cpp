#include "game/screens/NewHighscore.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace game {

void NewHighscore::start() { newhigh = this; }

void NewHighscore::update() {
  if (!getnewPosition) return;
  engine::Transform& t = transform();
  if (glm::distance(t.position(), getnewPosition->transform.position()) > 1.0f) {
    t.translate({0, 0, -static_cast<float>(engine::time::delta())});
  }
}

void NewHighscore::backtotranform() { transform().translate({0, 0, 0.6f}); }

}  // namespace game
