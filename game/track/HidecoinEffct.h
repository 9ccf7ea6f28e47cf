#pragma once
// Hides the "hidecoin" pieces its trigger volume touches.
#include "engine/scene/game_object.h"

namespace game {

class HidecoinEffct : public engine::Behaviour {
 public:
  void on_trigger_enter(engine::Collider& other) override;
};

}  // namespace game
