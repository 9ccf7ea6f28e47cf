// Two hours of running, on the level's own track and generator, with the obstacles' collisions
// switched off (nobody steers) and the power-ups taken off the track as they are laid (a flight
// would change the moves measured); nothing drawn, no camera, no chaser. The coins he has passed
// are cleared here once a second instead of by the sensors that follow him (two thirds of the
// time of a frame, and nothing of theirs is kept in world terms: the whole level's test runs them
// through the world moving back).
//
// The sanitizer build runs a shorter form: through the first three times the world moves back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/world_shift.h"
#include "game/screens/UImanager.h"
#include "game/track/recentre.h"
#include "tests/game/track/track_fixture.h"

using namespace track_test;
using game::Recentre;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShortForm = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kShortForm = true;
#else
constexpr bool kShortForm = false;
#endif
#else
constexpr bool kShortForm = false;
#endif

// The runner's height after every physics step: a jump's top is one step's, not one frame's.
class StepHeights : public engine::Behaviour {
 public:
  std::vector<float> heights;
  void fixed_update() override {
    if (Playermuving* p = Playermuving::player.get()) heights.push_back(p->transform().position().y);
  }
};

// What one minute of the run measured.
struct Minute {
  // The frame's move against speed times scaled frame time: rounding in most frames, and where
  // he runs over the seam of two scenery pieces the ground's contact holding him back a little.
  double worst_step_error = 0;
  double mean_step_error = 0;
  double median_step_error = 0;  // of the size of the error
  std::vector<double> errors;
  int steps = 0;
  std::vector<float> lanes;  // x after each lane change
  float jump = 0;            // top of the jump above where it left the ground
};

struct TwoHourRun : TrackFixture {
  double distance = 0;  // since the score origin, in double precision
  double last_step = 0;
  double score_gate = 1000;  // the screens raise the time scale as the score passes these
  uint64_t shifts = 0;
  StepHeights* heights = nullptr;

  void SetUp() override {
    build(false, /*starter=*/true);
    engine::GameObject* w = engine::GameObject::create("step heights");
    heights = w->add<StepHeights>();
    heights->set_enabled(false);
    engine::time::set_scale(0.8f);
    seconds(1.5);
    ASSERT_TRUE(Playermuving::isplay);
    // Those built so far, and those the start-up still builds.
    switch_off_obstacles();
    seconds(3);
    switch_off_obstacles();
    distance = static_cast<double>(p->transform().position().z) - p->savethetranformcheckformuvingvoin;
    shifts = engine::world_shift_count();
  }

  void switch_off_obstacles() {
    std::vector<engine::Collider*> cs;
    for (auto& o : gen->allemty) {
      if (o) o->get_all_in_children<engine::Collider>(cs, true);
    }
    for (engine::Collider* c : cs) c->set_enabled(false);
  }

  // One frame; returns the runner's move in it against the double-precision one, or NAN when a
  // move of his own (a hop's or a lane change's nudge forward) came in between.
  double frame(double nudge = 0) {
    for (auto& i : gen->ManagerAllitem) {
      if (i && !i->destroying()) engine::destroy(i.get());
    }
    if (engine::time::frame_count() % 60 == 0) {  // the sensors' clean-up
      const float z = p->transform().position().z;
      for (auto& c : gen->ManagerAllcoin) {
        if (c && !c->destroying() && c->transform.position().z < z - 20) engine::destroy(c.get());
      }
    }
    const float before = p->transform().position().z;
    const uint64_t shifts_before = engine::world_shift_count();
    frames(1);
    const double step = static_cast<double>(Playermuving::speedmuving) * engine::time::delta();
    last_step = step;
    distance += step + nudge;
    // As the screens do: a step up in time scale each time the score doubles, up to 1.15.
    const float scale = engine::time::scale();
    if (scale <= 1.1f && game::UImanager::coinmuving > score_gate) {
      score_gate *= 2;
      engine::time::set_scale(scale + 0.05f);
    }
    const double moved = static_cast<double>(p->transform().position().z) - before +
                         static_cast<double>(engine::world_shift_count() - shifts_before) * Recentre::kBy;
    return nudge != 0 ? NAN : moved - step;
  }

  // A minute of running with a jump and four lane changes in it, as on the first minute.
  Minute minute() {
    Minute m;
    const auto run = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const double e = frame();
        m.errors.push_back(std::abs(e));
        m.worst_step_error = std::max(m.worst_step_error, std::abs(e));
        m.mean_step_error += e;
        ++m.steps;
      }
    };
    run(20 * 60);
    // The jump: from the ground, to its top, and down again.
    const float ground = p->transform().position().y;
    heights->heights.clear();
    heights->set_enabled(true);
    p->Jump();
    frame(0.2);
    run(90);
    heights->set_enabled(false);
    m.jump = *std::max_element(heights->heights.begin(), heights->heights.end()) - ground;
    // Over to the left lane, across to the right, and back to the middle.
    for (int dir : {+1, -1, -1, +1}) {
      run(60);
      p->start_routine(dir > 0 ? p->Muvingleft() : p->Muvingright());
      frame(0.2);
      run(60);
      m.lanes.push_back(p->transform().position().x);
    }
    run(60 * 60 - m.steps - 2 - 4);
    m.mean_step_error /= m.steps;
    std::nth_element(m.errors.begin(), m.errors.begin() + m.errors.size() / 2, m.errors.end());
    m.median_step_error = m.errors[m.errors.size() / 2];
    return m;
  }
};

TEST_F(TwoHourRun, TheLastMinutePlaysAndScoresAsTheFirst) {
  // The short form ends once the world has moved back three times.
  const int minutes = kShortForm ? 6 : 120;
  const Minute first = minute();
  float lowest = 1e9f, highest = -1e9f;
  for (int m = 1; m < minutes - 1; ++m) {
    for (int i = 0; i < 3600; ++i) {
      frame();
      const float z = p->transform().position().z;
      if (engine::world_shift_count() != shifts) {
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
      }
    }
    ASSERT_TRUE(Playermuving::isplay) << "minute " << m;
  }
  const Minute last = minute();
  const uint64_t moved_back = engine::world_shift_count() - shifts;

  std::printf("world moved back %llu times; runner between %.1f and %.1f after the first\n",
              static_cast<unsigned long long>(moved_back), lowest, highest);
  std::printf(
      "forward step error: minute 1 worst %.2e median %.2e mean %.2e, last minute worst %.2e median %.2e mean "
      "%.2e\n",
      first.worst_step_error, first.median_step_error, first.mean_step_error, last.worst_step_error,
      last.median_step_error, last.mean_step_error);
  std::printf("jump: minute 1 %.6f, last minute %.6f\n", first.jump, last.jump);

  EXPECT_GE(moved_back, kShortForm ? 3u : 60u);
  // Never back near the start line, nor out where floats coarsen.
  EXPECT_GT(lowest, Recentre::kFrom - Recentre::kBy);
  EXPECT_LT(highest, Recentre::kFrom + 1);

  // Where floats have grown coarse, every frame's move is off by a good part of their step.
  EXPECT_LT(first.median_step_error, 1e-4);
  EXPECT_LT(last.median_step_error, 1e-4);
  // The worst step is a ground contact at a scenery seam, not rounding: minute 120 meets the
  // seams as minute 1 does (the world moves by whole rotations), the short form's minute 6 meets
  // them elsewhere, so there it only has to stay clear of coarse floats (about 2e-3 at z 32 768).
  if (kShortForm) {
    EXPECT_LT(last.worst_step_error, 1e-3);
  } else {
    EXPECT_NEAR(last.worst_step_error, first.worst_step_error, 1e-4);
  }
  EXPECT_NEAR(last.mean_step_error, first.mean_step_error, 1e-4);
  EXPECT_NEAR(last.jump, first.jump, 1e-4f);
  EXPECT_GT(first.jump, 2.5f) << "a jump at all";
  ASSERT_EQ(first.lanes.size(), 4u);
  ASSERT_EQ(last.lanes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(last.lanes[i], first.lanes[i], 1e-4f) << "lane change " << i;
  EXPECT_EQ(first.lanes, (std::vector<float>{2.5f, 0.0f, -2.5f, 0.0f}));

  // The score is counted at the start of the frame's step, before the move.
  const double t = engine::time::scale() + 0.3;
  const double want = 3.0 * (distance - last_step) * t * t * t;
  std::printf("score %d against %.0f (%.4f %%) over %.0f units\n", game::UImanager::coinmuving, want,
              100.0 * (game::UImanager::coinmuving - want) / want, distance);
  EXPECT_NEAR(game::UImanager::coinmuving, want, want * 1e-3);
  EXPECT_TRUE(Playermuving::isplay);
  // The track is still laid ahead of him.
  const float ahead = gen->location.z - p->transform().position().z;
  EXPECT_GE(ahead, 290.0f);
  EXPECT_LE(ahead, 390.0f);
}

}  // namespace
