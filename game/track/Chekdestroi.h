#pragma once
// The coin on the track: it spins once the activation sensor wakes it, flies toward the runner
// while the magnet is on, and, as the last coin of a flight trail, ends the flight when the
// runner goes past it even if he missed it.
#include "engine/scene/game_object.h"

namespace game {

class Chekdestroi : public engine::Behaviour {
 public:
  // The magnet's pull grows during a long flight; past this it would only risk overflowing, and
  // a coin at the edge of the pull's reach already arrives within a frame.
  static constexpr float kMaxPullSpeed = 300.0f;
  // How far the pull reaches: coins up to this far ahead in z, within the straight-line radius.
  static constexpr float kPullAhead = 7.0f;
  static constexpr float kPullRadius = 9.0f;
  static constexpr float kSpinDegreesPerSecond = 150.0f;

  float speed = 10;
  engine::Ref<engine::GameObject> coin;  // the spinning model, the child "Coincon"
  bool rotaychidcoi = false;
  bool alow = false;
  float spin_in = -1;  // seconds until the spin begins; below 0 when not counting down
  bool spin_counting = false;

  void start() override;
  void update() override;
};

}  // namespace game
