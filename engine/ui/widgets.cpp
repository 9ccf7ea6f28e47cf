/*
 * Builds small object trees for common widgets, each starting from an object with a UIRect and
 * adding components and children to it. The compound ones reuse the simpler builders, so a change
 * to widget or panel reaches them too. When the main object cannot be created they return null,
 * and callers must check for it. Components that drive child rects are given them after those
 * children exist.
 */
#include "engine/ui/widgets.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

GameObject* canvas(const std::string& name, int sort_order) {
  GameObject* o = GameObject::create(name);
  if (!o) return nullptr;
  o->add<Canvas>()->sort_order = sort_order;
  return o;
}

GameObject* widget(GameObject* parent, const std::string& name, const Place& p) {
  GameObject* o = GameObject::create(name, parent);
  if (!o) return nullptr;
  o->add<UIRect>(p.anchor_min, p.anchor_max, p.offset, p.size, p.pivot);
  return o;
}

GameObject* panel(GameObject* parent, const std::string& name, const Place& place, glm::vec4 color,
                  float corner_radius) {
  GameObject* o = widget(parent, name, place);
  if (o) o->add<Image>(color, corner_radius);
  return o;
}

Text* label(GameObject* parent, const std::string& name, const Place& place, const std::string& text, float size,
            glm::vec4 color) {
  GameObject* o = widget(parent, name, place);
  return o ? o->add<Text>(text, size, color) : nullptr;
}

GameObject* icon(GameObject* parent, const std::string& name, const Place& place, const std::string& icon_name) {
  GameObject* o = widget(parent, name, place);
  if (!o) return nullptr;
  auto* img = o->add<Image>(icon_texture(icon_name));
  // The box need not match the icon's shape: the picture is fitted inside it and centred.
  img->preserve_aspect = true;
  return o;
}

Button* button(GameObject* parent, const std::string& name, const Place& place, const std::string& text,
               glm::vec4 color) {
  // The corner radius and text size follow place.size.y: a height of 100 gives 30 and 42. That is
  // the real height only when both anchors share a y, so a stretched Place does not suit.
  GameObject* o = panel(parent, name, place, color, place.size.y * 0.3f);
  if (!o) return nullptr;
  Button* b = o->add<Button>();
  if (!text.empty()) {
    Text* t = label(o, "Label", Place::fill(8.0f), text, place.size.y * 0.42f);
    t->bold = true;
    t->outline = 3.0f;
    t->outline_color = {0.0f, 0.0f, 0.0f, 0.35f};
    // A long caption gets smaller instead of running out of the 8 unit margin.
    t->shrink_to_fit = true;
  }
  return b;
}

Slider* slider(GameObject* parent, const std::string& name, const Place& place, float min, float max, float value,
               glm::vec4 fill_color) {
  GameObject* o = widget(parent, name, place);
  if (!o) return nullptr;
  const float h = place.size.y;
  // The track is thinner than the widget, so the whole height stays easy to grab.
  GameObject* track = panel(o, "Track", {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, h * 0.4f}, {0.5f, 0.5f}},
                            {0.1f, 0.1f, 0.15f, 0.55f}, h * 0.2f);
  // Both x anchors are 0, so the fill has no width yet and grows from the track's left edge.
  GameObject* fill = panel(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}}, fill_color, h * 0.2f);
  // Hangs from the widget, not the thin track. With h = 50 the track is 20 high and the handle a
  // 50 wide circle.
  GameObject* handle = panel(o, "Handle", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {h, h}, {0.5f, 0.5f}}, {1, 1, 1, 1}, h * 0.5f);
  auto* s = o->add<Slider>(min, max, value);
  s->fill = fill->get<UIRect>();
  s->handle = handle->get<UIRect>();
  // Needs both rects set above; it brings them to the starting value.
  s->update_visuals();
  return s;
}

ScrollView* scroll_view(GameObject* parent, const std::string& name, const Place& place) {
  GameObject* o = widget(parent, name, place);
  if (!o) return nullptr;
  // Content has no width of its own, yet its cards are drawn and pressed, because the view's rect
  // does the clipping.
  GameObject* content = widget(o, "Content", {{0.5f, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  auto* sv = o->add<ScrollView>();
  sv->content = content->get<UIRect>();
  return sv;
}

}  // namespace engine::ui
