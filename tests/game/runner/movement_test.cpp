// The runner's moves: lane changes with their settling and snapping, jumps, rolls, pause and the
// score, driven through the real physics world.
#include "tests/game/runner/runner_fixture.h"

#include <cmath>

#include "game/runner/SwipeControls.h"

using namespace runner_test;
using game::Playermuving;

namespace {

TEST_F(RunnerFixture, RestsOnTheFloorAtItsHeight) {
  seconds(1);
  EXPECT_NEAR(pos().y, 0.8f, 0.02f);
}

TEST_F(RunnerFixture, LaneChangeTowardPlusXEndsSnappedOnTheLane) {
  start_run();
  seconds(0.5);
  p->start_routine(p->Muvingleft());
  seconds(1);
  EXPECT_NEAR(pos().x, 2.5f, 2e-3f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
  EXPECT_EQ(p->stylemuving, 1);
  EXPECT_EQ(p->lastvectoryx, 15.0f);
  p->start_routine(p->Muvingright());
  seconds(1);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  EXPECT_EQ(p->lastvectoryx, -15.0f);
}

TEST_F(RunnerFixture, SecondSwipeDuringALaneChangeWaitsThenMovesOneMoreLane) {
  start_run();
  place({-2.5f, 0.8f, 5});
  seconds(0.5);
  p->start_routine(p->Muvingleft());
  frames(3);  // still moving sideways
  ASSERT_GT(std::fabs(rb->velocity().x), 1.0f);
  p->start_routine(p->Muvingleft());
  seconds(1.5);
  EXPECT_NEAR(pos().x, 2.5f, 2e-3f);
}

// The level's walls: tagged "wall", inner faces 0.9 outside the outer lane centres.
struct WalledRunner : RunnerFixture {
  void SetUp() override {
    RunnerFixture::SetUp();
    for (float s : {-1.0f, 1.0f}) {
      engine::GameObject* w = engine::GameObject::create(s < 0 ? "wall_l" : "wall_r");
      w->set_tag("wall");
      w->transform.set_position({s * 3.6f, 2.3f, 500});
      w->add<engine::BoxCollider>(glm::vec3(0.4f, 5, 1200));
    }
    frames(1);
  }
};

TEST_F(WalledRunner, OutwardSwipeFromAnOuterLaneReturnsAndTheNextSwipeActsAtOnce) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    start_run();
    place({2.5f * side, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    seconds(0.3);
    p->start_routine(side > 0 ? p->Muvingleft() : p->Muvingright());
    // The wall holds him inside the rail, never half in it: the physics step of 0.25 carries his
    // capsule past the face before the solver pushes it back out.
    float widest = 0;
    for (int f = 0; f < 9; ++f) {
      frames(1);
      widest = std::max(widest, std::fabs(pos().x));
    }
    EXPECT_LE(widest, game::lanes::kWallLean + 1e-4f);
    EXPECT_GT(widest, 2.9f) << "leaning on the wall";
    // The watch's twenty checks run out, and he is put back on the lane.
    seconds(0.8);
    EXPECT_NEAR(pos().x, 2.5f * side, 2e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
    // Back toward the middle without waiting out the 1000-frame settle.
    p->start_routine(side > 0 ? p->Muvingright() : p->Muvingleft());
    seconds(0.4);
    EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  }
}

TEST_F(RunnerFixture, OuterLaneChangeOutwardIsRefusedAfterAFlight) {
  start_run();
  place({2.5f, 0.8f, pos().z});
  rb->set_velocity({0, 0, 0});
  seconds(0.3);
  p->delayleftright = true;
  p->start_routine(p->Muvingleft());
  seconds(0.15);
  EXPECT_NEAR(pos().x, 2.5f, 2e-3f);
}

TEST_F(RunnerFixture, AJumpRightAfterASidewaysSwipeIsKept) {
  // From the frame of the swipe to well past the watch's re-pushes.
  for (int after : {0, 1, 3, 6, 10, 14, 18, 24}) {
    SCOPED_TRACE(after);
    start_run();
    place({0, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    seconds(1.0);
    p->start_routine(after % 2 == 0 ? p->Muvingleft() : p->Muvingright());
    frames(after);
    p->Jump();
    float top = pos().y;
    for (int f = 0; f < 40; ++f) {
      frames(1);
      top = std::max(top, pos().y);
    }
    EXPECT_GT(top, 3.0f);
    // Down again and able to jump at once.
    seconds(0.6);
    ASSERT_NEAR(pos().y, 0.8f, 0.05f);
    EXPECT_TRUE(p->alowjupm);
    EXPECT_NEAR(std::fabs(pos().x), 2.5f, 2e-3f);
  }
}

TEST_F(RunnerFixture, LaneChangesRefusedAtSpeedTenOrLess) {
  for (float speed : {0.0f, 5.0f, 10.0f}) {
    start_run(speed);
    p->start_routine(p->Muvingleft());
    seconds(0.5);
    EXPECT_NEAR(pos().x, 0.0f, 2e-3f) << speed;
  }
}

TEST_F(RunnerFixture, LaneChangeVerticalSpeedByHeightBand) {
  struct Case {
    float y;
    bool flight;
    float vy_before;
    float want;
  };
  for (Case c :
       {Case{4.0f, false, -2, 5}, Case{4.5f, false, 0, -3.5f}, Case{4.5f, true, 0, 0}, Case{3.0f, false, -2, -2}}) {
    start_run();
    game::ManageritemFlags::baycoin = c.flight;
    rb->set_use_gravity(false);
    place({0, c.y, pos().z});
    rb->set_velocity({0, c.vy_before, 0});
    p->start_routine(p->Muvingleft());
    EXPECT_NEAR(rb->velocity().y, c.want, 1e-4) << "y " << c.y;
    EXPECT_EQ(rb->velocity().x, 15.0f);
    seconds(1);
    place({0, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    rb->set_use_gravity(true);
    game::ManageritemFlags::baycoin = false;
  }
}

TEST_F(RunnerFixture, NormalJumpPeaksAboutTwoPointEightAfterAboutPointThreeSevenFive) {
  start_run();
  seconds(0.5);
  const float y0 = pos().y;
  p->Jump();
  float peak = y0;
  double peak_t = 0;
  for (int i = 1; i <= 60; ++i) {
    frames(1);
    if (i == 10) {
      EXPECT_FALSE(p->alowjupm) << "no second jump in the air";
    }
    if (pos().y > peak) {
      peak = pos().y;
      peak_t = i / 60.0;
    }
  }
  EXPECT_NEAR(peak - y0, 2.8f, 0.2f);
  EXPECT_NEAR(peak_t, 0.375, 0.05);
  EXPECT_FLOAT_EQ(engine::physics()->gravity().y, -40.0f);
  seconds(1);
  EXPECT_NEAR(pos().y, 0.8f, 0.05f);  // landed
}

TEST_F(RunnerFixture, JumpRefusedInTheAirAndDuringFlights) {
  start_run();
  seconds(0.5);
  p->Jump();
  frames(5);
  const float vy = rb->velocity().y;
  p->Jump();  // in the air, nothing touched yet
  EXPECT_EQ(rb->velocity().y, vy);
  seconds(1.5);
  game::ManageritemFlags::baylongcoin = true;
  p->alowjupm = true;
  p->Jump();
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.5f);
}

TEST_F(RunnerFixture, SneakersJumpIsCappedAtSevenAndLeavesTheGentleGravity) {
  start_run();
  game::ManageritemFlags::giay = true;
  seconds(0.5);
  p->Jump();
  float peak = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    peak = std::max(peak, pos().y);
  }
  EXPECT_GE(peak, 7.0f);
  EXPECT_LT(peak, 7.6f);
  EXPECT_FLOAT_EQ(engine::physics()->gravity().y, -9.8f);
  seconds(2);  // landed; the gravity stays until a normal jump
  EXPECT_FLOAT_EQ(engine::physics()->gravity().y, -9.8f);
  game::ManageritemFlags::giay = false;
  p->alowjupm = true;
  p->Jump();
  EXPECT_FLOAT_EQ(engine::physics()->gravity().y, -40.0f);
}

TEST_F(RunnerFixture, RollShapesWithAndWithoutSneakers) {
  struct Case {
    bool sneakers;
    float center_after, height_after;
  };
  for (Case c : {Case{false, -0.08f, 1.77f}, Case{true, -0.45f, 1.0f}}) {
    start_run();
    game::ManageritemFlags::giay = c.sneakers;
    p->set_standing_shape();
    p->start_routine(p->Muvingdow());
    EXPECT_FLOAT_EQ(p->capsule->height(), 1.0f);
    EXPECT_FLOAT_EQ(p->capsule->center().y, -0.45f);
    EXPECT_FLOAT_EQ(rb->velocity().y, c.sneakers ? -15.0f : -10.0f);
    seconds(0.6);
    EXPECT_FLOAT_EQ(p->capsule->height(), c.height_after) << c.sneakers;
    EXPECT_FLOAT_EQ(p->capsule->center().y, c.center_after) << c.sneakers;
    game::ManageritemFlags::giay = false;
  }
}

TEST_F(RunnerFixture, RollRefusedDuringFlights) {
  start_run();
  game::ManageritemFlags::baycoin = true;
  p->start_routine(p->Muvingdow());
  EXPECT_FLOAT_EQ(p->capsule->height(), 1.77f);
}

// The exact halfway rule is pinned by the lane test; through physics a body's x is only as exact
// as the step leaves it.
TEST_F(RunnerFixture, SnapGoesToTheNearestLane) {
  struct Case {
    float x, want;
  };
  for (Case c : {Case{1.2f, 0.0f}, Case{-1.3f, -2.5f}, Case{1.3f, 2.5f}, Case{3.4f, 2.5f}}) {
    place({c.x, 0.8f, 5});
    rb->set_velocity({0, 0, 0});
    p->start_routine(p->backtotruposison());
    frames(3);
    EXPECT_NEAR(pos().x, c.want, 2e-3f) << c.x;
  }
}

TEST_F(RunnerFixture, ForwardMotionFollowsSpeedAndFrameTime) {
  start_run(16);
  const float z0 = pos().z;
  seconds(1);
  EXPECT_NEAR(pos().z - z0, 16.0f, 0.01f);
  game::Playermuving::isplay = false;
  seconds(1);
  EXPECT_NEAR(pos().z - z0, 16.0f, 0.01f);
}

TEST_F(RunnerFixture, ScoreFromDistanceAndTimeScale) {
  EXPECT_EQ(Playermuving::score_for(100, 1.0f), 659);
  EXPECT_EQ(Playermuving::score_for(100, 0.8f), 399);
  start_run(16);
  p->savethetranformcheckformuvingvoin = pos().z;
  place({0, 0.8f, pos().z + 100});  // the frame scores before it moves
  frames(1);
  EXPECT_EQ(game::UImanager::coinmuving, 659);
  eng.time().scale = 0;  // a frozen frame keeps the score
  frames(1);
  EXPECT_EQ(game::UImanager::coinmuving, 659);
}

TEST_F(RunnerFixture, ScoreNeverReadsBelowZero) {
  start_run();
  // The restart slide puts the runner behind the new origin for a moment.
  p->savethetranformcheckformuvingvoin = pos().z + 5;
  for (int f = 0; f < 30; ++f) {
    frames(1);
    ASSERT_GE(game::UImanager::coinmuving, 0);
  }
  seconds(1);
  EXPECT_GT(game::UImanager::coinmuving, 0);
}

TEST_F(RunnerFixture, PauseAndResumeSpeeds) {
  struct Case {
    bool long_flight, jetpack;
    float speed_after;
    bool gravity_after;
  };
  for (Case c : {Case{false, false, 15, true}, Case{true, false, 28, false}, Case{false, true, 15, false}}) {
    start_run(16);
    game::ManageritemFlags::baylongcoin = c.long_flight;
    game::ManageritemFlags::baycoin = c.jetpack;
    // A flight holds the body in the air without gravity.
    rb->set_use_gravity(!(c.long_flight || c.jetpack));
    p->PauseGame();
    EXPECT_EQ(Playermuving::speedmuving, 0.0f);
    EXPECT_FALSE(rb->use_gravity());
    p->ExitPause();
    EXPECT_EQ(Playermuving::speedmuving, c.speed_after);
    EXPECT_EQ(rb->use_gravity(), c.gravity_after);
    game::ManageritemFlags::baylongcoin = game::ManageritemFlags::baycoin = false;
  }
}

// --- input ------------------------------------------------------------------------------------

TEST_F(RunnerFixture, SwipesBecomeCommandsOnePerTouch) {
  start_run();
  seconds(0.5);
  drag({270, 480}, {370, 480});  // right
  seconds(0.7);
  EXPECT_NEAR(pos().x, 2.5f, 2e-3f);
  // An L-shaped drag (up, then right) gives only the jump.
  eng.input().push_pointer_down({270, 300});
  frames(1);
  eng.input().push_pointer_move({270, 400});
  frames(1);
  EXPECT_GT(rb->velocity().y, 1.0f);
  eng.input().push_pointer_move({170, 400});
  frames(1);
  eng.input().push_pointer_up({170, 400});
  seconds(1);
  EXPECT_NEAR(pos().x, 2.5f, 2e-3f);
}

TEST_F(RunnerFixture, SwipeIgnoredInTheTopEighthAndBeforeTheRunIsUnderway) {
  start_run();
  seconds(0.5);
  drag({270, 900}, {100, 900});  // 960 - 120 = 840: the top band starts there
  seconds(0.5);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  start_run(8);
  drag({270, 480}, {100, 480});
  seconds(0.5);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  game::Playermuving::isplay = false;
  game::Playermuving::speedmuving = 16;
  drag({270, 480}, {100, 480});
  seconds(0.5);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
}

TEST_F(RunnerFixture, EveryPressStartsANewSwipe) {
  start_run();
  seconds(0.5);
  // Pressed just under the top eighth, dragged up into it and let go there: no command.
  eng.input().push_pointer_down({270, 830});
  frames(1);
  eng.input().push_pointer_move({270, 900});
  frames(1);
  eng.input().push_pointer_up({270, 900});
  frames(1);
  // A plain tap lower down is no swipe at all.
  for (int f = 0; f < 3; ++f) {
    tap({270, 400});
    EXPECT_NEAR(p->capsule->height(), 1.77f, 1e-4f);
  }
  seconds(0.3);
  EXPECT_NEAR(pos().x, 0.0f, 2e-3f);
  EXPECT_NEAR(p->capsule->height(), 1.77f, 1e-4f);
}

TEST_F(RunnerFixture, ArrowKeysSteerUnderTheSameGates) {
  start_run();
  seconds(0.5);
  eng.input().push_key(engine::Key::left);
  seconds(0.7);
  EXPECT_NEAR(pos().x, -2.5f, 2e-3f);
  game::Playermuving::speedmuving = 10;
  eng.input().push_key(engine::Key::right);
  seconds(0.7);
  EXPECT_NEAR(pos().x, -2.5f, 2e-3f);
}

TEST_F(RunnerFixture, DoubleTapWithinAFifthOfASecondAsksForTheBoard) {
  struct Case {
    double gap;
    int want;
  };
  for (Case c : {Case{0.15, 1}, Case{0.25, 0}}) {
    start_run();
    game::UImanager::getvan = true;
    seconds(0.5);
    const int before = p->hoverboard_requests;
    // Taps in the top band reach the double tap without steering.
    const glm::vec2 at{270, 900};
    eng.input().push_pointer_down(at);
    frames(1);
    eng.input().push_pointer_up(at);
    frames(testing_support::frames_in(c.gap) - 1);
    eng.input().push_pointer_down(at);
    frames(1);
    eng.input().push_pointer_up(at);
    frames(3);
    EXPECT_EQ(p->hoverboard_requests - before, c.want) << c.gap;
    // A third tap within the next second does nothing either.
    tap(at);
    frames(2);
    EXPECT_EQ(p->hoverboard_requests - before, c.want) << c.gap;
    seconds(1.2);
  }
}

TEST_F(RunnerFixture, DoubleTapNeedsPermissionAndNoBoardOrFlight) {
  start_run();
  seconds(0.5);
  const glm::vec2 at{270, 900};
  game::UImanager::getvan = false;
  tap(at);
  tap(at);
  frames(3);
  EXPECT_EQ(p->hoverboard_requests, 0);
  game::UImanager::getvan = true;
  seconds(1.2);
  game::ManageritemFlags::baycoin = true;
  tap(at);
  tap(at);
  frames(3);
  EXPECT_EQ(p->hoverboard_requests, 0);
  game::ManageritemFlags::baycoin = false;
  seconds(1.2);
  eng.input().push_key(engine::Key::space);
  frames(3);
  EXPECT_EQ(p->hoverboard_requests, 1);
}

}  // namespace

namespace {
// A lane change into the back corner of a block in the next lane: the solver pushes him out along
// the shallowest way, which near the corner is back along the track.
TEST_F(RunnerFixture, ALaneChangeIntoABlocksCornerNeverSetsHimBack) {
  engine::GameObject* block = engine::GameObject::create("block");
  block->add<engine::BoxCollider>(glm::vec3(2.0f, 3, 10));
  for (float overlap : {0.05f, 0.15f, 0.3f, 0.45f}) {
    SCOPED_TRACE(overlap);
    start_run();
    place({0, 0.8f, pos().z});
    rb->set_velocity({0, 0, 0});
    seconds(0.3);
    // Where he will be when he reaches the next lane, the block's back face `overlap` behind
    // the front of his capsule.
    const float reach = pos().z + 16 * 0.8f * (2.5f / 15) + 0.2f;
    block->transform.set_position({2.5f, 1.5f, reach + 0.46f - overlap + 5});
    frames(1);
    p->start_routine(p->Muvingleft());
    float last = pos().z, worst = 0;
    for (int f = 0; f < 30; ++f) {
      frames(1);
      worst = std::max(worst, last - pos().z);
      last = pos().z;
    }
    EXPECT_LE(worst, 1e-4f);
    block->transform.set_position({0, -50, 0});
  }
}
}  // namespace
