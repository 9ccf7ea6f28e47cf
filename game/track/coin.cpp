#include "game/track/coin.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/runner/Playermuving.h"
#include "game/track/Chekdestroi.h"

namespace game {

void coin::start() {
  rotaychidcoi = false;
  start_routine(delayrotay());
}

engine::Routine coin::delayrotay() {
  co_await engine::wait_seconds(engine::random().range(0.0f, 1.0f));
  rotaychidcoi = true;
}

void coin::update() {
  if (rotaychidcoi && rotaychidcoimian) {
    rotaychidcoimian->transform.rotate(
        {0, Chekdestroi::kSpinDegreesPerSecond * static_cast<float>(engine::time::delta()), 0});
  }
  // Only once the runner has left the start line: the coins of the menu's view stay.
  if (!Playermuving::isplay && Playermuving::player && Playermuving::player->transform().position().z > 10) {
    engine::destroy(game_object());
  }
}

}  // namespace game
