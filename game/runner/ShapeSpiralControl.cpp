#include "game/runner/ShapeSpiralControl.h"

#include <cmath>

namespace game {

void ShapeSpiralControl::awake() { SpiralFireShapeVersion2(); }

// The copy rides on this object, so it goes when this does.
void ShapeSpiralControl::SpiralFireShapeVersion2() {
  if (!fire) return;
  engine::instantiate(fire, transform().position(), transform().rotation(), game_object());
}

void ShapeSpiralControl::SpiralFireShape() {
  if (!fire) return;
  glm::vec3 at{0.0f};
  for (int i = 0; i < kHelixCopies; ++i) {
    // A sixth of a turn per 0.1 of a, rising 0.03 a step.
    const float a = static_cast<float>(i) * 0.1f;
    at += glm::vec3(0.2f * std::cos(a * 1.0471967f), 0.03f, 0.2f * std::sin(a * 1.0471967f));
    engine::instantiate(fire, at);
  }
}

}  // namespace game
