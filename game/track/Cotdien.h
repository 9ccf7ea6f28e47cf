#pragma once
// The power pole: its child "cd" (the warning lamp) blinks, half a second on, half a second off.
#include "engine/scene/game_object.h"

namespace game {

class Cotdien : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Child;
  float time = 0;
  bool onoff = false;

  void start() override;
  void update() override;
};

}  // namespace game
