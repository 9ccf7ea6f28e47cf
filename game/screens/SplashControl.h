#pragma once
// The splash scene: two seconds, then the title screen.
#include "engine/scene/game_object.h"

namespace game {

class SplashControl : public engine::Behaviour {
 public:
  void start() override;
  engine::Routine delayload();
};

}  // namespace game
