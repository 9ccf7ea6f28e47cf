#pragma once
// Lays copies of an effect: one when its object comes to life, or a rising helix of them.
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace game {

class ShapeSpiralControl : public engine::Behaviour {
 public:
  static constexpr int kHelixCopies = 250;

  // --- scene value ---
  engine::Template fire;

  void awake() override;

  void SpiralFireShapeVersion2();
  void SpiralFireShape();
};

}  // namespace game
