// A minute of running on the level's track with the runner's collisions switched off, so that
// it passes through every train (no lane is ever free of them for long): the generator must
// keep the scenery and the patterns ahead of it the whole way.
#include "tests/game/track/track_fixture.h"

#include "engine/physics/physics.h"

using namespace track_test;

namespace {

TEST_F(TrackFixture, SixtySecondsOfRunningKeepTheTrackAhead) {
  build(false, /*starter=*/true);
  p->capsule->set_enabled(false);
  if (auto* head = p->head.get()) head->get<engine::Collider>()->set_enabled(false);
  p->rb->set_use_gravity(false);

  int triggers = 0, placed = 0, skipped = 0;
  float last_x = Makesupway::checkshowx;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    frames(1);
    if (Makesupway::checkshowx == last_x) continue;
    ++triggers;
    const float target = Makesupway::checkshowx + 16;
    last_x = Makesupway::checkshowx;
    // The scenery of this trigger is down once its pieces are (a two-piece step waits between).
    frames(3);
    frame += 3;
    const float ahead = gen->location.z - p->transform().position().z;
    EXPECT_GE(ahead, 300.0f) << "trigger " << triggers;
    EXPECT_LE(ahead, 380.0f) << "trigger " << triggers;
    // A pattern is moved one object a frame.
    frames(30);
    frame += 30;
    const float runner = p->transform().position().z;
    const auto here = patterns_between(target - 0.1f, target + 1.5f);
    if (here.empty()) {
      // Only around the special section is no pattern placed.
      const float z4 = gen->Map4->transform.position().z;
      EXPECT_TRUE(gen->checkshow > z4 - 120 - 40 && gen->checkshow < z4 + 10 + 40) << "trigger " << triggers;
      ++skipped;
      continue;
    }
    ++placed;
    for (auto& o : gen->mapemty[static_cast<size_t>(here[0])]) {
      EXPECT_TRUE(o->active_self());
      EXPECT_GT(o->transform.position().z, runner) << "trigger " << triggers << " pattern " << here[0];
    }
  }
  EXPECT_TRUE(Playermuving::isplay);
  EXPECT_GT(p->transform().position().z, 900.0f);
  EXPECT_GE(triggers, 11);
  EXPECT_GE(placed, triggers - 2);
  EXPECT_GE(skipped, 1);  // a minute reaches the special section
}

}  // namespace
