#include "game/screens/ShipMuvinginItro.h"

#include "engine/core/engine.h"

namespace game {

void ShipMuvinginItro::start() {
  const std::string& n = game_object()->name();
  if (n == "Shipmuvingright") speed = -10;
  if (n == "Shipmuvingleft") speed = 10;
}

void ShipMuvinginItro::update() {
  engine::Transform& t = transform();
  t.translate({0, 0, speed * static_cast<float>(engine::time::delta())});
  glm::vec3 p = t.position();
  if (p.x >= 10) {
    p.x -= 100;
    t.set_position(p);
  }
}

}  // namespace game
