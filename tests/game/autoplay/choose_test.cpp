#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/autoplay/Autoplayer.h"

using game::autoplay::LaneView;
using game::autoplay::Move;
using game::autoplay::Seen;

namespace {

LaneView open_lane() { return {}; }
// A distance that is not there reads as infinitely far, so that a missing one fails a comparison.
float far(std::optional<float> d) { return d.value_or(INFINITY); }
LaneView wall_at(float d) {
  LaneView l;
  l.hazard = d;
  l.hazard_top = 3;
  l.hazard_bottom = 0;
  return l;
}

}  // namespace

TEST(AutoplayChooseTest, ReactsToWhatIsAheadInItsLane) {
  constexpr float speed = 12.8f;  // 16 at time scale 0.8
  LaneView low = wall_at(3);
  low.hazard_top = 0.8f;
  LaneView high = wall_at(3);
  high.hazard_bottom = 1.2f;
  LaneView far_wall = wall_at(35);
  LaneView ramp = wall_at(6);
  ramp.ramped = true;
  LaneView shut = wall_at(20);
  shut.clear_beside = false;
  LaneView track_low = wall_at(3);
  track_low.hazard_top = 1.15f;
  track_low.hazard_bottom = 0.3f;
  LaneView low_then_wall = low;
  low_then_wall.wall = 8;
  LaneView shut_open_behind;  // a carriage beside him, nothing after it
  shut_open_behind.clear_beside = false;
  shut_open_behind.opens = 20;
  LaneView shut_opening = shut_open_behind;  // the carriage beside him ends just ahead
  shut_opening.opens = 0.3f;
  LaneView leap = wall_at(6);
  leap.ramped = true;
  leap.leap = 0.5f;
  LaneView low_far = low;
  low_far.hazard = 9;  // in reach for a lane change, too early for a jump

  struct Case {
    const char* what;
    std::array<LaneView, 3> lanes;
    int lane;
    Move expect;
  };
  for (const Case& c : {
           Case{"nothing anywhere", {open_lane(), open_lane(), open_lane()}, 1, Move::none},
           Case{"low barrier close: jump", {open_lane(), low, open_lane()}, 1, Move::jump},
           Case{"low barrier not yet close: wait", {open_lane(), low_far, open_lane()}, 1, Move::none},
           Case{"high bar close: roll", {open_lane(), high, open_lane()}, 1, Move::roll},
           Case{"wall: into the open neighbour (+x)", {wall_at(4), wall_at(5), open_lane()}, 1, Move::right},
           Case{"wall: into the open neighbour (-x)", {open_lane(), wall_at(5), wall_at(4)}, 1, Move::left},
           Case{"wall: the neighbour with more room", {wall_at(20), wall_at(5), far_wall}, 1, Move::right},
           Case{"wall: never into a lane shut beside him", {shut, wall_at(5), shut}, 1, Move::none},
           Case{"ramp up the train: stay", {wall_at(4), ramp, wall_at(4)}, 1, Move::none},
           Case{"edge lane wall: the middle", {wall_at(5), open_lane(), wall_at(30)}, 0, Move::right},
           Case{"open: the lane with room when his own shuts far ahead",
                {open_lane(), wall_at(15), wall_at(15)},
                1,
                Move::left},
           Case{"a barrier as tall as the track's low one (1.15): jump",
                {open_lane(), track_low, open_lane()},
                1,
                Move::jump},
           Case{"wall: not into a wall barely farther; wait for the shut lane",
                {shut_open_behind, wall_at(8), wall_at(10)},
                1,
                Move::none},
           Case{"wall at the last moment: the farther one is better than none",
                {shut_open_behind, wall_at(3), wall_at(6)},
                1,
                Move::right},
           Case{"wall at the last moment, the open lane opens beside him now: wait for it",
                {shut_opening, wall_at(5), wall_at(6)},
                1,
                Move::none},
           Case{"at a roof's end with a carriage after the gap: jump", {open_lane(), leap, open_lane()}, 1, Move::jump},
           Case{"a barrier he could jump, a wall behind it: out of the lane",
                {wall_at(30), low_then_wall, open_lane()},
                1,
                Move::right},
       }) {
    EXPECT_EQ(game::autoplay::choose(c.lanes, c.lane, speed), c.expect) << c.what;
  }
}

// Standing carriages ending on the left, a train ahead on the right, rolling trains coming down
// the middle: the only way on is across the middle in the gap between two of them.
TEST(AutoplayChooseTest, CrossesTheMiddleInAGapToTheFarLane) {
  constexpr float speed = 12.8f;
  LaneView left_ending;  // its last carriage ends beside him in a moment, nothing after it
  left_ending.clear_beside = false;
  left_ending.opens = 2.6f;
  LaneView left_long = left_ending;  // still beside him for a while
  left_long.opens = 9;
  const LaneView gap = wall_at(8.5f);     // the next rolling train meets him there
  const LaneView narrow = wall_at(5.5f);  // too close to get across before it comes
  LaneView middle_shut = wall_at(8.5f);   // the last rolling train still beside him
  middle_shut.clear_beside = false;
  struct Case {
    const char* what;
    std::array<LaneView, 3> lanes;
    int lane;
    Move expect;
  };
  for (const Case& c : {
           Case{"the gap is wide enough: into the middle", {left_ending, gap, wall_at(9.5f)}, 2, Move::left},
           Case{"the same from the left", {wall_at(9.5f), gap, left_ending}, 0, Move::right},
           Case{"the far lane is open already", {open_lane(), gap, wall_at(9.5f)}, 2, Move::left},
           Case{"the far lane stays shut past the gap: wait", {left_long, gap, wall_at(9.5f)}, 2, Move::none},
           Case{"the gap too narrow: wait", {left_ending, narrow, wall_at(9.5f)}, 2, Move::none},
           Case{"the rolling train still beside him: wait", {left_ending, middle_shut, wall_at(9.5f)}, 2, Move::none},
       }) {
    EXPECT_EQ(game::autoplay::choose(c.lanes, c.lane, speed), c.expect) << c.what;
  }
}

TEST(AutoplayChooseTest, HeadsForCoinsOnlyWhereTheWayIsOpen) {
  LaneView coins;
  coins.coins = 8;
  LaneView coins_shut = coins;
  coins_shut.clear_beside = false;
  EXPECT_EQ(game::autoplay::choose({open_lane(), open_lane(), coins}, 1, 12.8f), Move::right);
  EXPECT_EQ(game::autoplay::choose({open_lane(), open_lane(), coins_shut}, 1, 12.8f), Move::none);
  // Two lanes over, through a middle that is blocked beside him: no.
  LaneView middle_shut;
  middle_shut.clear_beside = false;
  EXPECT_EQ(game::autoplay::choose({coins, middle_shut, open_lane()}, 2, 12.8f), Move::none);
}

TEST(AutoplayChooseTest, TakesAPowerUpOnlyInALaneThatIsSafe) {
  constexpr float speed = 12.8f;
  LaneView item;
  item.item = 15;
  LaneView item_after_barrier = item;  // a low barrier before it: passable, but no place to go for a pickup
  item_after_barrier.hazard = 12;
  item_after_barrier.hazard_top = 0.8f;
  LaneView barrier_here = open_lane();
  barrier_here.hazard = 12;
  barrier_here.hazard_top = 0.8f;
  struct Case {
    const char* what;
    std::array<LaneView, 3> lanes;
    int lane;
    Move expect;
  };
  for (const Case& c : {
           Case{"a power-up in the open neighbour", {open_lane(), open_lane(), item}, 1, Move::right},
           Case{"the same power-up behind a barrier", {open_lane(), open_lane(), item_after_barrier}, 1, Move::none},
           Case{"not through a middle with a barrier in it", {item, barrier_here, open_lane()}, 2, Move::none},
           Case{"in his own lane: stay", {item, item, open_lane()}, 1, Move::none},
       }) {
    EXPECT_EQ(game::autoplay::choose(c.lanes, c.lane, speed), c.expect) << c.what;
  }
}

TEST(AutoplayChooseTest, RidesTheBoardOnlyWhenACrashCannotBeSteeredAround) {
  constexpr float speed = 12.8f;
  LaneView low = wall_at(3);
  low.hazard_top = 0.8f;
  struct Case {
    const char* what;
    LaneView here;
    Move m;
    bool board;
  };
  for (const Case& c : {
           Case{"a wall just ahead, no way out", wall_at(3), Move::none, true},
           Case{"a wall just ahead, changing lanes out of it", wall_at(3), Move::left, false},
           Case{"a wall still far", wall_at(20), Move::none, false},
           Case{"a low barrier just ahead is jumped", low, Move::jump, false},
           Case{"nothing ahead", open_lane(), Move::none, false},
       }) {
    EXPECT_EQ(game::autoplay::board_now(c.here, c.m, speed), c.board) << c.what;
  }
}

TEST(AutoplayLookTest, APowerUpCountsWhereItLiesInHisWay) {
  const glm::vec3 runner(0, 0.8f, 10);  // feet at y -0.15
  std::vector<Seen> seen = {
      {{-2.8f, 0.4f, 25}, {-2.2f, 1.0f, 25.6f}, Seen::Kind::item},  // on the track on the left
      {{-0.3f, 3.7f, 20}, {0.3f, 4.3f, 20.6f}, Seen::Kind::item},   // on a roof in the middle
      {{2.2f, 0.4f, 80}, {2.8f, 1.0f, 80.6f}, Seen::Kind::item},    // on the right, far off
  };
  const auto v = game::autoplay::look(seen, runner);
  EXPECT_NEAR(far(v[0].item), 25 - 10.46f, 1e-4f);
  EXPECT_FALSE(v[1].item) << "up on a roof he is not on";
  EXPECT_FALSE(v[2].item) << "too far to count yet";
  // Up on that roof, the roof's power-up is his.
  const auto up = game::autoplay::look(seen, {0, 4.8f, 10});
  EXPECT_TRUE(up[1].item);
}

TEST(AutoplayLookTest, SortsBoxesIntoLanesByWhatWouldHitTheBody) {
  const glm::vec3 runner(0, 0.8f, 10);  // feet at y -0.15
  std::vector<Seen> seen = {
      {{-1.1f, -0.15f, 20}, {1.1f, 2.5f, 20.3f}, Seen::Kind::hazard},  // a train front in the middle
      {{1.4f, -0.15f, 16}, {3.6f, 0.6f, 16.3f}, Seen::Kind::hazard},   // a low barrier on the right
      {{-3.6f, 2.5f, 14}, {-1.4f, 3.0f, 18}, Seen::Kind::hazard},      // a roof over the left: not in the way
      {{-2.6f, 1.0f, 30}, {-2.4f, 1.2f, 30.2f}, Seen::Kind::coin},     // a coin on the left
      {{2.4f, -0.15f, 5}, {2.6f, 3.0f, 9}, Seen::Kind::hazard},        // behind him on the right
  };
  const auto v = game::autoplay::look(seen, runner);
  EXPECT_NEAR(far(v[1].hazard), 20 - 10.46f, 1e-4f);
  EXPECT_GT(v[1].hazard_top, 2.0f);
  EXPECT_NEAR(far(v[2].hazard), 16 - 10.46f, 1e-4f);
  EXPECT_LT(v[2].hazard_top, 1.1f);
  EXPECT_FALSE(v[0].hazard);
  EXPECT_EQ(v[0].coins, 1);
  EXPECT_TRUE(v[0].clear_beside);
  EXPECT_TRUE(v[1].clear_beside);
}

// What sort() must make of the track's real pieces, at the sizes the obstacle builders give them.
TEST(AutoplayLookTest, SeesTrainsTheWayTheyCanBePassed) {
  const glm::vec3 runner(0, 0.8f, 100);  // feet at -0.15, front at 100.46
  const float feet = -0.16f, roof = 2.84f;
  auto carriage = [&](float x, float z, float closing = 0) {
    return std::vector<Seen>{
        {{x - 1.1f, feet, z}, {x + 1.1f, 2.63f, z + 0.3f}, Seen::Kind::hazard, closing},     // front
        {{x - 1.1f, feet, z + 0.4f}, {x - 0.9f, roof, z + 8}, Seen::Kind::hazard, closing},  // side
        {{x + 0.9f, feet, z + 0.4f}, {x + 1.1f, roof, z + 8}, Seen::Kind::hazard, closing},  // side
        {{x - 1.1f, 2.64f, z}, {x + 1.1f, 3.04f, z + 8}, Seen::Kind::roof, closing},
    };
  };
  std::vector<Seen> seen;
  auto add = [&](const std::vector<Seen>& part) { seen.insert(seen.end(), part.begin(), part.end()); };
  // Middle: a train rolling toward him at 10 while he runs 16; 26 units off, they meet after 16.
  add(carriage(0, 126.46f, 10));
  // Left: a ramp onto two joined carriages, then a gap and a third carriage he must go round.
  seen.push_back({{-3.55f, -0.48f, 111.9f}, {-1.45f, 3.04f, 120.2f}, Seen::Kind::ramp});
  add(carriage(-2.5f, 120.0f));
  add(carriage(-2.5f, 128.0f));
  add(carriage(-2.5f, 150.0f));
  // Right: a carriage whose front he has passed: only its sides are left beside him.
  add(carriage(2.5f, 95.0f));
  const auto v = game::autoplay::look(seen, runner, 16);

  EXPECT_NEAR(far(v[1].hazard), 16.0f, 1e-3f) << "a rolling train counts where they meet";
  EXPECT_NEAR(far(v[1].wall), 16.0f, 1e-3f);
  EXPECT_FALSE(v[1].ramped);

  EXPECT_TRUE(v[0].ramped) << "the ramp leads onto the first carriage";
  EXPECT_NEAR(far(v[0].hazard), 120.0f - 100.46f, 1e-3f);
  EXPECT_NEAR(far(v[0].wall), 150.0f - 100.46f, 1e-3f)
      << "the joined carriage is run over, the one after the gap is not";

  EXPECT_FALSE(v[2].clear_beside) << "its sides bounce a lane change back";
  EXPECT_TRUE(v[0].clear_beside);

  // From the middle, with a carriage ahead on the right, the way is up the ramp's lane; the
  // rolling train is 15.5 off but meets him within a lane change's reach.
  std::vector<Seen> boxed = seen;
  const auto right_train = carriage(2.5f, 115.0f);
  boxed.insert(boxed.end(), right_train.begin(), right_train.end());
  EXPECT_EQ(game::autoplay::choose(game::autoplay::look(boxed, {0, 0.8f, 110}, 16), 1, 12.8f), Move::left);

  // The same rolling train standing still is as far as it looks.
  for (Seen& s : seen) s.closing = 0;
  EXPECT_NEAR(far(game::autoplay::look(seen, runner, 16)[1].hazard), 26.0f, 1e-3f);
}

TEST(AutoplayLookTest, FromARoofTheNextCarriageIsReachedByAJump) {
  auto carriage = [](float z) {
    return std::vector<Seen>{
        {{-1.1f, -0.16f, z}, {1.1f, 2.63f, z + 0.3f}, Seen::Kind::hazard},
        {{-1.1f, 2.64f, z}, {1.1f, 3.04f, z + 8}, Seen::Kind::roof},
    };
  };
  std::vector<Seen> seen = carriage(100);
  for (const Seen& s : carriage(114)) seen.push_back(s);  // 6 after the first roof ends
  for (const Seen& s : carriage(140)) seen.push_back(s);  // too far to jump to
  struct Case {
    const char* what;
    glm::vec3 runner;
    std::optional<float> leap;
    float wall;
  };
  for (const Case& c : {
           Case{"running on the roof", {0, 3.95f, 104}, 108 - 104.46f, 140 - 104.46f},
           Case{"in the air over the gap", {0, 5.2f, 110}, 0, 140 - 110.46f},
           Case{"on the ground beside it: every front is a wall", {0, 0.8f, 95}, std::nullopt, 100 - 95.46f},
       }) {
    const auto v = game::autoplay::look(seen, c.runner, 16);
    if (!c.leap) {
      EXPECT_FALSE(v[1].leap) << c.what;
    } else {
      EXPECT_NEAR(far(v[1].leap), *c.leap, 1e-3f) << c.what;
    }
    EXPECT_NEAR(far(v[1].wall), c.wall, 1e-3f) << c.what;
  }
}

// After a jump or a roll, how long no other one is made: a roof ahead whose end is still far off
// (up a ramp just after a bar) must not hold back the jump at that end.
TEST(AutoplayChooseTest, AHopHoldsOnlyForItsOwnBarrier) {
  LaneView bar_then_roof = wall_at(3.3f);
  bar_then_roof.hazard_bottom = 1.3f;
  bar_then_roof.leap = 39.5f;
  LaneView roof_end = wall_at(15);
  roof_end.ramped = true;
  roof_end.leap = 0.4f;
  LaneView low = wall_at(3);
  low.hazard_top = 0.8f;
  low.leap = 30;
  struct Case {
    const char* what;
    Move m;
    LaneView here;
    float until;
  };
  for (const Case& c : {
           Case{"roll under a bar, a roof far ahead: past the roll only", Move::roll, bar_then_roof, 108.2f},
           Case{"jump a low barrier, a roof far ahead: past the barrier", Move::jump, low, 104},
           Case{"leap at a roof's end: past the gap", Move::jump, roof_end, 103.4f},
       }) {
    EXPECT_NEAR(game::autoplay::hop_until(c.m, c.here, 100), c.until, 1e-4f) << c.what;
  }
}
