// The mystery box: its four prizes and their odds, the 2 s before a box may close and the 5 s
// before another may open, one prize per box however often it is tapped, and where closing it
// leads: back to the shop it was bought in, or on to the end of the run it was found in.
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

struct Box : ScreensFixture {
  void seed_store() override {
    engine::store().set_int("hd", 1);
    engine::store().set_int("coin", 5000);
    engine::store().set_int("coinmuving", 1000000);  // no new best at the end of a run
  }
  void tap(const char* op) {
    ASSERT_TRUE(engine::press_operation(op)) << "no button a person could press for " << op;
    frames(1);
  }
  // Every count a prize can change, added up: coins, hoverboards and keys.
  int riches() { return data().Getcoin() + data().getvan() + data().getkey(); }
  void buy_box_in_shop() {
    tap("onpenshop");
    tap("ClicBuyMysteryBox");
  }
};

TEST_F(Box, PrizesComeAQuarterOfTheTimeEachAndPayWhatTheySay) {
  to_menu();
  struct Pays {
    int coins, boards, keys;
  };
  const std::map<std::string, Pays> prizes = {{"Get 500 coin", {500, 0, 0}},
                                              {"Get 1000 coin", {1000, 0, 0}},
                                              {"x3 skateboard", {0, 3, 0}},
                                              {"x1 Key revival", {0, 0, 1}}};
  std::map<std::string, int> drawn;
  constexpr int kOpenings = 4000;
  // One flush for all of them: the odds are what is looked at here, not the disk.
  data().together([&] {
    for (int i = 0; i < kOpenings; ++i) {
      const int coins = data().Getcoin(), boards = data().getvan(), keys = data().getkey();
      ui->randumiteminthebox();
      const std::string prize = text_of(ui->yourrandumitembox);
      ++drawn[prize];
      const auto it = prizes.find(prize);
      ASSERT_NE(it, prizes.end()) << "unknown prize '" << prize << "'";
      EXPECT_EQ(data().Getcoin() - coins, it->second.coins) << prize;
      EXPECT_EQ(data().getvan() - boards, it->second.boards) << prize;
      EXPECT_EQ(data().getkey() - keys, it->second.keys) << prize;
    }
  });
  ASSERT_EQ(drawn.size(), 4u);
  // A quarter each: 1000 expected, 5 standard deviations (27) either way.
  for (const auto& [prize, n] : drawn) EXPECT_NEAR(n, kOpenings / 4, 140) << prize;
}

TEST_F(Box, OneBoxPaysOnePrizeAndClosesTwoSecondsAfterTheLastTap) {
  to_menu();
  buy_box_in_shop();
  ASSERT_TRUE(shown(ui->panelbox));
  EXPECT_FALSE(shown(ui->btnclosebox)) << "nothing to close before the box is open";
  EXPECT_EQ(data().Getcoin(), 4500);
  EXPECT_EQ(data().get_unopened_boxes(), 1);
  const int before = riches();
  tap("tabtothebox");
  EXPECT_GT(riches(), before);
  EXPECT_EQ(data().get_unopened_boxes(), 0) << "opened: no longer owed";
  EXPECT_TRUE(ui->yourrandumitembox->game_object()->active_in_hierarchy());
  EXPECT_TRUE(shown(ui->showieffcts));
  const int paid = riches();

  // A second tap 1.5 s later pays nothing and holds the closing back 2 s from itself.
  seconds(1.5);
  tap("tabtothebox");
  seconds(1.0);
  tap("tabtoclosebox");
  EXPECT_TRUE(shown(ui->panelbox)) << "2.5 s after the first tap, 1 s after the second";
  seconds(1.1);
  // Taps after the 5 s guard are over still pay nothing: the box has given its prize.
  seconds(2.5);
  tap("tabtothebox");
  EXPECT_EQ(riches(), paid);
  seconds(1.9);
  tap("tabtoclosebox");
  EXPECT_TRUE(shown(ui->panelbox));
  seconds(0.2);
  tap("tabtoclosebox");
  EXPECT_FALSE(shown(ui->panelbox));
  EXPECT_EQ(riches(), paid);
  // Bought in the shop: the shop stays, showing the prize; no end-of-run panel.
  EXPECT_TRUE(shown(ui->shoppanel));
  EXPECT_FALSE(shown(ui->panellost));
  EXPECT_EQ(text_of(ui->txtcoininshop), std::to_string(data().Getcoin()));
}

TEST_F(Box, ANewBoxWaitsFiveSecondsFromTheLastOpening) {
  to_menu();
  buy_box_in_shop();
  tap("tabtothebox");
  seconds(2.1);
  tap("tabtoclosebox");
  ASSERT_FALSE(shown(ui->panelbox));
  buy_box_in_shop();
  ASSERT_TRUE(shown(ui->panelbox));
  auto* anim = ui->game_object()->get<engine::Animator>();
  frames(2);
  EXPECT_EQ(anim->current_state(), "shown") << "the new box starts closed";
  const int before = riches();
  tap("tabtothebox");  // about 2.2 s after the first opening
  EXPECT_EQ(riches(), before);
  EXPECT_FALSE(shown(ui->btnclosebox));
  seconds(2.9);
  tap("tabtothebox");
  EXPECT_GT(riches(), before);
  EXPECT_EQ(anim->current_state(), "mian");
}

TEST_F(Box, ABoxFoundInARunOpensAtItsEndAndLeadsToTheTally) {
  start_run();
  game::ManageritemFlags::box = true;
  game::Playermuving::isplay = false;
  ui->Lost();
  let_offer_run_out();
  ASSERT_TRUE(shown(ui->panelbox));
  EXPECT_FALSE(game::ManageritemFlags::box);
  seconds(3.0);
  EXPECT_FALSE(shown(ui->panellost)) << "the tally waits for the box";
  EXPECT_FALSE(shown(ui->Playagainshowhide));
  const int before = riches();
  tap("tabtothebox");
  EXPECT_GT(riches(), before);
  EXPECT_EQ(data().get_unopened_boxes(), 0);
  seconds(2.1);
  tap("tabtoclosebox");
  EXPECT_FALSE(shown(ui->panelbox));
  seconds(3.0);
  EXPECT_TRUE(shown(ui->panellost));
  EXPECT_TRUE(shown(ui->Playagainshowhide));
}

struct UnopenedBox : Box {
  void seed_store() override {
    Box::seed_store();
    engine::store().set_int("unopenedbox", 1);
  }
};

// A game that died between buying a box and opening it still owes the box: it opens over the
// menu of the next start, and back to the menu it goes.
TEST_F(UnopenedBox, OpensOverTheMenuOfTheNextStart) {
  to_menu();
  ASSERT_TRUE(shown(ui->panelbox));
  EXPECT_TRUE(shown(ui->panelmain));
  const int before = riches();
  tap("tabtothebox");
  EXPECT_GT(riches(), before);
  EXPECT_EQ(data().get_unopened_boxes(), 0);
  {
    // The prize and the box it came out of are on disk together.
    engine::Store other;
    ASSERT_TRUE(other.peek(engine::store().path()));
    EXPECT_EQ(other.get_int("unopenedbox"), 0);
    EXPECT_EQ(other.get_int("coin") + other.get_int("van") + other.get_int("key"), riches());
  }
  seconds(2.1);
  tap("tabtoclosebox");
  EXPECT_FALSE(shown(ui->panelbox));
  seconds(2.0);
  EXPECT_TRUE(shown(ui->panelmain));
  EXPECT_FALSE(shown(ui->panellost));
  EXPECT_EQ(text_of(ui->showcoin), std::to_string(data().Getcoin()));
}

}  // namespace
}  // namespace screens_test
