#pragma once
// Turns its object slowly about its own upright axis: a prop on show.
#include "engine/scene/game_object.h"

namespace game {

class quaydoituong : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 50;
  void update() override;
};

}  // namespace game
