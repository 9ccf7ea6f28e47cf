/*
 * Keeps a value inside its range and mirrors it in the anchors of the fill and the handle. Pointer
 * positions become a share of the slider's width and go through set_value(), which clamps, updates
 * the visuals and calls listeners only if the stored value changed.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

float Slider::clamp(float v) const {
  // NaN would pass through std::clamp and then differ from every old value, itself included.
  if (!std::isfinite(v)) v = min_value_;
  const float lo = std::min(min_value_, max_value_), hi = std::max(min_value_, max_value_);
  v = std::clamp(v, lo, hi);
  // Rounding can leave a fractional range: with 0 to 2.5, 2.5 rounds to 3 and is brought back to
  // 2.
  return whole_numbers ? std::clamp(std::round(v), std::ceil(lo), std::floor(hi)) : v;
}

void Slider::set_range(float min, float max) {
  min_value_ = min;
  max_value_ = max;
  set_value(value_);
}

void Slider::set_value_without_notify(float v) {
  value_ = clamp(v);
  update_visuals();
}

void Slider::set_value(float v) {
  const float old = value_;
  set_value_without_notify(v);
  if (value_ == old) return;
  const auto listeners = on_value_changed;
  for (const auto& f : listeners) {
    if (f) f(value_);
  }
}

float Slider::normalized() const {
  const float span = max_value_ - min_value_;
  // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::abs(span) < 1e-12f ? 0.0f : (value_ - min_value_) / span;
}

void Slider::update_visuals() {
  const float t = normalized();
  if (UIRect* f = fill.get()) {
    f->anchor_min.x = 0.0f;
    f->anchor_max.x = t;
  }
  if (UIRect* h = handle.get()) {
    h->anchor_min.x = h->anchor_max.x = t;
  }
}

void Slider::drag_to(glm::vec2 at) {
  UIRect* r = game_object()->get<UIRect>();
  if (!r || r->rect_size().x <= 0) return;
  const float t = (r->to_local(at).x - r->rect_min().x) / r->rect_size().x;
  set_normalized(std::clamp(t, 0.0f, 1.0f));
}

void Slider::press_begin(glm::vec2 at) {
  Selectable::press_begin(at);
  drag_to(at);
}

void Slider::press_move(glm::vec2 at) {
  if (pressed_) drag_to(at);
}

}  // namespace engine
