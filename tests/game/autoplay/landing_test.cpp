#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/Autoplayer.h"

using game::autoplay::Fall;
using game::autoplay::Seen;

namespace {

constexpr float kSpeed = 16.0f;
// At the jetpack's height; the trail's last coin 10 ahead, where gravity takes him again.
const glm::vec3 kRunner(0, 14.9f, 100);
const Fall kFromTrailEnd{10.0f, 14.9f, 0.0f, 40.0f};

float lane_x(int lane) { return -2.5f + 2.5f * static_cast<float>(lane); }
// A standing train's carriage in `lane` from z0 to z1, roof at 3 over the track.
Seen carriage(int lane, float z0, float z1, float closing = 0) {
  return {{lane_x(lane) - 1.1f, -0.15f, z0}, {lane_x(lane) + 1.1f, 3.0f, z1}, Seen::Kind::hazard, closing};
}
Seen low_barrier(int lane, float z) {
  return {{lane_x(lane) - 1.1f, -0.15f, z}, {lane_x(lane) + 1.1f, 0.65f, z + 0.3f}, Seen::Kind::hazard};
}

}  // namespace

TEST(AutoplayLandingTest, PredictsWhereTheFallReachesTheTrack) {
  struct Case {
    const char* name;
    Fall fall;
    float run;
  };
  const Case cases[] = {
      // sqrt(2 * 14.1 / 40) = 0.84 s of fall, 13.4 of run at 16.
      {"from the flight's height", {0, 14.9f, 0, 40}, 13.43f},
      {"after the rest of the trail", {10, 14.9f, 0, 40}, 23.43f},
      {"already falling", {0, 8.0f, -10, 40}, 6.4f},
      // Up at 5, then down: (5 + sqrt(25 + 2 * 40 * 4.2)) / 40 = 0.6 s.
      {"still rising", {0, 5.0f, 5, 40}, 9.6f},
      {"a gentler pull", {0, 14.9f, 0, 9.8f}, 27.14f},
      {"down already", {3, 0.8f, 0, 40}, 3.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(game::autoplay::landing_run(c.fall, kSpeed), c.run, 0.02f) << c.name;
}

TEST(AutoplayLandingTest, ComesDownInALaneClearWhereAndAfterHeLands) {
  // He lands 23.4 past z 100, so about z 123.4, and needs about 12 of room after it.
  struct Case {
    const char* name;
    std::vector<Seen> seen;
    int lane;
    int expected;
  };
  const Case cases[] = {
      {"nothing below: stays", {}, 1, 1},
      {"flies over a carriage he is past before he is down", {carriage(1, 104, 118)}, 1, 1},
      {"comes down onto a standing train's roof", {carriage(1, 110, 140)}, 1, 1},
      {"a carriage's front just past the landing: into the clear neighbour",
       {carriage(1, 125, 145), carriage(2, 150, 170)},
       1,
       0},
      {"the neighbour with more room after the landing", {carriage(1, 125, 145), carriage(0, 140, 170)}, 1, 2},
      // Standing, the left carriage would leave 26 after the landing, as the right one does;
      // rolling on toward him it is there when he lands.
      {"a rolling train meets him where he would land",
       {carriage(1, 125, 145), carriage(0, 150, 170, 10.0f), carriage(2, 150, 170)},
       1,
       2},
      {"he does not land on a rolling train's roof", {carriage(1, 110, 160, 10.0f)}, 1, 0},
      {"a low bar right after the landing leaves no time to jump", {low_barrier(1, 125)}, 1, 0},
      {"a low bar farther on is jumped once down", {low_barrier(1, 135)}, 1, 1},
      {"the far lane, when only it is clear", {carriage(0, 125, 145), carriage(1, 126, 145)}, 0, 2},
      {"nowhere clear: no swipe for nothing",
       {carriage(0, 125, 145), carriage(1, 125, 145), carriage(2, 125, 145)},
       1,
       1},
  };
  for (const Case& c : cases) {
    glm::vec3 runner = kRunner;
    runner.x = lane_x(c.lane);
    EXPECT_EQ(game::autoplay::landing_lane(c.seen, runner, kFromTrailEnd, kSpeed, c.lane), c.expected) << c.name;
  }
}

TEST(AutoplayLandingTest, FallingAlreadyHeMustClearWhatIsInFront) {
  // Halfway down (y 6, falling at 12): a carriage's front 3 ahead is met before his feet are over
  // its roof, one 20 ahead is past the landing; both leave the other lanes to come down in.
  const glm::vec3 runner(0, 6.0f, 100);
  const Fall falling{0, 6.0f, -12, 40};
  EXPECT_NE(game::autoplay::landing_lane({carriage(1, 103.5f, 130)}, runner, falling, kSpeed, 1), 1);
  EXPECT_NE(game::autoplay::landing_lane({carriage(1, 108, 130)}, runner, falling, kSpeed, 1), 1);
  EXPECT_EQ(game::autoplay::landing_lane({carriage(1, 140, 160)}, runner, falling, kSpeed, 1), 1);
}
