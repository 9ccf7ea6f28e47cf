#pragma once
// The camera's look-at point: keeps beside the runner with damped following on x and y.
#include "engine/scene/game_object.h"

namespace game {

class TagetLockAT : public engine::Behaviour {
 public:
  // --- scene values ---
  engine::Ref<engine::GameObject> TAGETPLAYER;
  float height = 0, height1 = 0;

  float heightDamping = 2, heightDamping1 = 2;
  float wantedHeight = 0, wantedHeight1 = 0, currentHeight = 0, currentHeight1 = 0;

  void update() override;
};

}  // namespace game
