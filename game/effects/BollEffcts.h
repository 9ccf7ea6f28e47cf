#pragma once
// A burst that swells and tumbles for a second, then is gone (the gun's blast).
#include "engine/scene/game_object.h"

namespace game {

class BollEffcts : public engine::Behaviour {
 public:
  float speed = 5;  // scale gained a second, on each axis

  void awake() override;
  void update() override;
};

}  // namespace game
