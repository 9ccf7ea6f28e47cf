#pragma once
// The moving train: its body, the child "tauchetdi", rolls toward an approaching runner and
// jumps back to where the pattern put it. The object carrying this stays put and marks the start.
#include <glm/vec3.hpp>

#include "engine/scene/game_object.h"

namespace game {

class Shipmuving : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> con;
  bool alowmuving = false;
  bool alowcallgetposition = true;
  glm::vec3 savetranform{0};

  void start() override;
  void update() override;
  // Shown again for a new placement: the body back at the start. A train switched off while
  // it rolled (the sensor behind the runner does that) would otherwise come back part-way down
  // the track.
  void on_enable() override;
};

}  // namespace game
