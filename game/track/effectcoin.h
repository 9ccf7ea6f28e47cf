#pragma once
// The sparkle of a coin pickup: it chimes at the pickup pitch of the moment and clears itself
// away after 0.3 s.
#include "engine/scene/game_object.h"

namespace game {

class effectcoin : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 0.3f;
  void awake() override;
};

}  // namespace game
