#pragma once
// Keeps the chaser behind its target: damped on x and y, the gap along z set outright.
#include <algorithm>

#include "engine/scene/game_object.h"

namespace game {

class folow : public engine::Behaviour {
 public:
  static inline float distance = 7;  // gap behind the target along z
  static inline float height1 = 0;   // lateral offset

  // --- scene values ---
  engine::Ref<engine::GameObject> target;
  float height = 0;

  float heightDamping = 2, heightDamping1 = 2;
  float wantedHeight = 0, wantedHeight1 = 0, currentHeight = 0, currentHeight1 = 0;

  void awake() override;
  void update() override;
};

// One frame of the damped follow the chaser and the camera's look-at point share: goals from the
// target plus the offsets, each axis moved toward its goal at its rate, y held in [-1, 7]. Writes
// the follower's goal and damped fields; returns where it stands, z level with the target.
template <typename Follower>
glm::vec3 follow_step(Follower& f, const glm::vec3& target, const glm::vec3& at, float dt) {
  f.wantedHeight = target.y + f.height;
  f.wantedHeight1 = target.x + f.height1;
  f.currentHeight = at.y + (f.wantedHeight - at.y) * std::clamp(f.heightDamping * dt, 0.0f, 1.0f);
  f.currentHeight1 = at.x + (f.wantedHeight1 - at.x) * std::clamp(f.heightDamping1 * dt, 0.0f, 1.0f);
  return {f.currentHeight1, std::clamp(f.currentHeight, -1.0f, 7.0f), target.z};
}

}  // namespace game
