#pragma once
// Where the runner's shadow falls: on a train roof while he is up there, else on the track.
// The renderer draws the shadow disc at this object's height (see build_runner_shadow).
#include "engine/scene/game_object.h"

namespace game {

class shader : public engine::Behaviour {
 public:
  static constexpr float kRoof = 3.0f, kTrack = -0.15f;
  // Running along a roof his origin is at 3.95 (a roof's top at 3, his feet 0.95 under it); the
  // highest jump from the track peaks below that.
  static constexpr float kOverRoofs = 3.9f;

  engine::Ref<engine::GameObject> playertaget;  // the runner

  void update() override;
};

}  // namespace game
