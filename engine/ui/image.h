#pragma once
// A coloured panel or a picture in its widget's rectangle, with rounded corners.
#include <glm/glm.hpp>

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class Image : public Component {
 public:
  Image() = default;
  explicit Image(glm::vec4 c, float radius = 0.0f) : color(c), corner_radius(radius) {}
  Image(TextureHandle t, glm::vec4 c = glm::vec4(1.0f)) : color(c), texture(std::move(t)) {}

  glm::vec4 color{1.0f};         // alpha included
  float corner_radius = 0.0f;    // reference units
  TextureHandle texture;         // none: a plain panel
  bool preserve_aspect = false;  // fit the picture inside the rectangle without stretching it
  float fill = 1.0f;             // share of the width shown, from the left (bars, timers)
  // Presses on it belong to the UI and do not reach the buttons underneath (dialogs over the HUD).
  bool blocks_pointer = false;
};

}  // namespace engine
