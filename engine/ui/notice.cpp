/*
 * Queues short messages and shows them one at a time on a canvas built when first needed. Each
 * late pass drains the store's notices into the queue, ages the line on screen, promotes the next
 * one when that has run out, then brings the widgets in line with showing_.
 */
#include "engine/ui/notice.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {

Notices* Notices::find() {
  Engine* e = Engine::current();
  return e ? e->system<Notices>() : nullptr;
}

void Notices::post(std::string text) {
  log::info("notice shown to the player: {}", text);
  queue_.push_back(std::move(text));
}

void Notices::late_pass() {
  if (Engine* e = Engine::current(); e && e->system<Store>()) {
    for (std::string& t : store().take_notices()) post(std::move(t));
  }
  if (!showing_.empty()) {
    left_ -= Engine::current() ? Engine::current()->time().unscaled_delta : 0.0;
    // Clearing before the promotion below lets the next line take over in the same pass, with no
    // blank frame between two queued notices.
    if (left_ <= 0) showing_.clear();
  }
  if (showing_.empty() && !queue_.empty()) {
    showing_ = std::move(queue_.front());
    queue_.pop_front();
    left_ = kSeconds;
  }
  show();
}

void Notices::scene_loaded() {
  // Empty refs make show() build a new canvas; the queue, showing_ and left_ stay, so a line cut
  // short by a scene change carries on.
  canvas_ = {};
  label_ = {};
}

void Notices::show() {
  if (showing_.empty()) {
    if (GameObject* c = canvas_.get()) c->set_active(false);
    return;
  }
  if (!canvas_) {
    // Above every screen of the game; the strip takes no presses.
    GameObject* c = ui::canvas("notice", 1000);
    if (!c) return;
    GameObject* strip = ui::panel(c, "strip", ui::Place::at({0.5f, 1.0f}, {0, -150}, {1000, 110}),
                                  glm::vec4(0.05f, 0.05f, 0.08f, 0.85f), 24.0f);
    Text* t = ui::label(strip, "text", ui::Place::fill(16), "", 40);
    t->shrink_to_fit = true;
    t->outline = 2;
    canvas_ = c;
    label_ = t->game_object();
  }
  canvas_->set_active(true);
  if (GameObject* l = label_.get()) {
    if (Text* t = l->get<Text>()) t->text = showing_;
  }
}

}  // namespace engine
