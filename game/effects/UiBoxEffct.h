#pragma once
// The mystery box's confetti. On the emitter (named "imgshow") it drops a copy of its piece
// every `delay` seconds; on a piece (tagged "bum") it flies off in a random direction across
// the screen and is gone after 1.5 s.
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace game {

class UiBoxEffct : public engine::Behaviour {
 public:
  engine::Template intance;  // the piece
  float delay = 0.1f;
  float timer = 0;
  int speedx = 0, speedy = 0;  // pixels a frame

  // A speed drawn in [-15, 15); one too slow to be seen leaving is 10.
  static int draw_speed();

  void awake() override;
  void update() override;
};

}  // namespace game
