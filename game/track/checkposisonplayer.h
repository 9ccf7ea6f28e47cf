#pragma once
// Keeps its object level with the followed one in height and along the track, on its own x.
#include "engine/scene/game_object.h"

namespace game {

class checkposisonplayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> taget;  // the object followed (set in the level)
  void update() override;
};

}  // namespace game
