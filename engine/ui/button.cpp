/*
 * Turns a press into a click and finds buttons by object name or operation. The press handlers
 * track whether the press is held and whether it is over the button, which tint() reads, and a
 * release over it ends in click(). click_button() runs the listeners at once, while
 * press_operation() only queues pointer input.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Selectable::usable() const {
  const GameObject* o = game_object();
  return interactable && o->active_in_hierarchy() && !o->destroying();
}

bool Button::click() {
  // Checked again on release, so a button hidden or disabled during the press does not fire.
  if (!usable()) return false;
  // A copy: a listener may change the list or destroy the button.
  const std::vector<std::function<void()>> listeners = on_click;
  for (const auto& f : listeners) {
    // Calling an empty std::function would throw, so empty entries are skipped.
    if (f) f();
  }
  return true;
}

glm::vec4 Button::tint() const {
  if (!interactable) return disabled_tint;
  return pressed_ && over_ ? pressed_tint : glm::vec4(1.0f);
}

void Button::press_begin(glm::vec2) {
  pressed_ = true;
  over_ = true;
}

void Button::press_move(glm::vec2 at) {
  if (auto* r = game_object()->get<UIRect>()) over_ = r->contains(at);
}

void Button::press_end(glm::vec2, bool over) {
  const bool fire = pressed_ && over;
  // Both flags are cleared before click(), because a listener may destroy this button and no
  // member may be touched after that.
  pressed_ = over_ = false;
  if (fire) click();
}

void Button::press_cancel() { pressed_ = over_ = false; }

Button* find_button(std::string_view name) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  for (const auto& o : e->objects()) {
    if (o->name() != name || !o->active_in_hierarchy() || o->destroying()) continue;
    if (auto* b = o->get<Button>()) return b;
  }
  return nullptr;
}

bool click_button(std::string_view name) {
  Button* b = find_button(name);
  if (!b) {
    log::warn("no visible button named '{}' to click", name);
    return false;
  }
  return b->click();
}

Button* find_operation_button(std::string_view operation) {
  Engine* e = Engine::current();
  UISystem* ui = UISystem::find();
  if (!e || !ui || operation.empty()) return nullptr;
  for (const auto& o : e->objects()) {
    if (!o->active_in_hierarchy() || o->destroying()) continue;
    Button* b = o->get<Button>();
    if (!b || b->operation != operation || !b->usable()) continue;
    const UIRect* r = o->get<UIRect>();
    // The hit test skips a covered button and the search goes on to the next match.
    if (r && ui->target_at(r->centre()) == b) return b;
  }
  return nullptr;
}

bool press_operation(std::string_view operation) {
  Button* b = find_operation_button(operation);
  if (!b) return false;
  // The rect cannot be null here: find_operation_button() returns only buttons that have one.
  const glm::vec2 at = b->game_object()->get<UIRect>()->centre();
  Input& in = Engine::current()->input();
  in.push_pointer_down(at);
  in.push_pointer_up(at);
  return true;
}

}  // namespace engine
