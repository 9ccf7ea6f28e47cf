#pragma once
// Reads the primary pointer and turns one drag into one command for the runner: up jumps, down
// rolls, left and right change lanes. The arrow keys give the same four commands on a desktop.
#include "engine/scene/game_object.h"

namespace game {

class SwipeControls : public engine::Behaviour {
 public:
  enum class SwipeDirection : int { Null = 0, Duck = 1, Jump = 2, Right = 3, Left = 4 };

  float fSensitivity = 15;
  float fInitialX = 0, fInitialY = 0;
  float fFinalX = 0, fFinalY = 0;
  float inputX = 0, inputY = 0;
  float slope = 0;
  float fDistance = 0;
  int iTouchStateFlag = 0;
  SwipeDirection sSwipeDirection = SwipeDirection::Null;

  void awake() override;
  void update() override;
  SwipeDirection swipeDirection();
  SwipeDirection getSwipeDirection();

  // The classification of a displacement on a screen `width` pixels wide.
  static SwipeDirection classify(float dx, float dy, float width, float sensitivity = 15);

 private:
  static void issue(SwipeDirection d);
};

}  // namespace game
