/*
 * Slides a content widget horizontally by changing its offset.x, and move_to() is the one place
 * that writes it, clamping to limits() and telling the listeners. Presses set the offset directly
 * while tick() measures their speed; after the release tick() first glides on that speed, then
 * closes the gap to the chosen card. The position is read back from the widgets themselves, so
 * card and marker positions are compared in the view's own frame. The view lists itself with the
 * UI while active, and the UI's ticks drive everything that happens between presses.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
constexpr float kSnapBelowSpeed = 300.0f;  // reference units per second
}

void ScrollView::on_activated() {
  if (listed_) return;
  UISystem* ui = UISystem::find();
  if (!ui) return;  // no UI: nothing glides it
  listed_ = true;
  ui->add_scroll_view(this);
}

void ScrollView::on_deactivated() {
  if (!listed_) return;
  listed_ = false;
  if (UISystem* ui = UISystem::find()) ui->remove_scroll_view(this);
}

// The UI holds a plain pointer to this view, so it must be taken off the list before the memory
// goes; listed_ makes a second call harmless.
ScrollView::~ScrollView() { on_deactivated(); }

int ScrollView::card_count() const {
  UIRect* c = content.get();
  return c ? static_cast<int>(c->game_object()->child_count()) : 0;
}

float ScrollView::marker_x() const {
  UIRect* self = game_object()->get<UIRect>();
  if (!self) return 0.0f;
  if (UIRect* m = centre_marker.get()) return self->to_local(m->centre()).x;
  return self->rect_min().x + self->rect_size().x * 0.5f;
}

float ScrollView::card_x(int index) const {
  UIRect* self = game_object()->get<UIRect>();
  UIRect* c = content.get();
  if (!self || !c) return 0.0f;
  GameObject* card = c->game_object()->child(static_cast<size_t>(index));
  if (!card) return 0.0f;
  if (UIRect* r = card->get<UIRect>()) return self->to_local(r->centre()).x;
  return self->to_local(glm::vec2(card->transform.position())).x;
}

float ScrollView::offset() const {
  UIRect* c = content.get();
  return c ? c->offset.x : 0.0f;
}

// Works out the offsets allowed from where things are now: the current offset plus the distance
// still to travel. With offset 0, the marker at 0 and cards from 0 to 900, hi is 0 and lo is -900.
// A larger offset moves the content right, so hi is its left end.
void ScrollView::limits(float& lo, float& hi) const {
  const float o = offset();
  lo = hi = o;
  UIRect* self = game_object()->get<UIRect>();
  UIRect* c = content.get();
  if (!self || !c) return;
  const int n = card_count();
  if (snap && n > 0) {
    // Far enough each way to bring the first and the last card onto the marker.
    const float m = marker_x();
    hi = o + (m - card_x(0));
    lo = o + (m - card_x(n - 1));
  } else {
    const auto k = c->corners();
    const float left = self->to_local(k[0]).x, right = self->to_local(k[2]).x;
    const float view_left = self->rect_min().x, view_right = view_left + self->rect_size().x;
    hi = o + (view_left - left);
    lo = o + (view_right - right);
  }
  // Content narrower than the view gives crossed limits: 600 wide in a view of 1000, left edges
  // level, yields hi = 0 and lo = 400. Both become 0, which pins it to the left edge.
  if (lo > hi) lo = hi;
}

float ScrollView::value() const {
  float lo, hi;
  limits(lo, hi);
  // The offset falls as the value rises: between hi = 0 and lo = -900, an offset of -450 reads
  // 0.5. Content that cannot move reads 0 instead of dividing by nearly nothing.
  return hi - lo < 1e-4f ? 0.0f : (hi - offset()) / (hi - lo);
}

void ScrollView::set_value(float v) {
  float lo, hi;
  limits(lo, hi);
  velocity_ = 0.0f;
  snapping_ = false;
  move_to(hi - std::clamp(v, 0.0f, 1.0f) * (hi - lo));
}

void ScrollView::move_to(float x) {
  UIRect* c = content.get();
  if (!c) return;
  float lo, hi;
  limits(lo, hi);
  x = std::clamp(x, lo, hi);
  if (x == c->offset.x) return;
  c->offset.x = x;
  // limits() adds the stored offset to positions read from transforms, so the transform must
  // follow the new offset before value() is asked.
  c->refresh();
  const float v = value();
  // Iterates over a copy, so a listener may add or remove listeners without upsetting the loop.
  const auto listeners = on_value_changed;
  for (const auto& f : listeners) {
    if (f) f(v);
  }
}

int ScrollView::nearest_card() const {
  const int n = card_count();
  if (n == 0) return -1;
  const float m = marker_x();
  int best = 0;
  for (int i = 1; i < n; ++i) {
    if (std::abs(card_x(i) - m) < std::abs(card_x(best) - m)) best = i;
  }
  return best;
}

void ScrollView::snap_to(int index, bool instant) {
  const int n = card_count();
  // Also catches the -1 that nearest_card() returns for empty content, before a clamp whose upper
  // bound would be below its lower one.
  if (n == 0) return;
  index = std::clamp(index, 0, n - 1);
  velocity_ = 0.0f;
  snap_index_ = index;
  snap_target_ = offset() + (marker_x() - card_x(index));
  if (instant) {
    move_to(snap_target_);
    snapping_ = false;
    const auto listeners = on_snapped;
    for (const auto& f : listeners) {
      if (f) f(index);
    }
  } else {
    snapping_ = true;
  }
}

void ScrollView::tick(float dt) {
  if (!content || dt <= 0.0f) return;
  if (dragging_) {
    // Follow the finger's recent speed, so a flick keeps going after the release.
    const float now = drag_moved_ / dt;
    // Blends a tenfold rate towards the latest speed: a 0.02 s frame moves a fifth of the way. A
    // finger held still feeds in zeros, so the speed dies away before the release.
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
    drag_moved_ = 0.0f;
    return;
  }
  if (velocity_ != 0.0f) {
    // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second however many ticks that took.
    velocity_ *= std::pow(deceleration, dt);
    float lo, hi;
    limits(lo, hi);
    const float next = offset() + velocity_ * dt;
    move_to(next);
    // At either end the speed is dropped at once; otherwise the view would count as moving while
    // pinned there.
    if (next <= lo || next >= hi) velocity_ = 0.0f;
    if (std::abs(velocity_) < (snap ? kSnapBelowSpeed : 1.0f)) velocity_ = 0.0f;
    if (velocity_ == 0.0f && snap) snap_to(nearest_card());
    return;
  }
  if (snapping_) {
    const float o = offset();
    const float gap = snap_target_ - o;
    if (std::abs(gap) < 0.5f) {
      // Cleared before the listeners run, so one that calls snap_to() starts a new snap that is
      // not cancelled here.
      snapping_ = false;
      move_to(snap_target_);
      const auto listeners = on_snapped;
      for (const auto& f : listeners) {
        if (f) f(snap_index_);
      }
    } else {
      // Closes a share of the remaining gap: at rate 12 and 60 ticks a second that is a fifth, so
      // 100 becomes 80, then 64. The cap at 1 stops a long frame from overshooting.
      move_to(o + gap * std::min(1.0f, dt * snap_rate));
    }
  }
}

void ScrollView::press_begin(glm::vec2 at) {
  Selectable::press_begin(at);
  UIRect* self = game_object()->get<UIRect>();
  dragging_ = true;
  snapping_ = false;
  velocity_ = 0.0f;
  drag_moved_ = 0.0f;
  last_x_ = self ? self->to_local(at).x : at.x;
}

void ScrollView::press_move(glm::vec2 at) {
  if (!dragging_) return;
  UIRect* self = game_object()->get<UIRect>();
  const float x = self ? self->to_local(at).x : at.x;
  const float before = offset();
  move_to(before + (x - last_x_));
  // Counts the movement that really happened after clamping, summed over all moves since the last
  // tick, so pushing against an end builds up no speed.
  drag_moved_ += offset() - before;
  last_x_ = x;
}

void ScrollView::press_end(glm::vec2 at, bool over) {
  Selectable::press_end(at, over);
  dragging_ = false;
  // A slow release snaps straight away; a faster one leaves velocity_ alone, and tick() does the
  // snapping once the glide has slowed down.
  if (std::abs(velocity_) < (snap ? kSnapBelowSpeed : 1.0f)) {
    velocity_ = 0.0f;
    if (snap) snap_to(nearest_card());
  }
}

void ScrollView::press_cancel() { press_end({}, false); }

}  // namespace engine
