#pragma once
// What the two whole-game benchmarks (headless and drawn) both need around the game.
#include <sys/resource.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/autoplay/hooks.h"

namespace bench {

// Presses a screen button the way the built-in player would, by field or object name.
inline bool press(const std::string& name) {
  engine::GameObject* o = game::autoplay::field_object(name);
  if (engine::Button* b = o ? o->get<engine::Button>() : nullptr) return b->click();
  return engine::click_button(name);
}

inline long peak_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace bench
