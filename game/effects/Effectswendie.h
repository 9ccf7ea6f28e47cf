#pragma once
// A short-lived effect: half a second after it appears it removes itself.
#include "engine/scene/game_object.h"

namespace game {

class Effectswendie : public engine::Behaviour {
 public:
  void awake() override;
};

}  // namespace game
