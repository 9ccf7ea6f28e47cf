#pragma once
// A springboard: whatever it touches during a run, apart from coins and its own kind, throws
// the runner up and makes him fall back faster.
#include "engine/scene/game_object.h"

namespace game {

class Onhaveitemgiay : public engine::Behaviour {
 public:
  static constexpr float kUpSpeed = 5.0f;
  static constexpr float kGravity = -15.0f;
  void on_trigger_enter(engine::Collider& other) override;
};

}  // namespace game
