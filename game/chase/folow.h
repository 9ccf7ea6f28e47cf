#pragma once
// Keeps the chaser behind its target: damped on x and y, the gap along z set outright.
#include "engine/scene/game_object.h"

namespace game {

class folow : public engine::Behaviour {
 public:
  static inline float distance = 7;  // gap behind the target along z
  static inline float height1 = 0;   // lateral offset

  // --- scene values ---
  engine::Ref<engine::GameObject> target;
  float height = 0;

  float heightDamping = 2, heightDamping1 = 2;
  float wantedHeight = 0, wantedHeight1 = 0, currentHeight = 0, currentHeight1 = 0;

  void awake() override;
  void update() override;
};

}  // namespace game
