#pragma once
// Hour-long runs. The runner goes on along +z for ever, 12 to 30 units a second, and 32-bit
// positions grow coarse as they grow: past z = 32 768 a float steps by 1/256, and the run would
// jitter on screen and step unevenly. So once he is past kFrom the whole world moves back by kBy,
// two whole scenery rotations: the scenery, the patterns, the coins, the bodies, the camera, the
// chaser and every z the game keeps (the section trigger, the cursors, the score origin...).
//
// He stays between 640 and 1920, where a float still steps by 1/8192 or finer, so a frame's move
// is the same to within 1e-4 in the first minute and in the hundredth; and he stays far beyond
// every place where the game looks at his z itself (the start line, the home pose, the first-game
// hints up to 55, the camera's hand-over at 10, the first swipes past 100).
#include "engine/core/engine.h"

namespace game {

class Recentre : public engine::Subsystem {
 public:
  static constexpr float kRotation = 640.0f;  // one whole turn of the scenery
  static constexpr float kFrom = 3 * kRotation;
  static constexpr float kBy = 2 * kRotation;

  // Between two frames, before anything of the next one has looked at the world.
  void frame_begin() override;

  // Whether a runner at z, in a run or not, takes the world back now.
  static bool due(float z, bool running);
  // Moves the world back by kBy at once (tests call it to re-centre at a chosen moment).
  static void now();
};

}  // namespace game
