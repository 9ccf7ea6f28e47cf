#pragma once
// The spin of a shop card's model while the card sits on the centre marker: its child "item"
// turns about its own forward axis a fixed angle each frame, faster on the board page.
#include "engine/scene/game_object.h"

namespace game {

class rotaychilditem : public engine::Behaviour {
 public:
  static constexpr float kCharacterDegrees = 1.5f;  // per frame, not per second
  static constexpr float kBoardDegrees = 4.0f;

  engine::Ref<engine::GameObject> child;
  bool istrue = false;

  void awake() override;
  void update() override;
};

}  // namespace game
