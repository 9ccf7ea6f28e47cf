#pragma once
// The horn of a moving train: sounded once as it comes at the runner head-on in his lane, two
// seconds before it would reach him. Sits beside the train's Shipmuving and reads its rules:
// the carriage starts rolling toward the runner when he comes within 50 of its start, at 10
// units a second, while he runs faster than 10.
#include <glm/vec3.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/world_shift.h"

namespace game {

class TrainHorn : public engine::Behaviour, public engine::WorldShiftListener {
 public:
  static constexpr float kWarning = 2.0f;      // seconds of game time before the train arrives
  static constexpr float kRollSpeed = 10.0f;   // the carriage's own speed toward the runner
  static constexpr float kRollReach = 50.0f;   // how near its start the runner sets it rolling
  static constexpr float kRunnerReach = 0.5f;  // the runner's front, ahead of his centre

  void start() override;
  void update() override;
  // The world moving is no new place for the train: the horn stays sounded.
  void on_world_shift(const glm::vec3& offset) override;

  // Seconds until a carriage front at `front` meets a runner at `runner` running at `speed`,
  // the carriage rolling from when he passes `start - kRollReach`; negative once met.
  static float seconds_to_meet(float front, float runner, float speed, float start, bool rolling);

 private:
  engine::Ref<engine::GameObject> body_;
  float front_ = 0;  // the carriage's front, from its centre along z
  glm::vec3 armed_at_{0};
  bool sounded_ = false;
};

}  // namespace game
