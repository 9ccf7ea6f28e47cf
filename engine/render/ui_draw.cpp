/*
 * Turns each quad into four vertices and groups consecutive quads into batches, where a new batch
 * takes the clip state set last, so set_clip must come before the quads it should cut.
 */
#include "engine/render/ui_draw.h"

namespace engine {

void UiDrawList::set_clip(bool on, glm::ivec4 rect) {
  clip_ = on;
  scissor_ = rect;
}

void UiDrawList::add(const UiQuad& q) {
  // A solid quad needs no picture, so it can ride along with whatever the current batch binds.
  const Texture* tex = q.kind == UiQuad::solid || !q.texture ? nullptr : q.texture->base();
  if (q.kind != UiQuad::solid && !tex) return;
  UiBatch* b = batches.empty() ? nullptr : &batches.back();
  const bool same_clip = b && b->clip == clip_ && (!clip_ || b->scissor == scissor_);
  // Solid, image A, solid, image B under one clip give two batches: the first opens without a
  // texture and takes A from the second quad, then B opens another at first_quad 3.
  if (!b || !same_clip || (tex && b->texture && b->texture != tex)) {
    batches.push_back({tex, static_cast<uint32_t>(quad_count()), 0, clip_, scissor_});
    b = &batches.back();
  }
  if (tex) b->texture = tex;
  ++b->quad_count;
  static constexpr glm::vec2 kSigns[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.position = q.corners[i];
    v.uv = q.uv[i];
    v.color = q.color;
    v.rect = glm::vec4(kSigns[i] * q.half_size, q.half_size);
    v.style = glm::vec4(q.radius, static_cast<float>(q.kind), 0.0f, q.outline);
    v.outline = q.outline_color;
    vertices.push_back(v);
  }
}

}  // namespace engine
