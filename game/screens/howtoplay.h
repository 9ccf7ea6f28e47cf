#pragma once
// The first game's swipe hints: as the runner passes fixed distances along the beginner
// stretch, a hand-drawn arrow sweeps across the screen the way to swipe: right, left, up, down.
// After the last one the run goes on at its usual speed and the overlay takes itself away.
#include "engine/scene/game_object.h"

namespace game {

class howtoplay : public engine::Behaviour {
 public:
  static inline engine::Ref<howtoplay> Howtoplay;

  engine::Ref<engine::GameObject> howtostyle;                          // "stylemuving", the moving hint
  engine::Ref<engine::GameObject> howtostylerotay;                     // its picture, "img"
  bool rightbol = true, Leftbol = true, upbol = true, downbol = true;  // not shown yet

  // One row of the hint table: where a hint starts on the screen, how it turns and moves.
  struct Hint {
    float trigger;   // the runner's forward coordinate that starts it
    float x, y;      // start, as fractions of the drawable width and height
    float rotation;  // degrees about the screen normal
    float dx, dy;    // pixels a step, along its own axes
    float fade;      // alpha lost a step
    double tick;     // seconds between steps
    int steps;
  };
  static const Hint kRight, kLeft, kUp, kDown;

  void awake() override;
  void start() override;
  void update() override;

  engine::Routine right();
  engine::Routine left();
  engine::Routine up();
  engine::Routine down();

 private:
  // Places the hint at its start; false when the overlay has no hint to move.
  bool place(const Hint& h);
  // One step of the sweep.
  void step(const Hint& h);
  float alpha_ = 1;
};

}  // namespace game
