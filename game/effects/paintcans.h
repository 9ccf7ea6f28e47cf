#pragma once
// A spray that shows while an object named "pain" is inside this trigger volume.
#include "engine/scene/game_object.h"

namespace game {

class paintcans : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> PHUN;  // the spray

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};

}  // namespace game
