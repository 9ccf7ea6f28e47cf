/*
 * Plays one of two parts each frame, chosen by the object's tag and name: flying piece or emitter.
 */
#include "game/effects/UiBoxEffct.h"

#include "engine/ui/ui_rect.h"

namespace game {

int UiBoxEffct::draw_speed() {
  // A draw of -1, 0 or 1 becomes 10, while -2 and 2 stay as drawn.
  const int s = engine::random().range(-15, 15);
  return s >= -1 && s <= 1 ? 10 : s;
}

void UiBoxEffct::awake() {
  if (game_object()->tag() != "bum") return;
  speedx = draw_speed();
  speedy = draw_speed();
  if (engine::Engine* eng = engine::Engine::current()) eng->destroy_after(game_object(), 1.5);
}

void UiBoxEffct::update() {
  if (game_object()->tag() == "bum") {
    if (engine::UIRect* r = game_object()->get<engine::UIRect>()) {
      r->translate({static_cast<float>(speedx), static_cast<float>(speedy)});
    } else {
      transform().translate({static_cast<float>(speedx), static_cast<float>(speedy), 0.0f}, engine::Space::self);
    }
  }
  if (game_object()->name() == "imgshow") {
    timer += static_cast<float>(engine::time::delta());
    if (timer >= delay) {
      if (intance) engine::instantiate(intance, transform().position(), transform().rotation(), game_object());
      // Starts again from zero, so a long frame still drops one piece and its surplus time is
      // lost.
      timer = 0;
    }
  }
}

}  // namespace game
