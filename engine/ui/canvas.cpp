/*
 * Fits a canvas to the screen and keeps it registered with the UI system while active; apply()
 * scales the transform by the same factor that size() divides by, so the two agree.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scale_factor() const {
  const float w = static_cast<float>(screen_width()), h = static_cast<float>(screen_height());
  if (!(w > 0 && h > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  if (fit) return std::min(w / reference.x, h / reference.y);
  // Blending in log2 gives a weighted geometric mean: 1080x2400 against 1080x1920 has ratios 1 and
  // 1.25, so a match of 0.5 gives about 1.118.
  const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
  return std::exp2(lw + (lh - lw) * match);
}

glm::vec2 Canvas::size() const {
  return glm::vec2(static_cast<float>(screen_width()), static_cast<float>(screen_height())) / scale_factor();
}

void Canvas::apply() {
  const float s = scale_factor();
  Transform& t = transform();
  if (t.local_position() != glm::vec3(0.0f)) t.set_local_position(glm::vec3(0.0f));
  if (t.local_rotation() != glm::quat(1, 0, 0, 0)) t.set_local_rotation(glm::quat(1, 0, 0, 0));
  if (t.local_scale() != glm::vec3(s, s, 1.0f)) t.set_local_scale(glm::vec3(s, s, 1.0f));
}

void Canvas::on_activated() {
  if (registered_) return;
  UISystem* ui = UISystem::find();
  if (!ui) return;  // no UI: nothing lays it out or draws it
  registered_ = true;
  ui->add_canvas(this);
}

void Canvas::on_deactivated() {
  if (!registered_) return;
  registered_ = false;
  if (UISystem* ui = UISystem::find()) ui->remove_canvas(this);
}

// Keeps the UI system from holding a dangling pointer; does nothing if the canvas was already
// deactivated.
Canvas::~Canvas() { on_deactivated(); }

}  // namespace engine
