#pragma once
// The new-best sign in the scenery: it slides along its own axis until it reaches its mark.
#include "engine/scene/game_object.h"

namespace game {

class NewHighscore : public engine::Behaviour {
 public:
  static inline engine::Ref<NewHighscore> newhigh;
  engine::Ref<engine::GameObject> getnewPosition;

  void start() override;
  void update() override;
  void backtotranform();
};

}  // namespace game
