#pragma once
// The second sensor volume, for items only: an item that enters shows its model, and one that
// leaves behind the runner is removed (double coins stay).
#include "engine/scene/game_object.h"

namespace game {

class GoddCPUshow : public engine::Behaviour {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};

}  // namespace game
