#pragma once
// The input object: the double tap that puts the runner on a stored hoverboard (Space does the
// same on a desktop), and a second, simpler swipe reader the scene may bind.
#include <glm/vec2.hpp>

#include "engine/scene/game_object.h"

namespace game {

class input : public engine::Behaviour {
 public:
  int checkgetmosechange = 0;
  glm::vec2 firstPressPos{0, 0}, secondPressPos{0, 0};
  glm::vec2 currentSwipe{0, 0};
  float delaytimerforitemvan = 0;
  int alow = 0;
  int alow1 = 0;
  float lasttimer = 0;
  float secontme = 0;

  void update() override;
  void getinputitemvan();
  void Swipe();

 private:
  bool hoverboard_blocked() const;
  void start_activation();
  engine::Routine activate_next_frame();
  engine::Routine reset_later();
  engine::Routine compare();
};

}  // namespace game
