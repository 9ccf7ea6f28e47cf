#include <gtest/gtest.h>

#include "game/autoplay/Autoplayer.h"

using game::autoplay::LaneView;
using game::autoplay::Move;
using game::autoplay::Seen;

namespace {

LaneView open_lane() { return {}; }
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
           Case{"open: the lane with room when his own shuts far ahead", {open_lane(), wall_at(15), wall_at(15)}, 1,
                Move::left},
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

TEST(AutoplayLookTest, SortsBoxesIntoLanesByWhatWouldHitTheBody) {
  const glm::vec3 runner(0, 0.8f, 10);  // feet at y -0.15
  std::vector<Seen> seen = {
      {{-1.1f, -0.15f, 20}, {1.1f, 2.5f, 20.3f}, Seen::Kind::hazard},     // a train front in the middle
      {{1.4f, -0.15f, 16}, {3.6f, 0.6f, 16.3f}, Seen::Kind::hazard},      // a low barrier on the right
      {{-3.6f, 2.5f, 14}, {-1.4f, 3.0f, 18}, Seen::Kind::hazard},         // a roof over the left: not in the way
      {{-2.6f, 1.0f, 30}, {-2.4f, 1.2f, 30.2f}, Seen::Kind::coin},        // a coin on the left
      {{2.4f, -0.15f, 5}, {2.6f, 3.0f, 9}, Seen::Kind::hazard},           // behind him on the right
  };
  const auto v = game::autoplay::look(seen, runner);
  EXPECT_NEAR(v[1].hazard, 20 - 10.46f, 1e-4f);
  EXPECT_GT(v[1].hazard_top, 2.0f);
  EXPECT_NEAR(v[2].hazard, 16 - 10.46f, 1e-4f);
  EXPECT_LT(v[2].hazard_top, 1.1f);
  EXPECT_GT(v[0].hazard, 1e8f);
  EXPECT_EQ(v[0].coins, 1);
  EXPECT_TRUE(v[0].clear_beside);
  EXPECT_TRUE(v[1].clear_beside);
}
