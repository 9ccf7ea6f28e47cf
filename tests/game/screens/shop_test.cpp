// The item shop: every button a player sees opens, buys or closes something; each purchase at
// its exact price and one coin short; the upgrade levels and their prices; the "You have" labels;
// a purchase on disk, price and goods together, before the screen shows it.
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

// Tests set the coins in one of two ways: a derived fixture fills `coins` before this seed runs,
// or a test writes the store itself after set-up and lets the menu or the shop read it on opening.
// Presses go through the buttons by operation name, and results are read from three places that
// must agree: the live store, the labels and the file on disk.
struct Shop : ScreensFixture {
  int coins = 0;
  void seed_store() override {
    engine::store().set_int("hd", 1);
    engine::store().set_int("coin", coins);
  }
  // A finger on the visible button bound to `op`.
  void tap(const char* op) {
    // The assertion leaves this helper, not the test that called it, so after a missing button the
    // test goes on and its later checks fail too.
    ASSERT_TRUE(engine::press_operation(op)) << "no button a person could press for " << op;
    // One frame lets the screen react to the press before a caller looks at it.
    frames(1);
  }
  void open_shop() {
    to_menu();
    tap("onpenshop");
  }
  // Takes the price as the player reads it, so it can be compared with the table behind
  // managerdata_price.
  std::string price_on(const engine::Ref<engine::GameObject>& card) const {
    return card->find_child("txtseo")->get<engine::Text>()->text;
  }
  static int managerdata_price(int level) { return game::managerdata::Getprice(level); }
  float bar_of(const engine::Ref<engine::GameObject>& card) const {
    return card->find_child("Slider")->get<engine::Slider>()->value();
  }
  // What the file holds, as the next start would read it.
  int on_disk(const char* key) const {
    // A second store reads the live store's file, so a value still held in memory alone does not
    // pass for saved. The check is an EXPECT because a function that returns a value cannot use
    // ASSERT.
    engine::Store other;
    EXPECT_TRUE(other.peek(engine::store().path()));
    return other.get_int(key);
  }
};

TEST_F(Shop, EveryShopButtonOfTheMenuAndTheEndOfARunDoesSomething) {
  engine::store().set_int("coinmuving", 1000000);  // no new best to tap through
  to_menu();
  EXPECT_FALSE(shown(ui->shoppanel));
  tap("onpenshop");
  EXPECT_TRUE(shown(ui->shoppanel));
  EXPECT_TRUE(shown(ui->panel_main_shop));
  EXPECT_FALSE(shown(ui->panel_Earm_Coin));
  // The shop panel holds two pages that replace each other. Pressing "onpenshop" while the earn
  // page shows brings the item page back, and so serves as a tab as well as the way in.
  tap("onpenshopEarm");
  EXPECT_TRUE(shown(ui->panel_Earm_Coin));
  EXPECT_FALSE(shown(ui->panel_main_shop));
  tap("onpenshop");
  EXPECT_TRUE(shown(ui->panel_main_shop));
  tap("CloseShop");
  EXPECT_FALSE(shown(ui->shoppanel));
  EXPECT_TRUE(shown(ui->panelmain));

  // The hoverboard count of the menu opens the hoverboard popup.
  tap("openbuyvan");
  EXPECT_TRUE(shown(ui->buyvanpopup));
  tap("closebuyvan");
  EXPECT_FALSE(shown(ui->buyvanpopup));

  // The end of a run: its Shop opens the shop over the tally, and closing goes back to it.
  tap("play");
  seconds(1.0);
  // The run is stopped before Lost(), as the other tests of a run's end do. Then the revival offer
  // has to lapse and the tally has to appear, which is what the two waits below are for.
  game::Playermuving::isplay = false;
  ui->Lost();
  let_offer_run_out();
  seconds(2.5);
  ASSERT_TRUE(shown(ui->panellost));
  tap("onpenshop");
  EXPECT_TRUE(shown(ui->shoppanel));
  // The same shop panel has one button fewer here: over the menu the characters tab can be
  // pressed, as the next test does, and over the tally it cannot be found.
  EXPECT_EQ(engine::find_operation_button("open_character_shop"), nullptr)
      << "the character shop is entered from the home screen, not from the end of a run";
  // The tally is still active underneath, so this shows that a press respects what covers a button
  // and not just whether the button exists.
  EXPECT_FALSE(engine::press_operation("playAgain")) << "the shop covers the tally";
  tap("CloseShop");
  EXPECT_FALSE(shown(ui->shoppanel));
  EXPECT_TRUE(shown(ui->panellost));
}

TEST_F(Shop, TheCharactersTabGoesOnToTheHomeScreensWayIntoTheCharacterShop) {
  to_menu();
  engine::GameObject* way_in = ui->panelmain->find_descendant(game::UImanager::kCharacterShopButton);
  // The test needs some button under this name on the home screen. If the menu was built without
  // one, a plain stand-alone button takes the place, since the tab looks for the name.
  if (!way_in) {
    way_in =
        engine::ui::button(ui->panelmain.get(), game::UImanager::kCharacterShopButton,
                           engine::ui::Place::at({0, 0}, {60, 720}, {300, 160}, {0, 0}), "Characters", {1, 1, 1, 1})
            ->game_object();
  }
  int entered = 0;
  // Counts presses of the home screen's button. A count of 1 after the tab is tapped means that
  // the tab closed the shop and pressed this button once, instead of opening the character shop by
  // a path of its own.
  way_in->get<engine::Button>()->add_listener([&entered] { ++entered; });
  tap("onpenshop");
  tap("open_character_shop");
  EXPECT_FALSE(shown(ui->shoppanel));
  EXPECT_EQ(entered, 1);
}

struct Purchase {
  const char* name;
  bool popup;  // the menu's hoverboard popup, not the shop
  const char* buy;
  // The balance before the tap: the exact price in a row that buys, one coin less in its "Short"
  // twin, such as 300 and 299 for the hoverboard.
  int coins;
  const char* stock_key;  // what the purchase adds one of
  bool bought;
};

class Consumables : public Shop, public ::testing::WithParamInterface<Purchase> {
 public:
  // The row's coins must be copied before the base seed writes them, because the seed runs inside
  // SetUp, ahead of the test body.
  void seed_store() override {
    coins = GetParam().coins;
    Shop::seed_store();
  }
};

TEST_P(Consumables, AtTheExactPriceAndOneCoinShort) {
  const Purchase& p = GetParam();
  to_menu();
  tap(p.popup ? "openbuyvan" : "onpenshop");
  tap(p.buy);
  // Exact money leaves nothing and a refusal takes nothing: 500 coins for a box end at 0, while
  // 499 stay 499.
  const int left = p.bought ? 0 : p.coins;
  EXPECT_EQ(data().Getcoin(), left);
  EXPECT_EQ(engine::store().get_int(p.stock_key), p.bought ? 1 : 0);
  // Both on disk already: a game that died now keeps the coins spent and what they bought.
  EXPECT_EQ(on_disk("coin"), left);
  EXPECT_EQ(on_disk(p.stock_key), p.bought ? 1 : 0);
  // The popup belongs to the menu, so its purchase is read from the menu's coin label; the shop
  // has a label of its own.
  EXPECT_EQ(text_of(p.popup ? ui->showcoin : ui->txtcoininshop), std::to_string(left));
  // A paid box opens its panel at once, though it is also counted as unopened in the store. The
  // other goods, and a refused box, leave the panel hidden.
  EXPECT_EQ(shown(ui->panelbox), p.bought && std::string(p.buy) == "ClicBuyMysteryBox");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Consumables,
    ::testing::Values(Purchase{"Hoverboard", false, "ClicBuyHoverboardInShop", 300, "van", true},
                      Purchase{"HoverboardShort", false, "ClicBuyHoverboardInShop", 299, "van", false},
                      Purchase{"Box", false, "ClicBuyMysteryBox", 500, "unopenedbox", true},
                      Purchase{"BoxShort", false, "ClicBuyMysteryBox", 499, "unopenedbox", false},
                      Purchase{"Headstart", false, "ClicBuyHesdstart", 2000, "fly", true},
                      Purchase{"HeadstartShort", false, "ClicBuyHesdstart", 1999, "fly", false},
                      Purchase{"MenuHoverboard", true, "clicthebtnbuyvan", 300, "van", true},
                      Purchase{"MenuHoverboardShort", true, "clicthebtnbuyvan", 299, "van", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Shop, MenuPopupShowsTheNewCountsEverywhereOnTheMenu) {
  // 650 coins pay for two boards at 300 and leave 50, so the third tap meets a price it cannot
  // cover.
  engine::store().set_int("coin", 650);
  to_menu();
  tap("openbuyvan");
  EXPECT_EQ(text_of(ui->popupvancount), "You have 0");
  tap("clicthebtnbuyvan");
  tap("clicthebtnbuyvan");
  tap("clicthebtnbuyvan");  // 50 left: refused
  EXPECT_EQ(data().getvan(), 2);
  // The board count appears in two places on the menu, and both must follow a purchase made in the
  // popup.
  for (const auto* t : {&ui->showvan, &ui->showvan1}) EXPECT_EQ(text_of(*t), "2");
  EXPECT_EQ(text_of(ui->showcoin), "50");
  EXPECT_EQ(text_of(ui->popupvancount), "You have 2");
}

TEST_F(Shop, YouHaveLabelsWithAndWithoutTheSpaceAndColon) {
  // Exactly one headstart at 2000 and one hoverboard at 300, so the shop's coin label must end at
  // 0.
  engine::store().set_int("coin", 2300);
  open_shop();
  EXPECT_EQ(text_of(ui->counHoverboard), "You have 0");
  // The wording differs between the first display and the one after a purchase, and the two cards
  // differ at first as well. These strings are compared to the letter, so a change to either form
  // shows up here.
  EXPECT_EQ(text_of(ui->showyouhaveHeadstar), "You have0");
  tap("ClicBuyHesdstart");
  EXPECT_EQ(text_of(ui->showyouhaveHeadstar), "You have : 1");
  tap("ClicBuyHoverboardInShop");
  EXPECT_EQ(text_of(ui->counHoverboard), "You have : 1");
  EXPECT_EQ(text_of(ui->txtcoininshop), "0");
  // Closing the shop shows the menu what was spent and bought.
  tap("CloseShop");
  EXPECT_EQ(text_of(ui->showcoin), "0");
  EXPECT_EQ(text_of(ui->showvan), "1");
}

struct UpgradeCase {
  const char* buy;
  const char* key;
  int level, coins;
  // The balance and level expected after one tap; in a refused case they equal the starting
  // values.
  int coins_after, level_after;
  const char* price_after;
};

// The first row traces a normal step: level 0 costs 500, so 1000 coins become 500, the level
// becomes 1 and the card asks 1500 for the next. The second spends the last 100000 at level 5 and
// finds level 6 free; the third is one coin short of the same price and changes nothing.
TEST_F(Shop, UpgradesLevelByLevel) {
  const UpgradeCase cases[] = {
      {"BuyitemSuperMagnet", "magnet", 0, 1000, 500, 1, "1500"},
      {"BuyitemJetpack", "itemfly", 5, 100000, 0, 6, "0"},
      {"BuyitemX2", "x2", 5, 99999, 99999, 5, "100000"},
      {"BuyitemSuperSneakers", "giay", 6, 0, 0, 7, "0"},  // free from level 6, with no upper limit
      {"BuyitemSuperSneakers", "giay", 7, 0, 0, 8, "0"},
  };
  to_menu();
  const std::pair<const char*, engine::Ref<engine::GameObject>> cards[] = {{"magnet", ui->imgSuperMagnet},
                                                                           {"itemfly", ui->imgjetpack},
                                                                           {"x2", ui->imgX2Coin},
                                                                           {"giay", ui->imgSuperSneakers}};
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(std::string(c.buy) + " at level " + std::to_string(c.level));
    engine::store().set_int(c.key, c.level);
    engine::store().set_int("coin", c.coins);
    // The starting values have to be in the file before the tap. A refused upgrade need not write
    // anything, and the disk checks below would otherwise read what the previous case left.
    engine::store().flush();
    // The shop is opened after the store is changed, so the card's price has to come from the
    // level just written.
    tap("onpenshop");
    engine::Ref<engine::GameObject> card;
    for (const auto& [key, ref] : cards) {
      if (std::string(key) == c.key) card = ref;
    }
    ASSERT_TRUE(card);
    EXPECT_EQ(price_on(card), std::to_string(managerdata_price(c.level)));
    tap(c.buy);
    EXPECT_EQ(data().Getcoin(), c.coins_after);
    EXPECT_EQ(engine::store().get_int(c.key), c.level_after);
    EXPECT_EQ(on_disk(c.key), c.level_after);
    EXPECT_EQ(on_disk("coin"), c.coins_after);
    EXPECT_EQ(price_on(card), c.price_after);
    // The bar stops at 6 while the stored level goes on: levels 7 and 8 both show a full bar.
    EXPECT_FLOAT_EQ(bar_of(card), std::min(static_cast<float>(c.level_after), 6.0f));
    tap("CloseShop");
  }
}

TEST_F(Shop, ACardOpensAndTheOneOpenBeforeCloses) {
  open_shop();
  auto* jet = ui->imgjetpack->get<engine::Animator>();
  auto* x2 = ui->imgX2Coin->get<engine::Animator>();
  auto* board = ui->imgHoverboard->get<engine::Animator>();
  tap("ClicItemJetpack");
  // A second frame, after the one in tap, lets the animator enter its new state before it is read.
  frames(1);
  EXPECT_EQ(jet->current_state(), "open");
  EXPECT_TRUE(ui->imgjetpack->find_child("Info")->active_self());
  EXPECT_FALSE(ui->imgjetpack->find_child("Name")->active_self());
  // At level 0 the clock runs 100 ticks of a tenth of a second, and a level adds 30 ticks: hence
  // 10 s now and 13 s next.
  EXPECT_EQ(ui->imgjetpack->find_child("Info")->get<engine::Text>()->text, "Lasts 10 s, next level 13 s");
  tap("ClicItemX2");
  frames(1);
  EXPECT_EQ(jet->current_state(), "closed");
  EXPECT_EQ(x2->current_state(), "open");
  // The same card again: closed and opened at once, so it stays open.
  tap("ClicItemX2");
  frames(1);
  EXPECT_EQ(x2->current_state(), "open");
  // The hoverboard has no upgrade levels in these tests but shares the rule of one open card, so
  // opening it closes the double coins' card.
  tap("OpenBigMenuHoverboard");
  frames(1);
  EXPECT_EQ(x2->current_state(), "closed");
  EXPECT_EQ(board->current_state(), "open");
  EXPECT_TRUE(ui->imgHoverboard->find_child("Info")->active_self());
}

TEST_F(Shop, EarnPageButtonsAreBoundForTheOnlineServices) {
  int called = 0;
  // A handler registered under an operation's name takes over that button. The 15k button is left
  // without one to show what happens then: the sandbox store's own dialog opens, and the count
  // stays at 1.
  game::UImanager::earn_operations["Buy_725k_coins"] = [&called] { ++called; };
  engine::store().set_int("alowgetcoin", 1);
  open_shop();
  tap("onpenshopEarm");
  EXPECT_EQ(text_of(ui->showtextog_facebook), "You got");
  for (const char* op : {"Earm_tovide", "StartAddcoinToLogFacebook", "GameBtn", "Buy_15k_coins", "Buy_65k_coins",
                         "Buy_165k_coins", "Buy_275k_coins", "Buy_725k_coins", "Buy_1600k_coins"}) {
    EXPECT_NE(engine::find_operation_button(op), nullptr) << op;
  }
  tap("Buy_725k_coins");
  tap("Buy_15k_coins");  // the sandbox store asks to confirm; cancelled, the page stays
  EXPECT_TRUE(engine::click_button("StoreCancel"));
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(shown(ui->panel_Earm_Coin));
  engine::store().set_int("alowgetcoin", 0);
  // The login label is read again when the earn page opens, so the test leaves the page and
  // returns after changing the stored flag.
  tap("onpenshop");
  tap("onpenshopEarm");
  EXPECT_EQ(text_of(ui->showtextog_facebook), "Login to get coins");
}

}  // namespace
}  // namespace screens_test
