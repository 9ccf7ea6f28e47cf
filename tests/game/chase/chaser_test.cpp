// The chaser: catches on an early stumble and on a second one inside a close phase, counts
// stumbles close together once, stands and turns by lane when he catches, stays within his
// height band, and picks the grab point of the chosen character.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/store/store.h"
#include "tests/game/chase/chase_fixture.h"

namespace {

using chase_test::ChaseFixture;
using game::emty;
using game::folow;
using game::IkEmty;
using game::Playermuving;

struct ChaserTest : ChaseFixture {
  // A run under way whose opening close phase has cleared the counter.
  void settled_run() {
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0;
    // Already close: the counter clears after 32 waits of 0.2 s.
    folow::distance = 2;
    chaser->start_routine(chaser->animationrunplay());
    seconds(6.2);
    ASSERT_EQ(emty::die, 1);
    seconds(0.4);
    ASSERT_EQ(emty::die, 0);
    ASSERT_FALSE(caught());
  }
};

TEST_F(ChaserTest, StumbleOneSecondIntoARunFromTheMenuCatches) {
  build();
  play_from_menu();
  seconds(0.2);
  EXPECT_EQ(emty::die, 1);
  stumble();
  EXPECT_TRUE(caught());
  EXPECT_EQ(folow::distance, 0.5f);
  EXPECT_EQ(emty::die, 0);
}

// Seconds between two stumbles, and whether the second one catches.
struct SecondStumble : ChaserTest, ::testing::WithParamInterface<std::pair<double, bool>> {};

TEST_P(SecondStumble, CatchesOnlyInsideTheClosePhase) {
  const auto [gap, catches] = GetParam();
  build();
  settled_run();
  stumble();
  EXPECT_EQ(emty::die, 1);
  EXPECT_FALSE(caught());
  seconds(gap);
  stumble();
  EXPECT_EQ(caught(), catches);
  // Caught: the counter is spent; missed: the second stumble starts a fresh count.
  EXPECT_EQ(emty::die, catches ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SecondStumble,
                         ::testing::Values(std::pair{5.0, true}, std::pair{6.2, true}, std::pair{7.0, false}));

// Frames between two reports, and the counter afterwards (0: the second one caught).
struct CloseStumbles : ChaserTest, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CloseStumbles, WithinATenthOfASecondCountOnce) {
  const auto [frames_apart, die] = GetParam();
  build();
  settled_run();
  stumble();
  frames(frames_apart);
  stumble();
  EXPECT_EQ(emty::die, die);
  EXPECT_EQ(caught(), die == 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, CloseStumbles, ::testing::Values(std::pair{0, 1}, std::pair{3, 1}, std::pair{9, 0}));

struct Lane {
  float x;
  float side, yaw;
  float left_hand, right_hand;
};
struct CatchByLane : ChaserTest, ::testing::WithParamInterface<Lane> {};

TEST_P(CatchByLane, StandsAndTurnsBesideTheRunner) {
  const Lane c = GetParam();
  build();
  hover({c.x, 0.8f, 30});
  chaser->ResutTranformemty();
  chaser->OnanimationCash();
  EXPECT_TRUE(caught());
  EXPECT_EQ(folow::height1, c.side);
  EXPECT_EQ(IkEmty::iklegth, c.left_hand);
  EXPECT_EQ(IkEmty::iklegth1, c.right_hand);
  const float yaw = c.yaw * 3.14159265f / 180;
  const glm::vec3 f = chaser->transform().forward();
  EXPECT_NEAR(f.x, std::sin(yaw), 1e-4);
  EXPECT_NEAR(f.z, std::cos(yaw), 1e-4);
  seconds(3);
  const glm::vec3 at = chaser->transform().position();
  EXPECT_FLOAT_EQ(at.z, p->transform().position().z - 0.5f);
  EXPECT_NEAR(at.x, p->transform().position().x + c.side, 0.01);
  // A new run puts him back.
  chaser->ResutTranformemty();
  EXPECT_FALSE(caught());
  EXPECT_EQ(folow::distance, 10);
  EXPECT_EQ(IkEmty::iklegth + IkEmty::iklegth1, 0);
}

INSTANTIATE_TEST_SUITE_P(Lanes, CatchByLane,
                         ::testing::Values(Lane{-2.5f, 0.5f, -160, 0, 1}, Lane{0.0f, -1.3f, 120, 1, 0},
                                           Lane{2.5f, -1.3f, 120, 1, 0}));

TEST_F(ChaserTest, HeightStaysWithinItsBand) {
  build();
  auto* f = chaser->game_object()->get<folow>();
  engine::GameObject* target = engine::GameObject::create("target");
  f->target = target;
  f->height = 0;
  for (float y : {25.0f, -9.0f, 3.0f}) {
    SCOPED_TRACE(y);
    target->transform.set_position({0, y, 40});
    seconds(4);
    const float cy = chaser->transform().position().y;
    EXPECT_GE(cy, -1);
    EXPECT_LE(cy, 7);
    EXPECT_NEAR(cy, std::clamp(y, -1.0f, 7.0f), 0.05);
  }
}

TEST_F(ChaserTest, GrabPointFollowsTheStoredCharacter) {
  engine::store().set_string("nowcharacter", "nv_stick2");
  engine::store().flush();
  build(true);
  auto* ik = chaser->game_object()->get<IkEmty>();
  ASSERT_TRUE(ik);
  const int stick2 = game::managerdata::character_index("nv_stick2").value();
  ASSERT_TRUE(ik->positionmangnetl[stick2]);
  EXPECT_EQ(ik->maintaget.get(), ik->positionmangnetl[stick2].get());
  EXPECT_TRUE(ik->maintaget->is_descendant_of(p->game_object()->find_child("nv_stick2")));
  engine::store().set_string("nowcharacter", "nobody");
  engine::store().flush();
  ik->sEttaget();
  EXPECT_EQ(ik->maintaget.get(), ik->positionmangnetl[stick2].get());
  engine::store().set_string("nowcharacter", "nvchinh");
  engine::store().flush();
  ik->sEttaget();
  EXPECT_EQ(ik->maintaget.get(), ik->positionmangnetl[0].get());
}

TEST_F(ChaserTest, CaughtHandReachesTheGrabPoint) {
  engine::store().set_string("nowcharacter", "nvchinh");
  engine::store().flush();
  build(true);
  auto* ik = chaser->game_object()->get<IkEmty>();
  hover({0, 0.8f, 20});
  chaser->start_routine(chaser->intheplay());
  chaser->OnanimationCash();
  seconds(2);
  ASSERT_TRUE(ik->maintaget);
  engine::GameObject* hand = chaser->game_object()->find_descendant("hand_l");
  ASSERT_TRUE(hand);
  EXPECT_LT(glm::length(hand->transform.position() - ik->maintaget->transform.position()), 0.15f);
}

TEST_F(ChaserTest, AfterARevivalFromACatchTheHeroRunsUprightFromTheFirstFrame) {
  build(true);
  p->intheplaysceenmain();
  settled_run();
  // Caught: the catch turns him round and the death flags are held for a second.
  stumble();
  seconds(0.2);
  stumble();
  ASSERT_TRUE(caught());
  ASSERT_FALSE(Playermuving::isplay);
  engine::Animator* a = p->animationPlayer.get();
  ASSERT_TRUE(a);
  seconds(0.3);
  // Keys spent: back into the run, which resumes when the track's clean-up is done.
  chaser->ResutTranformemty();
  p->playnowthehere();
  for (int f = 0; f < 14; ++f) {
    frames(1);
    EXPECT_FALSE(a->get_bool("die")) << "frame " << f;
  }
  Playermuving::isplay = true;
  Playermuving::speedmuving = 16;
  for (int f = 0; f < 90; ++f) {
    frames(1);
    SCOPED_TRACE(testing::Message() << "frame " << f << " of the resumed run");
    ASSERT_FALSE(a->get_bool("die"));
    ASSERT_FALSE(a->get_bool("cut"));
    ASSERT_EQ(a->current_state(), "run");
    const glm::vec3 up = p->playermodol->transform.rotation() * glm::vec3(0, 1, 0);
    ASSERT_GT(up.y, 0.99f);
    ASSERT_GT(p->playermodol->transform.forward().z, 0.99f);
  }
}

TEST_F(ChaserTest, PlayAgainBringsTheChaserInAsFromTheMenu) {
  build();
  settled_run();
  stumble();
  seconds(0.2);
  stumble();
  ASSERT_TRUE(caught());
  ASSERT_EQ(folow::distance, 0.5f);
  seconds(2);
  // Play again, in the order the screens take it: the chaser reset first, then the hand-over.
  chaser->ResutTranformemty();
  Playermuving::isplay = true;
  rig->playallgame();
  float closest = folow::distance;
  for (int f = 0; f < 60; ++f) {
    frames(1);
    closest = std::min(closest, folow::distance);
  }
  EXPECT_LE(closest, 2.0f);
  EXPECT_TRUE(chaser->con->active_self());
}

}  // namespace
