/*
 * Each late update switches the content with the slot, then turns the box around the slot's
 * corners into viewport fractions of the screen.
 */
#include "game/screens/PanelCamera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace game {

void PanelCamera::late_update() {
  const bool on = slot && slot->active_in_hierarchy();
  for (auto& o : content) {
    if (o) o->set_active(on);
  }
  engine::UIRect* r = slot ? slot->get<engine::UIRect>() : nullptr;
  if (!on || !camera || !r) return;
  // At least 1, so a zero-sized screen cannot divide by zero.
  const float w = static_cast<float>(std::max(engine::screen_width(), 1));
  const float h = static_cast<float>(std::max(engine::screen_height(), 1));
  const auto k = r->corners();
  glm::vec2 lo = k[0], hi = k[0];
  for (const glm::vec2& p : k) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Corners from 100 to 300 on a width of 1000 give x 0.1, width 0.2.
  camera->viewport = {lo.x / w, lo.y / h, (hi.x - lo.x) / w, (hi.y - lo.y) / h};
}

}  // namespace game
