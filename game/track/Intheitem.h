#pragma once
// A power-up lying on the track. Its model, the child "conitem", turns slowly once the sensor
// ahead of the runner has woken this behaviour; the item goes away when the run ends.
#include "engine/scene/game_object.h"

namespace game {

class Intheitem : public engine::Behaviour {
 public:
  // Degrees per second about the model's own z axis.
  static constexpr float kTurnSpeed = 50.0f;

  engine::Ref<engine::GameObject> con;

  void start() override;
  void update() override;
};

}  // namespace game
