#pragma once
// The root of a screen's widgets. Its frame is the whole drawable area in reference units: the
// 1080x1920 portrait layout scaled to the real size, blending the width and height ratios by
// `match` so that taller or wider phones keep the layout's proportions.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 reference{1080.0f, 1920.0f};
  float match = 0.5f;  // 0: follow the width, 1: the height
  // Instead of `match`: the whole reference always in view, by the smaller of the two ratios (a
  // portrait layout on a landscape screen keeps its height and gains width at the sides).
  bool fit = false;
  int sort_order = 0;  // higher draws on top and takes presses first

  // Drawable pixels per reference unit.
  float scale_factor() const;
  // The drawable area in reference units.
  glm::vec2 size() const;
  // Puts the canvas object's transform in place for the current screen size.
  void apply();

  void on_activated() override;
  void on_deactivated() override;
  ~Canvas() override;

 private:
  bool registered_ = false;
};

}  // namespace engine
