#pragma once
// A button: a click fires on release over the button that took the press.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  // Called in the order added; a listener may add or remove listeners or hide the button.
  std::vector<std::function<void()>> on_click;
  void add_listener(std::function<void()> f) { on_click.push_back(std::move(f)); }
  void remove_all_listeners() { on_click.clear(); }

  // The name of what the button does (the game's operation it is bound to); scripts and tests
  // press buttons by it. Empty for none.
  std::string operation;

  glm::vec4 pressed_tint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled_tint{0.62f, 0.62f, 0.62f, 0.7f};
  float pressed_scale = 0.95f;

  // Clicks as a finger would: nothing happens (false) unless the button is visible and
  // interactable.
  bool click();
  // What the button's own pictures are multiplied by now: the pressed and disabled looks.
  glm::vec4 tint() const;
  float draw_scale() const { return pressed_ && over_ ? pressed_scale : 1.0f; }

  void press_begin(glm::vec2 at) override;
  void press_move(glm::vec2 at) override;
  void press_end(glm::vec2 at, bool over) override;
  void press_cancel() override;

 private:
  bool over_ = false;
};

// A visible button by its object's name (tests and scripted input press buttons this way).
Button* find_button(std::string_view name);
// Clicks the visible button of that name; false when there is none or it is not interactable.
bool click_button(std::string_view name);
// The usable button bound to `operation` that a finger on its centre would press (of several,
// the one on top), or null when none is visible or something covers each of them.
Button* find_operation_button(std::string_view operation);
// A finger on that button: down and up at its centre, seen by the next frame as a tap.
bool press_operation(std::string_view operation);

}  // namespace engine
