#pragma once
// Lays out the canvases, gives presses to widgets and hands the renderer what to draw. It works
// the same headless: tests tap buttons through the input queue and read the results.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/ui_draw.h"
#include "engine/scene/ref.h"

namespace engine {

class Canvas;
class GameObject;
class ScrollView;
class Selectable;

class UISystem : public Subsystem, public DrawListSource {
 public:
  UISystem();
  ~UISystem() override;
  // The current engine's UI, or null when the set-up added none.
  static UISystem* find();

  void add_canvas(Canvas* c);
  void remove_canvas(Canvas* c);
  // Scroll views keep themselves on this list while active: the late pass ticks them without
  // looking through every visible node for one.
  void add_scroll_view(ScrollView* v);
  void remove_scroll_view(ScrollView* v);

  // Every canvas, top-down, for the current screen size.
  void layout();
  // The widget a press at `pixels` would go to: the topmost visible, interactable one, unless a
  // panel that blocks the pointer lies over it.
  Selectable* target_at(glm::vec2 pixels);
  Selectable* pressed() const { return pressed_.get(); }

  void frame_begin() override;  // this frame's pointer events to the widgets
  void late_pass() override;    // scroll views glide and snap
  void build_draw_list(UiDrawList& out) override;

  // A press that drags farther than this (pixels) inside a scroll view scrolls it instead.
  float drag_threshold = 12.0f;
  // Every text is laid out this much larger (the player's larger-text setting); a text that
  // would then overflow its box comes back down towards its own size, never below it.
  void set_text_scale(float s);
  float text_scale() const { return text_scale_; }

 private:
  struct Hit {
    Selectable* target = nullptr;
    bool blocked = false;  // a blocking panel is on top
  };
  Hit hit(glm::vec2 pixels);
  bool claim(glm::vec2 pixels);
  void release_press(glm::vec2 at, bool cancel);
  void pointer_moved(glm::vec2 at);
  const std::vector<Canvas*>& sorted_canvases();

  std::vector<Canvas*> canvases_, sorted_;
  std::vector<ScrollView*> scroll_views_, ticking_;
  Ref<Selectable> pressed_;
  glm::vec2 press_start_{0.0f};
  float text_scale_ = 1.0f;
};

}  // namespace engine
