#include "game/track/Shipmuving.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "game/runner/Playermuving.h"

namespace game {

void Shipmuving::start() {
  alowmuving = true;
  con = game_object()->find_child("tauchetdi");
}

void Shipmuving::on_enable() {
  if (con) con->transform.set_position(transform().position());
}

void Shipmuving::update() {
  Playermuving* p = Playermuving::player.get();
  if (!p || !Playermuving::isplay || !con) return;
  const glm::vec3 start = transform().position();
  const float s = start.z;
  const float r = p->transform().position().z;
  if (s - 50 < r && r < s + 80 && Playermuving::speedmuving > 10) {
    con->transform.translate({0, 0, -10.0f * static_cast<float>(engine::time::delta())});
  }
  // Rewound when it has rolled far enough, and once more just before the runner leaves its
  // range, so the pattern is ready for its next use.
  if (glm::distance(con->transform.position(), start) > 45 || (r > s + 78 && r < s + 80)) {
    con->transform.set_position(start);
  }
}

}  // namespace game
