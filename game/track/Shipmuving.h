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
};

}  // namespace game
