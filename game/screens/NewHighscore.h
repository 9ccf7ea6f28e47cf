#pragma once
// The new-best sign in the scenery: it slides along its own axis until it reaches its mark, and
// is put away once the runner has passed it.
#include "engine/scene/game_object.h"

namespace game {

class NewHighscore : public engine::Behaviour {
 public:
  static inline engine::Ref<NewHighscore> newhigh;
  // How far the runner goes past the sign before it is put away (the camera follows behind).
  static constexpr float kPassedBy = 12;
  engine::Ref<engine::GameObject> getnewPosition;

  void start() override;
  void update() override;
  void backtotranform();
};

}  // namespace game
