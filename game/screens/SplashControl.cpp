/*
 * start launches a coroutine that waits without blocking, then loads MainMenu by name.
 */
#include "game/screens/SplashControl.h"

#include "engine/core/engine.h"

namespace game {

void SplashControl::start() { start_routine(delayload()); }

engine::Routine SplashControl::delayload() {
  co_await engine::wait_seconds(2);
  engine::load_scene("MainMenu");
}

}  // namespace game
