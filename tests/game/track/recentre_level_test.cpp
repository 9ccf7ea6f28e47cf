// The whole level, screens, camera rig and chaser included, run on while the world moves back
// four times (twice in the sanitizer build), with every obstacle kept out of the way (nobody steers) and the power-ups
// taken as they come. Whatever follows the runner keeps its distance to him through each move, the track keeps being
// laid ahead, and the score goes on as a double-precision sum of the run says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/scene/world_shift.h"
#include "game/autoplay/hooks.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/emty.h"
#include "game/track/recentre.h"
#include "tests/game/track/level_fixture.h"

namespace {

using game::Playermuving;
using game::Recentre;
using game::UImanager;

using level_test::LevelFixture;

struct Around {
  float camera, chaser, cursor, trigger, origin;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kMovesBack = 2;  // the sanitizer build's shorter form
#else
constexpr int kMovesBack = 4;
#endif

TEST_F(LevelFixture, TheWholeGameRunsOnWhileTheWorldMovesBack) {
  start_run();
  auto* camera = game::Camerafolow::camfolowplayer.get();
  auto* chaser = game::emty::emtyplayer.get();
  ASSERT_TRUE(camera && chaser);
  const auto around = [&] {
    const float z = p->transform().position().z;
    return Around{camera->transform().position().z - z, chaser->transform().position().z - z, gen->location.z - z,
                  game::Makesupway::checkshowx - z, p->savethetranformcheckformuvingvoin - z};
  };
  const uint64_t shifts = engine::world_shift_count();
  double distance = static_cast<double>(p->transform().position().z) - p->savethetranformcheckformuvingvoin;
  double last_step = 0;
  int moved_back = 0, score = UImanager::coinmuving, coins_at_first = -1;
  // Four moves back take some 6 000 units: 12 minutes at the slowest.
  for (int frame = 0; frame < 60 * 60 * 12 && moved_back < kMovesBack; ++frame) {
    gen->Enable();
    const Around before = around();
    const uint64_t count = engine::world_shift_count();
    frames(1);
    ASSERT_TRUE(Playermuving::isplay) << "frame " << frame;
    last_step = static_cast<double>(Playermuving::speedmuving) * engine::time::delta();
    distance += last_step;
    EXPECT_GE(UImanager::coinmuving, score) << "frame " << frame;
    score = UImanager::coinmuving;
    if (engine::world_shift_count() == count) continue;
    ++moved_back;
    if (moved_back == 1) coins_at_first = UImanager::coin_;
    // All of it moved together: only this frame's own motion changes the distances.
    const Around after = around();
    SCOPED_TRACE(moved_back);
    EXPECT_NEAR(after.camera, before.camera, 0.5f);
    EXPECT_NEAR(after.chaser, before.chaser, 0.5f);
    EXPECT_NEAR(after.cursor, before.cursor, 0.5f);
    EXPECT_NEAR(after.trigger, before.trigger, 0.5f);
    EXPECT_NEAR(after.origin, before.origin, 0.5f);
    EXPECT_GT(p->transform().position().z, Recentre::kFrom - Recentre::kBy);
    // The trace says so.
    nlohmann::json line;
    game::autoplay::trace_state(line);
    EXPECT_EQ(line.value("recentred", uint64_t{0}), engine::world_shift_count());
  }
  EXPECT_EQ(moved_back, kMovesBack);
  EXPECT_EQ(engine::world_shift_count() - shifts, static_cast<uint64_t>(kMovesBack));
  const double t = engine::time::scale() + 0.3;
  const double want = 3.0 * (distance - last_step) * t * t * t;
  EXPECT_NEAR(UImanager::coinmuving, want, want * 1e-3) << "over " << distance << " units";
  EXPECT_GT(UImanager::coin_, coins_at_first) << "coins are still laid and taken";
  const float ahead = gen->location.z - p->transform().position().z;
  EXPECT_GE(ahead, 290.0f);
  EXPECT_LE(ahead, 390.0f);
}

}  // namespace
