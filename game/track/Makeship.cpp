/*
 * Steps along z in 8-unit slots; every fifth slot and the last draw a lane and a group size.
 */
#include "game/track/Makeship.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/runner/run_state.h"

namespace game {

void Makeship::start() {
  locationship.z = 40;
  makeshipinstan = this;
  start_routine(laying(30));
}

engine::Routine Makeship::laying(int count) {
  co_await engine::wait_seconds(1);
  locationship = {0, 1.6f, 60};
  for (int i = 0; i < count; ++i) {
    // Computed afresh from the slot number, so the z that lay_group advances does not push later
    // slots on.
    locationship.z = datalocation + 8.0f * static_cast<float>(i);
    if (i % 5 == 0 || i == count - 1) lay_group();
    co_await engine::wait_seconds(0.01);
  }
  datalocation = locationship.z;
}

void Makeship::lay_group() {
  randumlocation = engine::random().range(0, 3);
  locationz = engine::random().range(0, 3);
  locationship.x = locationz == 0 ? lanes::kMiddle : (locationz == 1 ? lanes::kLeft : lanes::kRight);
  locationship.y = 1.6f;
  engine::log::info("cho ra {}", randumlocation);
  if (randumlocation == 0) {
    lay_train();
    return;
  }
  // Draw 1 gives three trains and draw 2 five; five at 8 units fill exactly the five slots up to
  // the next group.
  const int trains = randumlocation == 2 ? 5 : 3;
  for (int k = 0; k < trains; ++k) {
    lay_train();
    locationship.z += 8;
  }
}

void Makeship::lay_train() {
  if (ship) engine::instantiate(ship, locationship, transform().rotation());
}

}  // namespace game
