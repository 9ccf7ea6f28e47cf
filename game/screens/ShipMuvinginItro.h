#pragma once
// A train crossing the intro scenery, round and round.
#include "engine/scene/game_object.h"

namespace game {

class ShipMuvinginItro : public engine::Behaviour {
 public:
  static constexpr float kWrapEnd = 10, kWrapLength = 100;
  float speed = 10;
  void start() override;
  void update() override;
};

}  // namespace game
