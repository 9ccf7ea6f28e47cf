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
  // Round and round over the same hundred units, whichever way the train goes: one going +x
  // comes back at 10 or more, one going -x at -90 or less.
  const float heading = t.forward().x * speed;
  glm::vec3 p = t.position();
  if (heading >= 0 && p.x >= kWrapEnd) {
    p.x -= kWrapLength;
    t.set_position(p);
  } else if (heading < 0 && p.x <= kWrapEnd - kWrapLength) {
    p.x += kWrapLength;
    t.set_position(p);
  }
}

}  // namespace game
