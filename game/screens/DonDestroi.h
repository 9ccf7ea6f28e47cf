#pragma once
// Keeps its object (a root) alive through scene loads.
#include "engine/scene/game_object.h"

namespace game {

class DonDestroi : public engine::Behaviour {
 public:
  void awake() override;
};

}  // namespace game
