/*
 * Computes a widget's rectangle from its parent's and writes the result to the object's transform,
 * through which the pixel conversions go. apply() does the arithmetic for a known parent
 * rectangle; refresh() first lays out the ancestors to find that rectangle. The getters lay out
 * only a widget that never was, so after a change to anchors, offset or size they answer from the
 * last layout until apply() or refresh() runs again.
 */
#include "engine/ui/ui_rect.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
glm::vec2 xy(const glm::vec4& v) { return {v.x, v.y}; }
}  // namespace

bool parent_rect_of_children(GameObject* o, glm::vec2& min, glm::vec2& size) {
  for (GameObject* at = o; at; at = at->parent()) {
    if (auto* r = at->get<UIRect>()) {
      // refresh() calls this function for the next parent up, so the ancestors are laid out from
      // the canvas down before this rectangle is read.
      r->refresh();
      min = r->rect_min();
      size = r->rect_size();
      return true;
    }
    if (auto* c = at->get<Canvas>()) {
      c->apply();
      min = glm::vec2(0.0f);
      size = c->size();
      return true;
    }
  }
  return false;
}

void UIRect::fill_parent(float inset) {
  anchor_min = glm::vec2(0.0f);
  anchor_max = glm::vec2(1.0f);
  offset = glm::vec2(0.0f);
  size = glm::vec2(-2.0f * inset);
}

glm::vec2 UIRect::rect_min() const {
  ensure();
  // The pivot is the origin of the frame: a 200 x 100 widget with a centred pivot starts at (-100,
  // -50).
  return -pivot * rect_size_;
}

glm::vec2 UIRect::rect_size() const {
  ensure();
  return rect_size_;
}

void UIRect::apply(glm::vec2 parent_min, glm::vec2 parent_size) {
  Transform& t = transform();
  // Game code that moved the transform itself meant a move: keep it as the new offset.
  if (laid_out_ && t.local_position() != written_) offset += glm::vec2(t.local_position()) - glm::vec2(written_);
  const glm::vec2 a0 = parent_min + parent_size * anchor_min;
  const glm::vec2 a1 = parent_min + parent_size * anchor_max;
  // With a parent 1000 wide, anchors at 0 and 1 and a size of -32, the width is 968. Equal anchors
  // span nothing, so size is then the whole width.
  rect_size_ = (a1 - a0) + size;
  anchor_point_ = a0 + (a1 - a0) * pivot;
  const glm::vec3 local(anchor_point_ + offset, 0.0f);
  if (t.local_position() != local) t.set_local_position(local);
  const glm::quat rot = glm::angleAxis(glm::radians(rotation), glm::vec3(0.0f, 0.0f, 1.0f));
  if (t.local_rotation() != rot) t.set_local_rotation(rot);
  const glm::vec3 sc(scale, 1.0f);
  if (t.local_scale() != sc) t.set_local_scale(sc);
  // The next apply() treats any difference from this as a move made by game code and adds it to
  // the offset.
  written_ = local;
  laid_out_ = true;
}

void UIRect::refresh() {
  glm::vec2 pmin(0.0f), psize(0.0f);
  GameObject* p = game_object()->parent();
  // Under no canvas the zero rectangle stays, so the widget gets its own size around the origin.
  if (p) parent_rect_of_children(p, pmin, psize);
  apply(pmin, psize);
}

glm::vec2 UIRect::pixel_size() const {
  ensure();
  const glm::mat4& m = transform().local_to_world();
  // The lengths of the matrix columns give the scale along each axis, whatever the rotation.
  return rect_size_ * glm::vec2(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
}

glm::vec2 UIRect::to_pixels(glm::vec2 local) const {
  ensure();
  return xy(transform().local_to_world() * glm::vec4(local, 0.0f, 1.0f));
}

glm::vec2 UIRect::to_local(glm::vec2 pixels) const {
  ensure();
  return xy(glm::inverse(transform().local_to_world()) * glm::vec4(pixels, 0.0f, 1.0f));
}

glm::vec2 UIRect::position() const {
  ensure();
  return xy(transform().local_to_world()[3]);
}

void UIRect::set_position(glm::vec2 pixels) {
  // Brings the parents' transforms and anchor_point_ up to date, as both are used below.
  refresh();
  glm::vec2 local = pixels;
  if (GameObject* p = game_object()->parent()) {
    local = xy(glm::inverse(p->transform.local_to_world()) * glm::vec4(pixels, 0.0f, 1.0f));
  }
  // An anchor point of (0, 300) and a target of (50, 280) give an offset of (50, -20).
  offset = local - anchor_point_;
  const glm::vec3 l(local, 0.0f);
  transform().set_local_position(l);
  // Without this the next apply() would take the move for game code's and add it a second time.
  written_ = l;
}

void UIRect::translate(glm::vec2 pixels) {
  refresh();
  // At a rotation of 90 degrees, (10, 0) becomes (0, 10), a move straight up.
  const glm::vec3 along = transform().rotation() * glm::vec3(pixels, 0.0f);
  set_position(position() + glm::vec2(along));
}

std::array<glm::vec2, 4> UIRect::corners() const {
  ensure();
  const glm::vec2 a = rect_min(), b = a + rect_size_;
  return {to_pixels(a), to_pixels({b.x, a.y}), to_pixels(b), to_pixels({a.x, b.y})};
}

glm::vec2 UIRect::centre() const {
  ensure();
  return to_pixels(rect_min() + rect_size_ * 0.5f);
}

bool UIRect::contains(glm::vec2 pixels) const {
  ensure();
  const glm::mat4& m = transform().local_to_world();
  // Such a matrix has no usable inverse, so the test has to come before to_local().
  if (std::abs(glm::determinant(glm::mat2(m))) < 1e-12f) return false;  // scaled to nothing
  const glm::vec2 l = to_local(pixels);
  const glm::vec2 a = rect_min(), b = a + rect_size_;
  return l.x >= a.x && l.x <= b.x && l.y >= a.y && l.y <= b.y;
}

}  // namespace engine
