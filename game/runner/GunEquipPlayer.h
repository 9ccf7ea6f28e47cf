#pragma once
#include "engine/scene/game_object.h"

namespace game {

// Marks a character model's gun.
class GunEquipPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> GunEquipOfPlayer;
};

}  // namespace game
