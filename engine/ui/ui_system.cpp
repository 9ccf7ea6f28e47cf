/*
 * Places, presses and draws the widgets by walking the object tree under a canvas, parent before
 * child. Layout runs at the start of hit testing, of the late pass and of drawing, so all three
 * see current rects. Drawing and hit testing share one order (canvases by sort order, then the
 * tree), and the two walks must stay alike or presses would land on something other than what is
 * on top. A claimed press is kept in pressed_ from down to up, unless it is cancelled or a scroll
 * view takes it over.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ui_draw.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Children are placed inside the nearest rect above them: an object without a UIRect hands its
// parent's box on unchanged.
void layout_node(GameObject* o, glm::vec2 pmin, glm::vec2 psize) {
  if (!o->active_in_hierarchy() || o->destroying()) return;  // laid out when shown again
  if (UIRect* r = o->get<UIRect>()) {
    // The rect has to be applied before it is read back, as its children are measured from the
    // result.
    r->apply(pmin, psize);
    pmin = r->rect_min();
    psize = r->rect_size();
  }
  for (GameObject* c : o->children()) layout_node(c, pmin, psize);
}

// 2D affine maps of drawable pixels, for the pressed button's shrink.
glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// What a node inherits from those above it. draw_node takes it by value, so a change reaches the
// node's descendants but not its siblings.
struct DrawState {
  float alpha = 1.0f;
  glm::vec4 tint{1.0f};
  // Applied to points already in pixels. extra_scale carries the same shrink as a plain number,
  // for lengths such as a corner radius, so both must change together.
  glm::mat3 extra{1.0f};
  float extra_scale = 1.0f;
  bool clip = false;
  // Left, low y, width and height in pixels; it means nothing while clip is false.
  glm::ivec4 scissor{0};
};

// The length of the x axis after the transform, so turning a rect does not change it.
float pixels_per_unit(const UIRect& r) { return glm::length(glm::vec2(r.transform().local_to_world()[0])); }

void draw_image(const Image& img, const UIRect& r, const DrawState& st, UiDrawList& out) {
  glm::vec4 color = img.color * st.tint;
  color.w *= st.alpha;
  if (color.w <= 0.001f || img.fill <= 0.0f) return;
  glm::vec2 a = r.rect_min(), size = r.rect_size();
  // v runs downwards against y: the corner with the lowest y reads v = 1.
  glm::vec2 uv0(0.0f, 1.0f), uv1(1.0f, 0.0f);
  if (img.preserve_aspect && img.texture && img.texture->height() > 0 && size.y > 0) {
    const float want = static_cast<float>(img.texture->width()) / static_cast<float>(img.texture->height());
    // Fits the picture inside the rect. A square picture in a 200 by 100 rect has want = 1, and 2
    // > 1 gives 100 by 100, moved in by 50 on the left.
    const glm::vec2 fit = size.x / size.y > want ? glm::vec2(size.y * want, size.y) : glm::vec2(size.x, size.x / want);
    a += (size - fit) * 0.5f;
    size = fit;
  }
  // Width and u are cut by the same share, so the picture is uncovered from the left and not
  // squeezed: at 0.25, a 200 wide image draws 50 wide with u ending at 0.25.
  const float fill = std::min(img.fill, 1.0f);
  size.x *= fill;
  uv1.x = fill;
  const glm::vec2 b = a + size;
  UiQuad q;
  q.corners[0] = apply(st.extra, r.to_pixels(a));
  q.corners[1] = apply(st.extra, r.to_pixels({b.x, a.y}));
  q.corners[2] = apply(st.extra, r.to_pixels(b));
  q.corners[3] = apply(st.extra, r.to_pixels({a.x, b.y}));
  q.uv[0] = uv0;
  q.uv[1] = {uv1.x, uv0.y};
  q.uv[2] = uv1;
  q.uv[3] = {uv0.x, uv1.y};
  if (img.texture) {
    // A picture in an atlas reads its own part of it.
    const glm::vec4 r = img.texture->uv_rect();
    // Here r is the texture's part of the atlas, not the widget's rect. For a part spanning u 0.5
    // to 1, a u of 0.25 becomes 0.625. The fill must already be in uv, since it is a share of the
    // picture and not of the atlas.
    for (glm::vec2& uv : q.uv) uv = {r.x + (r.z - r.x) * uv.x, r.y + (r.w - r.y) * uv.y};
  }
  const float ppu = pixels_per_unit(r) * st.extra_scale;
  // Measured between mapped corners, so a button's shrink is already in it, while the radius needs
  // ppu. The radius stops at half the shorter side: 30 on a 100 by 40 pixel quad becomes 20.
  q.half_size = glm::vec2(glm::length(q.corners[1] - q.corners[0]), glm::length(q.corners[3] - q.corners[0])) * 0.5f;
  q.radius = std::min(img.corner_radius * ppu, std::min(q.half_size.x, q.half_size.y));
  q.kind = img.texture ? UiQuad::image : UiQuad::solid;
  q.texture = img.texture.get();
  q.color = color;
  out.add(q);
}

void draw_text(Text& t, const UIRect& r, const DrawState& st, UiDrawList& out) {
  glm::vec4 color = t.color * st.tint;
  color.w *= st.alpha;
  if (color.w <= 0.001f || t.text.empty()) return;
  Font* f = t.font();
  if (!f) return;
  const TextLayout& l = t.layout();
  glm::vec4 outline = t.outline_color * st.tint;
  outline.w *= st.alpha;
  const float s = l.font_size / Font::kBakeSize;
  // Dividing by s turns the outline's width into pixels of the baked glyph, which are then turned
  // into field distance. With s = 0.5, an outline of 3 is 6 baked pixels. The cap limits how far
  // into the field it reaches.
  const float sdf_outline = t.outline > 0 && s > 0 ? std::min(t.outline / s * Font::kDistancePerPixel, 0.45f) : 0.0f;
  for (const TextLayout::Quad& g : l.quads) {
    UiQuad q;
    q.corners[0] = apply(st.extra, r.to_pixels(g.min));
    q.corners[1] = apply(st.extra, r.to_pixels({g.max.x, g.min.y}));
    q.corners[2] = apply(st.extra, r.to_pixels(g.max));
    q.corners[3] = apply(st.extra, r.to_pixels({g.min.x, g.max.y}));
    q.uv[0] = g.uv_min;
    q.uv[1] = {g.uv_max.x, g.uv_min.y};
    q.uv[2] = g.uv_max;
    q.uv[3] = {g.uv_min.x, g.uv_max.y};
    q.kind = UiQuad::text;
    q.texture = f->atlas().get();
    q.color = color;
    q.outline_color = outline;
    q.outline = sdf_outline;
    out.add(q);
  }
}

// Rounds outwards so that no partly covered pixel is lost: x from 10.4 to 20.2 gives 10 with width
// 11. For a turned rect this is the upright box around it.
glm::ivec4 bounds_of(const std::array<glm::vec2, 4>& k) {
  glm::vec2 lo = k[0], hi = k[0];
  for (const glm::vec2& p : k) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::ivec2 a(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)));
  const glm::ivec2 b(static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y)));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Boxes that do not meet give a size of zero, not a negative one: x 0 to 10 against 20 to 30 has
// x1 - x0 = -10, held to 0.
glm::ivec4 intersect(glm::ivec4 a, glm::ivec4 b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void draw_node(GameObject* o, DrawState st, UiDrawList& out) {
  if (!o->active_in_hierarchy() || o->destroying()) return;
  UIRect* r = o->get<UIRect>();
  if (r) {
    st.alpha *= r->alpha;
    // Alpha multiplies down the tree, so a faded-out parent ends the walk for its whole subtree.
    if (st.alpha <= 0.001f) return;
    if (auto* b = o->get<Button>()) {
      st.tint *= b->tint();
      const float s = b->draw_scale();
      if (s != 1.0f) {
        // The centre is taken after the shrinks inherited so far, which is why m goes on the left
        // of extra below.
        const glm::vec2 c = apply(st.extra, r->centre());
        glm::mat3 m(1.0f);
        m[0][0] = m[1][1] = s;
        // Keeps the centre still: with s = 0.9 and c = 100, the point 100 maps to 90 + 10 = 100,
        // and 200 maps to 190.
        m[2] = glm::vec3(c * (1.0f - s), 1.0f);
        st.extra = m * st.extra;
        st.extra_scale *= s;
      }
    }
    if (auto* img = o->get<Image>()) draw_image(*img, *r, st, out);
    if (auto* t = o->get<Text>()) draw_text(*t, *r, st, out);
    if (auto* sv = o->get<ScrollView>(); sv && sv->clip) {
      auto k = r->corners();
      for (auto& p : k) p = apply(st.extra, p);
      // The view's own image and text are already out, so the clip starts with its children. A
      // view inside another can narrow the clip but not widen it.
      st.scissor = st.clip ? intersect(st.scissor, bounds_of(k)) : bounds_of(k);
      st.clip = true;
      out.set_clip(true, st.scissor);
    }
  }
  const bool clip = st.clip;
  const glm::ivec4 scissor = st.scissor;
  for (GameObject* c : o->children()) {
    draw_node(c, st, out);
    out.set_clip(clip, scissor);  // a clipping child ends with itself
  }
}

}  // namespace

UISystem::UISystem() {
  // The callback holds a bare this, so the destructor has to take it back.
  if (Engine* e = Engine::current()) e->input().set_press_claimer([this](glm::vec2 p) { return claim(p); });
}

UISystem::~UISystem() {
  if (Engine* e = Engine::current()) e->input().set_press_claimer(nullptr);
}

// Clamping would let a NaN through, so a value that is not finite falls back to 1; infinity gives
// 1 too, not 2.
void UISystem::set_text_scale(float s) { text_scale_ = std::isfinite(s) ? std::clamp(s, 0.5f, 2.0f) : 1.0f; }

UISystem* UISystem::find() {
  Engine* e = Engine::current();
  return e ? e->system<UISystem>() : nullptr;
}

void UISystem::add_canvas(Canvas* c) {
  // Adding twice is harmless, and a canvas listed once is drawn once.
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::remove_canvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UISystem::add_scroll_view(ScrollView* v) {
  if (std::find(scroll_views_.begin(), scroll_views_.end(), v) == scroll_views_.end()) scroll_views_.push_back(v);
}

void UISystem::remove_scroll_view(ScrollView* v) {
  scroll_views_.erase(std::remove(scroll_views_.begin(), scroll_views_.end(), v), scroll_views_.end());
}

// Returns a buffer that the next call refills, so nothing done while looping over it may call this
// again.
const std::vector<Canvas*>& UISystem::sorted_canvases() {
  sorted_.clear();
  for (Canvas* c : canvases_) {
    if (!c->game_object()->destroying()) sorted_.push_back(c);
  }
  // A handful of canvases: an insertion sort keeps equal orders as listed and, unlike
  // std::stable_sort, needs no buffer from the heap.
  for (size_t i = 1; i < sorted_.size(); ++i) {
    Canvas* c = sorted_[i];
    size_t j = i;
    // Strictly less stops at an equal order: in 5, 1, 1 the second 1 passes the 5 but stays behind
    // the first 1.
    for (; j > 0 && c->sort_order < sorted_[j - 1]->sort_order; --j) sorted_[j] = sorted_[j - 1];
    sorted_[j] = c;
  }
  return sorted_;
}

void UISystem::layout() {
  for (Canvas* c : canvases_) {
    GameObject* o = c->game_object();
    if (o->destroying()) continue;
    // The canvas settles its size here, so this comes before size() is read.
    c->apply();
    const glm::vec2 size = c->size();
    for (GameObject* ch : o->children()) layout_node(ch, glm::vec2(0.0f), size);
  }
}

UISystem::Hit UISystem::hit(glm::vec2 p) {
  layout();
  Hit best;
  for (Canvas* c : sorted_canvases()) {
    // Walked in draw order: whatever is drawn later is on top and wins.
    struct Walk {
      glm::vec2 p;
      Hit& best;
      void visit(GameObject* o) {
        if (!o->active_in_hierarchy() || o->destroying()) return;
        UIRect* r = o->get<UIRect>();
        const bool inside = r && r->contains(p);
        if (inside) {
          // A blocking image wipes out any target found beneath it. A usable widget on the same
          // object is checked next and takes the press back; one that is not usable leaves the
          // press blocked.
          if (auto* img = o->get<Image>(); img && img->blocks_pointer) best = {nullptr, true};
          for (const auto& comp : o->components()) {
            if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->usable()) best = {s, false};
          }
        }
        // What a scroll view clips away cannot be pressed.
        if (auto* sv = o->get<ScrollView>(); sv && sv->clip && !inside) return;
        // Children are tried even when the point misses their parent, so a child that sticks out
        // can still be pressed.
        for (GameObject* ch : o->children()) visit(ch);
      }
    } walk{p, best};
    walk.visit(c->game_object());
  }
  return best;
}

Selectable* UISystem::target_at(glm::vec2 p) { return hit(p).target; }

// A press on a widget, or on a panel that shields what is under it, is the UI's.
bool UISystem::claim(glm::vec2 p) {
  const Hit h = hit(p);
  return h.target || h.blocked;
}

void UISystem::release_press(glm::vec2 at, bool cancel) {
  Selectable* s = pressed_.get();
  // Cleared before the widget is called, so its callbacks see no press in progress and a press
  // they set is not wiped afterwards.
  pressed_ = nullptr;
  if (!s) return;
  if (cancel || !s->usable()) {
    s->press_cancel();
    return;
  }
  UIRect* r = s->game_object()->get<UIRect>();
  // The widget hears the last position before the end. Letting go outside its rect still ends the
  // press, but with false.
  s->press_move(at);
  s->press_end(at, r && r->contains(at));
}

void UISystem::pointer_moved(glm::vec2 at) {
  Selectable* s = pressed_.get();
  if (!s) return;
  if (!s->usable()) {
    release_press(at, true);
    return;
  }
  // A finger that drags sideways on a card means the carousel, not the card's button.
  if (dynamic_cast<Button*>(s) && std::abs(at.x - press_start_.x) > drag_threshold) {
    ScrollView* sv = nullptr;
    for (GameObject* a = s->game_object()->parent(); a && !sv; a = a->parent()) sv = a->get<ScrollView>();
    if (sv && sv->usable()) {
      // Cancelled before the handover, so lifting the finger later cannot count as a press of the
      // button.
      s->press_cancel();
      pressed_ = sv;
      // Begins where the finger went down, so the distance already dragged is scrolled too: down
      // at 100 and now at 115 moves the view by 15.
      sv->press_begin(press_start_);
      sv->press_move(at);
      return;
    }
  }
  s->press_move(at);
}

void UISystem::frame_begin() {
  Engine* e = Engine::current();
  if (!e) return;
  for (const PointerEvent& ev : e->input().frame_events()) {
    if (!ev.claimed) continue;
    switch (ev.kind) {
      case PointerEvent::Kind::down: {
        // One widget is held at a time: a second down without an up cancels the first.
        release_press(ev.position, true);
        // A claimed press may have no target, as on a blocking panel; it is then swallowed.
        if (Selectable* s = target_at(ev.position)) {
          pressed_ = s;
          press_start_ = ev.position;
          s->press_begin(ev.position);
        }
        break;
      }
      case PointerEvent::Kind::move:
        pointer_moved(ev.position);
        break;
      case PointerEvent::Kind::up:
        release_press(ev.position, false);
        break;
    }
  }
}

void UISystem::late_pass() {
  Engine* e = Engine::current();
  // Headless runs draw nothing, yet widgets must still be where game code reads them.
  layout();
  // A widget hidden or disabled under a still finger gets no move event, so its press is cancelled
  // here.
  if (Selectable* s = pressed_.get(); s && !s->usable()) release_press(s->game_object()->transform.position(), true);
  const float dt = e ? static_cast<float>(e->time().unscaled_delta) : 0.0f;
  // A tick may hide or show other views; those listed as the pass began are the ones ticked,
  // and none is freed before the frame's destroys.
  ticking_.assign(scroll_views_.begin(), scroll_views_.end());
  for (ScrollView* sv : ticking_) {
    GameObject* o = sv->game_object();
    if (!o->active_in_hierarchy() || o->destroying()) continue;
    // An earlier tick may have taken this view off the list.
    if (std::find(scroll_views_.begin(), scroll_views_.end(), sv) == scroll_views_.end()) continue;
    // Only a view on a canvas is on screen.
    bool on_canvas = false;
    for (GameObject* a = o; a && !on_canvas; a = a->parent()) {
      Canvas* c = a->get<Canvas>();
      on_canvas = c && std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end();
    }
    if (on_canvas) sv->tick(dt);
  }
}

void UISystem::build_draw_list(UiDrawList& out) {
  layout();
  for (Canvas* c : sorted_canvases()) {
    DrawState st;
    // A view on the previous canvas's own object leaves its clip set, which must not carry over.
    out.set_clip(false);
    draw_node(c->game_object(), st, out);
  }
  out.set_clip(false);
}

}  // namespace engine
