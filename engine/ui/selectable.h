#pragma once
// Widgets that take the pointer: buttons, sliders, scroll views. The UI gives a press to the
// topmost visible, interactable one under it and then follows that press until it is released.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Visible (active in the hierarchy, not being destroyed) and interactable.
  bool usable() const;
  bool pressed() const { return pressed_; }

  // The UI's calls while a press of this widget lasts; positions in drawable pixels.
  virtual void press_begin(glm::vec2 /*at*/) { pressed_ = true; }
  virtual void press_move(glm::vec2 /*at*/) {}
  virtual void press_end(glm::vec2 /*at*/, bool /*over*/) { pressed_ = false; }
  // The press was taken away (by a scroll view starting to drag, or the widget hiding).
  virtual void press_cancel() { pressed_ = false; }

 protected:
  bool pressed_ = false;
};

}  // namespace engine
