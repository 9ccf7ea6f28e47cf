// The run's life on the screens: menu, in-run display and speed-up, play again, the revival
// offer, game over, the tally and the new best.
#include "tests/game/screens/screens_fixture.h"

#include <algorithm>

#include "game/chase/emty.h"
#include "game/chase/folow.h"

namespace screens_test {
namespace {

using game::UImanager;

TEST_F(ScreensFixture, LoadingEndsOnTheMainMenu) {
  EXPECT_TRUE(shown(ui->paneloading));
  EXPECT_FALSE(shown(ui->panelmain));
  to_menu();
  EXPECT_FALSE(shown(ui->paneloading));
  EXPECT_TRUE(shown(ui->panelmain));
  EXPECT_TRUE(shown(ui->btnplay));
}

struct BestCase {
  int best;
  const char* shown;
};

class MenuBest : public ScreensFixture, public ::testing::WithParamInterface<BestCase> {
  void seed_store() override { engine::store().set_int("coinmuving", GetParam().best); }
};

TEST_P(MenuBest, ShowsTheBestOrItsCaption) { EXPECT_EQ(text_of(ui->ShowHighscor3D), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Best, MenuBest, ::testing::Values(BestCase{0, "High score"}, BestCase{250, "250"}),
                         [](const ::testing::TestParamInfo<BestCase>& i) {
                           return "best" + std::to_string(i.param.best);
                         });

struct BestRun : ScreensFixture {
  void seed_store() override {
    engine::store().set_int("coinmuving", 300);
    engine::store().set_int("hd", 1);
  }
};

TEST_F(BestRun, DistanceToTheBestShowsWhatIsMissing) {
  start_run();
  struct {
    int score;
    const char* shown;
  } cases[] = {{120, "180"}, {299, "1"}, {300, "000"}, {450, "000"}};
  for (auto& c : cases) {
    // The runner writes the score each frame; hold it still to read the label.
    game::Playermuving::speedmuving = 0;
    game::Playermuving::player->savethetranformcheckformuvingvoin =
        game::Playermuving::player->transform().position().z;
    UImanager::coinmuving = c.score;
    ui->update();
    EXPECT_EQ(text_of(ui->gettex), c.shown) << "score " << c.score;
  }
}

struct NoBestYet : ScreensFixture {
  void seed_store() override { engine::store().set_int("hd", 1); }
};

TEST_F(NoBestYet, NoDistanceToABestThatDoesNotExist) {
  start_run();
  UImanager::coinmuving = 40;
  ui->update();
  EXPECT_FALSE(shown(ui->tobestrow));
}

TEST_F(BestRun, DistanceToTheBestIsShownWhenThereIsOne) {
  start_run();
  ui->update();
  EXPECT_TRUE(shown(ui->tobestrow));
}

TEST_F(ScreensFixture, FrameRateLabelOnlyWithItsFlag) {
  start_run();
  EXPECT_FALSE(ui->SHOW->game_object()->active_in_hierarchy()) << "players never see the frame rate";
  UImanager::show_fps = true;
  frames(2);
  UImanager::show_fps = false;
  EXPECT_TRUE(ui->SHOW->game_object()->active_in_hierarchy());
  EXPECT_EQ(text_of(ui->SHOW).rfind("FPS : ", 0), 0u) << text_of(ui->SHOW);
}

TEST_F(ScreensFixture, SpeedUpAboveTheThresholdOnlyWhileSlowEnough) {
  game::Playermuving::isplay = true;
  struct {
    float scale;
    int threshold, score;
    float scale_after;
    int threshold_after;
  } cases[] = {
      {0.8f, 1000, 1000, 0.8f, 1000},
      {0.8f, 1000, 1001, 0.85f, 2000},
      {1.2f, 1000, 5000, 1.2f, 1000},
  };
  for (auto& c : cases) {
    engine::time::set_scale(c.scale);
    UImanager::coinforuplv = c.threshold;
    UImanager::coinmuving = c.score;
    ui->update();
    EXPECT_FLOAT_EQ(engine::time::scale(), c.scale_after) << "score " << c.score;
    EXPECT_EQ(UImanager::coinforuplv, c.threshold_after);
  }
  // Step by step from 0.8: in floats six steps stay just under 1.1, so a seventh is taken.
  engine::time::set_scale(0.8f);
  UImanager::coinforuplv = 1000;
  int steps = 0;
  for (int k = 0; k < 20; ++k) {
    UImanager::coinmuving = UImanager::coinforuplv + 1;
    const float before = engine::time::scale();
    ui->update();
    if (engine::time::scale() != before) ++steps;
  }
  EXPECT_EQ(steps, 7);
  EXPECT_NEAR(engine::time::scale(), 1.15f, 1e-5f);
}

struct Best : ScreensFixture {
  void seed_store() override {
    engine::store().set_int("coinmuving", 300);
    engine::store().set_int("hd", 1);
  }
};

TEST(KeysForDeath, DoubleFromTheThird) {
  const int expect[][2] = {{1, 1}, {2, 2}, {3, 8}, {4, 16}, {5, 32}, {30, 1 << 30}, {31, INT_MAX}, {200, INT_MAX}};
  for (auto& e : expect) EXPECT_EQ(UImanager::keys_for_death(e[0]), e[1]) << "death " << e[0];
}

TEST_F(ScreensFixture, PlayAgainTappedTwiceStartsOneRun) {
  start_run();
  ui->calll = true;
  ui->playAgain();
  EXPECT_FALSE(ui->calll);
  UImanager::coin_ = 5;  // a second run start would clear it
  ui->playAgain();
  EXPECT_EQ(UImanager::coin_, 5);
  seconds(0.7);  // 0.5 s of game time at the restart's scale of 0.8
  EXPECT_TRUE(ui->calll);
}

struct Keys : ScreensFixture {
  void seed_store() override {
    engine::store().set_int("key", 11);
    engine::store().set_int("hd", 1);
  }
};

TEST_F(Keys, EachRevivalOfARunCostsMore) {
  start_run();
  const int expect_left[] = {10, 8, 0};
  for (int death = 0; death < 3; ++death) {
    game::Playermuving::isplay = false;
    ui->Lost();
    seconds(0.3);
    EXPECT_TRUE(shown(ui->panelseleckey)) << "death " << death + 1;
    EXPECT_TRUE(click("btnusekeys"));
    frames(2);
    EXPECT_EQ(data().getkey(), expect_left[death]) << "death " << death + 1;
    seconds(1.2);
    EXPECT_FALSE(shown(ui->panelseleckey));
    EXPECT_TRUE(ui->alowcall);
  }
  EXPECT_EQ(ui->checkthedie, 3);
}

TEST_F(Best, WithoutKeysTheOfferRunsOutAndTheRunEnds) {
  start_run();
  game::Playermuving::isplay = false;  // the runner died
  UImanager::coinmuving = 40;
  ui->Lost();
  seconds(0.3);
  EXPECT_TRUE(shown(ui->panelseleckey));
  EXPECT_TRUE(click("btnusekeys"));  // not enough keys: the popup, and the bar goes on
  frames(2);
  EXPECT_TRUE(shown(ui->notinapkey));
  EXPECT_EQ(data().getkey(), 0);
  let_offer_run_out();
  EXPECT_EQ(ui->checkthedie, 0);
  EXPECT_EQ(ui->needkey, 0);
  EXPECT_FALSE(game::Playermuving::isplay);
  seconds(2.5);
  EXPECT_TRUE(shown(ui->panellost));
  EXPECT_TRUE(shown(ui->Playagainshowhide));
  EXPECT_EQ(text_of(ui->yourcoinmuvingnow), "40");
}

// A tap on Play again while the end of the run still plays out (the runner's reset, the tally,
// the count-up) would let those act in the new run: the button shows, and a tap counts, only
// once they are over. With and without the new-best display in between.
TEST_F(Best, PlayAgainWaitsForTheEndOfTheRunToPlayOut) {
  for (int score : {40, 900}) {
    SCOPED_TRACE("score " + std::to_string(score));
    start_run();
    game::Playermuving::isplay = false;
    UImanager::coinmuving = score;
    ui->Lost();
    seconds(0.3);
    let_offer_run_out();
    if (score > 300) {
      seconds(1.5);
      ASSERT_TRUE(shown(ui->opennewHideSocore));
      ASSERT_TRUE(click("btntaptocontinue"));
    }
    int waited = 0;
    for (; waited < 400 && !shown(ui->Playagainshowhide); ++waited) {
      ui->playAgain();
      ASSERT_TRUE(ui->calll) << "a tap before the button showed was taken, frame " << waited;
      frames(1);
    }
    ASSERT_TRUE(shown(ui->Playagainshowhide));
    EXPECT_FALSE(eng.scheduler().running(ui->countup)) << "the count-up is over";
    EXPECT_FALSE(eng.scheduler().running(ui->tally));
    EXPECT_FALSE(eng.scheduler().running(ui->runner_playagain));
    ASSERT_TRUE(click("Playagainshowhide"));
    EXPECT_FALSE(ui->calll) << "taken once shown";
    EXPECT_FALSE(shown(ui->panellost));
    seconds(3.0);
    ui->Again();
    frames(1);
  }
}

TEST_F(Best, OnlyAScoreAboveTheBestIsANewBest) {
  start_run();
  struct {
    int score;
    bool new_best;
  } cases[] = {{300, false}, {301, true}};
  for (auto& c : cases) {
    ui->showthenewsocore = false;
    UImanager::coinmuving = c.score;
    ui->Lost();
    EXPECT_EQ(ui->showthenewsocore, c.new_best) << "score " << c.score;
  }
}

TEST_F(Best, ANewBestShowsItsDisplayBeforeTheTally) {
  start_run();
  game::Playermuving::isplay = false;
  UImanager::coinmuving = 500;
  ui->Lost();
  seconds(0.3);
  let_offer_run_out();
  seconds(0.2);
  EXPECT_TRUE(shown(ui->opennewHideSocore));
  EXPECT_FALSE(shown(ui->panellost));
  EXPECT_EQ(text_of(ui->newsoccoretxt), "500");
  // Only the chosen character stands on the display.
  const std::string now = data().Getnowcharacter();
  int visible = 0;
  for (auto& c : ui->showlisChaRacTer) {
    if (c && c->active_self()) {
      ++visible;
      EXPECT_EQ(c->name(), now);
    }
  }
  EXPECT_EQ(visible, 1);
  EXPECT_TRUE(click("btntaptocontinue"));
  seconds(2.5);
  EXPECT_FALSE(shown(ui->opennewHideSocore));
  EXPECT_TRUE(shown(ui->panellost));
  EXPECT_EQ(text_of(ui->yourcoinmuvingnow), "500");
  EXPECT_EQ(text_of(ui->yourcoinmuving), "500");
}

TEST_F(ScreensFixture, CountUpStepsAndLandsOnTheTotals) {
  ui->start_routine(ui->delayforcoinmuving(59, 7));
  std::vector<std::string> score, coins;
  // One step per 0.06 s: sample once per step.
  for (int k = 0; k < 20; ++k) {
    seconds(0.06);
    score.push_back(text_of(ui->yourcoinmuvingnow));
    coins.push_back(text_of(ui->yourcoinnow));
  }
  EXPECT_EQ(score[0], "2");
  EXPECT_EQ(score[18], "38");
  EXPECT_EQ(score[19], "59");
  EXPECT_EQ(coins[18], "0");
  EXPECT_EQ(coins[19], "7");
}

TEST_F(Best, RunCoinsAreBankedOnce) {
  start_run();
  data().savekey(1);
  game::Playermuving::isplay = false;
  UImanager::coinmuving = 10;
  UImanager::coin_ = 12;
  // A capture reports the loss twice.
  ui->Lost();
  ui->Lost();
  EXPECT_EQ(data().Getcoin(), 12);
  seconds(0.3);
  EXPECT_TRUE(click("btnusekeys"));
  seconds(1.3);
  // Revived; five more coins, then the run ends for good.
  UImanager::coin_ = 17;
  game::Playermuving::isplay = false;
  ui->Lost();
  EXPECT_EQ(data().Getcoin(), 17);
  seconds(0.3);
  let_offer_run_out();
  seconds(2.5);
  EXPECT_EQ(data().Getcoin(), 17);
  EXPECT_EQ(text_of(ui->yourcoinnow), "17");
  // The next run starts its own count.
  ASSERT_TRUE(click("Playagainshowhide"));
  UImanager::coin_ = 3;
  ui->Lost();
  EXPECT_EQ(data().Getcoin(), 20);
}

TEST_F(ScreensFixture, HomeReloadsTheLevel) {
  eng.register_scene("mainlv", [] {});
  start_run();
  engine::time::set_scale(0.9f);
  ui->gotohome();
  frames(1);
  EXPECT_EQ(eng.scene_name(), "mainlv");
  EXPECT_FLOAT_EQ(engine::time::scale(), 1.0f);
}

struct WholeLevel : ScreensFixture {
  bool whole_level() const override { return true; }
  void seed_store() override { engine::store().set_int("hd", 1); }
};

TEST_F(WholeLevel, PlayAgainTappedEarlyStartsACleanRun) {
  start_run();
  seconds(8);
  game::Playermuving* p = game::Playermuving::player.get();
  ASSERT_TRUE(p && game::emty::emtyplayer);
  // Caught: the revival offer opens, and without keys it runs out.
  game::emty::emtyplayer->OnanimationCash();
  p->enterthedie();
  // The offer's last step: the standing start and the tally begin.
  frames(15 + 105);
  ASSERT_FALSE(game::Playermuving::isplay);
  ASSERT_TRUE(p->standing_start_running());
  // Play again at once, before the last run's standing start and tally are through (forced past
  // the screen's own wait for them: the runner's side must hold by itself).
  ui->calll = true;
  ui->play_again_pending = false;
  ui->playAgain();
  ASSERT_TRUE(game::Playermuving::isplay);
  seconds(0.2);
  const float origin = p->savethetranformcheckformuvingvoin;
  UImanager::coin_ = 7;
  float closest = game::folow::distance;
  int worst_score = 0;
  for (int f = 0; f < 150; ++f) {
    frames(1);
    closest = std::min(closest, game::folow::distance);
    worst_score = std::min(worst_score, UImanager::coinmuving);
  }
  EXPECT_EQ(p->savethetranformcheckformuvingvoin, origin) << "the last run's standing start reset the score origin";
  // The new run may take coins of its own meanwhile; the tally would have cleared them all.
  EXPECT_GE(UImanager::coin_, 7) << "the last run's tally cleared the new run's coins";
  EXPECT_TRUE(game::Playermuving::isplay);
  EXPECT_GE(worst_score, 0);
  // Counted from where the new run began: some 30 units at 0.8, not the last run's distance too.
  EXPECT_LT(UImanager::coinmuving, 200);
  // The inspector comes in behind him as in a run from the menu.
  EXPECT_LE(closest, 2.0f);
}

}  // namespace
}  // namespace screens_test
