// The run's coins reach the store once and all of them, however the run ends: a death and the
// tally, Home or Quit from the pause menu in the middle of a run, a coin caught while falling
// after the death.
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::UImanager;

int saved_coins() { return engine::store().get_int("coin"); }

// A best to beat that this run does not, and the tutorial seen: the plain tally follows.
struct Tally : ScreensFixture {
  void seed_store() override {
    engine::store().set_int("coinmuving", 300);
    engine::store().set_int("hd", 1);
  }
};

struct MidRunEnd {
  const char* name;
  void (*end)(ScreensFixture&);
};

class RunEndedMidway : public ScreensFixture, public ::testing::WithParamInterface<MidRunEnd> {};

TEST_P(RunEndedMidway, BanksTheRunsCoins) {
  eng.register_scene("mainlv", [] {});
  start_run();
  const int before = saved_coins();
  UImanager::coin_ = 9;
  GetParam().end(*this);
  frames(2);
  EXPECT_EQ(saved_coins(), before + 9);
}

INSTANTIATE_TEST_SUITE_P(Ways, RunEndedMidway,
                         ::testing::Values(MidRunEnd{"home", [](ScreensFixture& f) { f.ui->gotohome(); }},
                                           // Quit, the back key or the window closed: the level goes.
                                           MidRunEnd{"quit",
                                                     [](ScreensFixture& f) { f.eng.destroy(f.ui->game_object()); }}),
                         [](const ::testing::TestParamInfo<MidRunEnd>& i) { return std::string(i.param.name); });

TEST_F(Tally, ACoinCaughtAfterTheDeathIsPaidWithTheRest) {
  start_run();
  const int before = saved_coins();
  game::Playermuving::isplay = false;
  UImanager::coin_ = 12;
  ui->Lost();
  EXPECT_EQ(saved_coins(), before + 12);
  UImanager::coin_ = 13;  // still falling, through a coin
  seconds(0.3);
  let_offer_run_out();
  seconds(2.5);
  EXPECT_EQ(text_of(ui->yourcoinnow), "13");
  EXPECT_EQ(saved_coins(), before + 13);
  ASSERT_TRUE(click("Playagainshowhide"));
  frames(2);
  EXPECT_EQ(saved_coins(), before + 13) << "paid once";
}

TEST_F(Tally, PlayAgainClosesTheShopOpenedFromTheTally) {
  start_run();
  game::Playermuving::isplay = false;
  ui->Lost();
  seconds(0.3);
  let_offer_run_out();
  seconds(2.5);
  ui->onpenshop();
  frames(1);
  ASSERT_TRUE(shown(ui->shoppanel));
  ASSERT_TRUE(click("Playagainshowhide"));
  frames(2);
  EXPECT_FALSE(shown(ui->shoppanel));
}

}  // namespace
}  // namespace screens_test
