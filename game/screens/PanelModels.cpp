#include "game/screens/PanelModels.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/services/ads.h"
#include "engine/services/services.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {
// An advert over the whole screen: overlay cameras draw after every canvas, so the models would
// stand on top of it.
bool covered() {
  engine::Services* s = engine::Services::find();
  return s && s->ads().full_screen_showing();
}
}  // namespace

void PanelModels::place() {
  const bool on = slot && slot->active_in_hierarchy() && !covered();
  if (content && content->active_self() != on) content->set_active(on);
  engine::UIRect* r = slot ? slot->get<engine::UIRect>() : nullptr;
  if (!on || !r) return;
  if (camera) {
    const float w = static_cast<float>(std::max(engine::screen_width(), 1));
    const float h = static_cast<float>(std::max(engine::screen_height(), 1));
    const auto k = r->corners();
    glm::vec2 lo = k[0], hi = k[0];
    for (const glm::vec2& p : k) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    engine::Camera* c = camera.get();
    c->orthographic = true;
    c->orthographic_size = std::max((hi.y - lo.y) * 0.5f, 1.0f) * kUnitsPerPixel;
    // Depth only as deep as the models go: the depth buffer's steps stay finer than a face.
    c->near_plane = kEyeDistance - kDepth;
    c->far_plane = kEyeDistance + kDepth;
    c->viewport = {lo.x / w, lo.y / h, (hi.x - lo.x) / w, (hi.y - lo.y) / h};
    engine::Transform& t = c->game_object()->transform;
    t.set_position(origin + glm::vec3((lo + hi) * 0.5f * kUnitsPerPixel, -kEyeDistance));
    t.set_rotation(glm::quat(1, 0, 0, 0));
  }
  for (Pin& p : pins) {
    if (!p.anchor || !p.model) continue;
    if (p.follow_shown) {
      const bool shown = p.anchor->active_in_hierarchy();
      if (p.model->active_self() != shown) p.model->set_active(shown);
    }
    if (!p.model->active_self()) continue;
    const engine::Transform& a = p.anchor->transform;
    const glm::mat4& m = a.local_to_world();
    // Pixels per anchor unit, read off the widget it stands on (the anchor itself turns out of
    // the screen's plane), the same on every axis so nothing is squashed.
    engine::GameObject* under = p.anchor->parent();
    const float px = under ? glm::length(glm::vec2(under->transform.local_to_world()[0])) : 1.0f;
    engine::Transform& t = p.model->transform;
    t.set_position(origin + glm::vec3(m[3].x, m[3].y, 0.0f) * kUnitsPerPixel);
    t.set_rotation(a.rotation() * p.turn);
    t.set_local_scale(glm::vec3(px * p.size * kUnitsPerPixel));
  }
}

}  // namespace game
