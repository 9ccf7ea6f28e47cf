#pragma once
// Builders for the usual widgets, so a screen's layout reads as a list of what is on it.
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Button;
class Slider;
class ScrollView;
class Text;
}  // namespace engine

namespace engine::ui {

// Where a widget goes, in reference units (see UIRect).
struct Place {
  glm::vec2 anchor_min{0.5f}, anchor_max{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.5f};
  // `size` with its pivot at `offset` from the anchor point `anchor` (both in the parent).
  static Place at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    return {anchor, anchor, offset, size, pivot};
  }
  // The whole parent less `inset` on every side.
  static Place fill(float inset = 0.0f) {
    return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(-2.0f * inset), glm::vec2(0.5f)};
  }
};

// A root object with a Canvas.
GameObject* canvas(const std::string& name = "Canvas", int sort_order = 0);
// An object with only a UIRect (a group).
GameObject* widget(GameObject* parent, const std::string& name, const Place& place);
GameObject* panel(GameObject* parent, const std::string& name, const Place& place, glm::vec4 color,
                  float corner_radius = 0.0f);
Text* label(GameObject* parent, const std::string& name, const Place& place, const std::string& text, float size,
            glm::vec4 color = glm::vec4(1.0f));
GameObject* icon(GameObject* parent, const std::string& name, const Place& place, const std::string& icon_name);
// A rounded button with a centred, outlined label (the child "Label").
Button* button(GameObject* parent, const std::string& name, const Place& place, const std::string& text,
               glm::vec4 color);
// A track, a fill (child "Fill") and a round handle (child "Handle").
Slider* slider(GameObject* parent, const std::string& name, const Place& place, float min, float max, float value,
               glm::vec4 fill_color);
// A clipping view with an empty "Content" child stretched over its height; add cards to it.
ScrollView* scroll_view(GameObject* parent, const std::string& name, const Place& place);

}  // namespace engine::ui
