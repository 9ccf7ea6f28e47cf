// The earn panel's services and the promotions: the two full-screen promotions' table, the
// more-games tile with catalogue indexes beyond its rows, the store-link and pop-up debounces,
// and what happens offline.
#include "game/services/promotion.h"
#include "engine/anim/animator.h"
#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "game/services/BuyADS.h"
#include "game/services/LinkGameFullAds.h"
#include "game/services/MoreGameControl.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using game::BuyADS;

// The promotions' settings, as assets/settings.json has them in the game.
struct WithCatalogue {
  // Fills the global settings for as long as the object lives. As a fixture member it is
  // constructed before SetUp runs, so the rows are already there when the fixture creates its
  // objects.
  WithCatalogue() {
    nlohmann::json rows = nlohmann::json::array();
    // Valid rows are 0 to 23. Each title and link carries its own index, so a test can tell from
    // the text which row was used.
    for (int i = 0; i < 24; ++i) {
      rows.push_back({{"title", "Game " + std::to_string(i)},
                      {"description", "About it"},
                      {"link", "https://games.quillo.example/" + std::to_string(i)}});
    }
    // The inner braces become objects, because each holds a pair that starts with a string, and
    // the outer ones an array. The order matters: DownLoadBtn(0) opens the first link.
    const nlohmann::json full = {{{"link", "https://games.quillo.example/brakmor"}},
                                 {{"link", "https://games.quillo.example/dellquist"}}};
    const nlohmann::json s = {{"promotion", {{"full", full}, {"catalogue", rows}}}};
    engine::settings().load_text(s.dump(), "test");
  }
  // The settings outlive the fixture, so they are emptied here to keep the rows out of later
  // tests.
  ~WithCatalogue() { engine::settings().load_text("{}", "test"); }
};

// One row of the table: the three stored numbers FullPromotions seeds, then which of the two
// panels must be active as a result.
struct Shown {
  int l, a, b;
  bool first, second;  // -1: both as the scene has them (hidden)
};

class FullPromotions : public ServicesFixture, public ::testing::WithParamInterface<Shown> {
  // The numbers must be in the store before the scene is created, since LinkGameFullAds picks its
  // panel in awake().
  void seed_store() override {
    engine::store().set_int("LoadPanelLinkStore", GetParam().l);
    engine::store().set_int("Brakmor_LinkStore", GetParam().a);
    engine::store().set_int("Dellquist_LinkStore", GetParam().b);
  }

 public:
  game::LinkGameFullAds* link() { return engine::find_object("BuyADS")->get<game::LinkGameFullAds>(); }
};

TEST_P(FullPromotions, ShowTheTablesPanel) {
  game::LinkGameFullAds* l = link();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->linkStorePanel->active_self(), GetParam().first);
  EXPECT_EQ(l->linkStorePanel2->active_self(), GetParam().second);
}

// With l at 1 the first panel is preferred, and the second takes over once a is set. With l at 0
// it is the reverse: the second, then the first once b is set. When both are set, or l is 2,
// neither shows.
INSTANTIATE_TEST_SUITE_P(
    Table, FullPromotions,
    ::testing::Values(Shown{1, 0, 0, true, false}, Shown{1, 0, 1, true, false}, Shown{1, 1, 0, false, true},
                      Shown{0, 0, 0, false, true}, Shown{0, 1, 0, false, true}, Shown{0, 0, 1, true, false},
                      Shown{0, 1, 1, false, false}, Shown{1, 1, 1, false, false}, Shown{2, 0, 0, false, false}),
    [](const ::testing::TestParamInfo<Shown>& i) {
      // Test names must be unique and made of letters, digits or underscores; Shown{1, 0, 1}
      // becomes L1A0B1.
      return "L" + std::to_string(i.param.l) + "A" + std::to_string(i.param.a) + "B" + std::to_string(i.param.b);
    });

struct FreshInstall : ServicesFixture {
  WithCatalogue catalogue;
};

TEST_F(FreshInstall, TheSecondGameFirstThenTheFirstThenNeither) {
  auto* l = engine::find_object("BuyADS")->get<game::LinkGameFullAds>();
  EXPECT_TRUE(l->linkStorePanel2->active_self());
  EXPECT_FALSE(l->linkStorePanel->active_self());
  // Index 1 is the second game, and closing its panel is enough to mark it as done in the store.
  l->ClosePanel(1);
  EXPECT_EQ(store().get_int("Dellquist_LinkStore"), 1);
  // Running awake() again repeats the choice with the new mark. The store now matches the table
  // row {0, 0, 1}, which gives the first panel.
  l->awake();  // the next creation
  EXPECT_TRUE(l->linkStorePanel->active_self());
  // One press does three things: opens the link, stores the mark and hides the panel. The link is
  // there at once, with no settle() needed, unlike BuyADS::jumptolink.
  l->DownLoadBtn(0);
  EXPECT_EQ(opened, std::vector<std::string>{"https://games.quillo.example/brakmor"});
  EXPECT_EQ(store().get_int("Brakmor_LinkStore"), 1);
  EXPECT_FALSE(l->linkStorePanel->active_self());
  // Index 7 belongs to neither game, so the call has to pass without disturbing the stored marks.
  l->ClosePanel(7);
  EXPECT_EQ(store().get_int("Brakmor_LinkStore"), 1);
}

TEST_F(FreshInstall, TheLoginButtonShowsWhileTheOfferIsNotTaken) {
  BuyADS* b = BuyADS::Instance.get();
  ASSERT_NE(b, nullptr);
  // WhatFBlog needs a button to switch, so one is made when the scene has not set the field.
  if (!b->showbtn) b->showbtn = engine::GameObject::create("showbtn");
  b->WhatFBlog();
  EXPECT_TRUE(b->showbtn->active_self());
  store().set_int("alowgetcoin", 1);
  // The stored value is read on each call, so the same object goes from shown to hidden without
  // being created again.
  b->WhatFBlog();
  EXPECT_FALSE(b->showbtn->active_self());
}

// A catalogue image list longer than the catalogue: its extra indexes promote nothing.
struct MoreGames : ServicesFixture {
  WithCatalogue catalogue;
  bool with_screens() const override { return false; }
  game::MoreGameControl* more = nullptr;
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::GameObject* o = engine::GameObject::create("Tile");
    engine::GameObject* menu = engine::GameObject::create("Menu", o);
    more = o->add<game::MoreGameControl>();
    more->_MoreGameMenu = menu;
    more->_nameGame = engine::GameObject::create("Name", o)->add<engine::Text>("name");
    more->_desGame = engine::GameObject::create("Des", o)->add<engine::Text>("des");
    more->_imageGame = engine::GameObject::create("Img", o)->add<engine::Image>(glm::vec4(0, 0, 0, 1));
    // Thirty icons against 24 rows leave indexes 24 to 29 with a picture but no row. The red part,
    // i / 30, differs for each icon, so comparing colours tells which one was copied.
    for (int i = 0; i < 30; ++i) {
      auto* img = engine::GameObject::create("Icon", o)->add<engine::Image>(glm::vec4(i / 30.0f, 1, 1, 1));
      more->_imageGameToLink.emplace_back(img);
    }
    frames(1);
  }
};

TEST_F(MoreGames, IndexesPastTheCatalogueLeaveTheDisplaysAndOnlyOpenTheMenu) {
  for (int i = 24; i < 30; ++i) {
    more->_nameGame->text = "name";
    // GameBtn opened the menu on the previous pass; unless it is closed again, the check below
    // would hold without the button doing anything.
    more->_MoreGameMenu->set_active(false);
    more->show_game(i);
    EXPECT_EQ(more->_nameGame->text, "name") << i;
    EXPECT_EQ(more->_desGame->text, "des") << i;
    EXPECT_EQ(more->_imageGame->color, glm::vec4(0, 0, 0, 1)) << i;
    more->GameBtn();
    EXPECT_TRUE(more->_MoreGameMenu->active_self()) << i;
  }
  // Checked after all six presses: with no row behind the index, GameBtn opens the menu but no
  // link.
  EXPECT_TRUE(opened.empty());
}

TEST_F(MoreGames, ACatalogueRowIsShownAndItsLinkOpened) {
  more->show_game(5);
  EXPECT_EQ(more->_imageGame->color, more->_imageGameToLink[5]->color);
  EXPECT_EQ(more->_nameGame->text, "Game 5");
  // GameBtn takes no index; it acts on the row last passed to show_game, here 5.
  more->GameBtn();
  EXPECT_EQ(opened, std::vector<std::string>{"https://games.quillo.example/5"});
  more->CloseMoreGamePanelBtn();
  EXPECT_FALSE(more->_MoreGameMenu->active_self());
}

// --- the earn panel's buttons --------------------------------------------------------------------

struct Earn : ServicesFixture {
  BuyADS& b() { return *BuyADS::Instance; }
  // An unset animator counts as not showing, so the helper can be called whatever the scene has
  // wired up.
  bool popup_up() { return b().amin && b().amin->game_object()->active_self(); }
  bool notice_up() { return b().aminnotinternet && b().aminnotinternet->game_object()->active_self(); }
  // Links, the video and the offline notice wait for the connection check, so their results may be
  // examined only after settle().
  void probe() { ASSERT_TRUE(svc->settle()); }
};

TEST_F(Earn, AStoreLinkTappedTwiceWithinThreeSecondsOpensOnce) {
  b().jumptolink("https://games.quillo.example/a");
  probe();
  seconds(0.5);
  b().jumptolink("https://games.quillo.example/a");
  probe();
  // This is 3.1 s after the first tap but only 2.6 s after the second. The next tap goes through,
  // so an ignored tap does not restart the three seconds.
  seconds(2.6);
  EXPECT_EQ(opened.size(), 1u);
  b().jumptolink("https://games.quillo.example/a");
  probe();
  EXPECT_EQ(opened.size(), 2u) << "open again once the debounce is over";
}

TEST_F(Earn, APopUpTappedTwiceQuicklyShowsOnce) {
  b().StartAddcoinToLogFacebook("first");
  EXPECT_TRUE(popup_up());
  seconds(0.2);
  b().StartAddcoinToLogFacebook("second");
  // The ignored call must not replace the text of the pop-up already on screen. No probe() is
  // needed, as this pop-up appears without the connection check.
  EXPECT_EQ(b().Information->text, "first");
  seconds(3.4);
  EXPECT_FALSE(popup_up());
  // alow is the gate that turned the second call away; it has to be open again once the pop-up is
  // gone, or no later one could show.
  EXPECT_TRUE(b().alow);
  b().StartAddcoinToLogFacebook("third");
  EXPECT_EQ(b().Information->text, "third");
}

TEST_F(Earn, OnlineTheVideoButtonShowsTheVideo) {
  b().Earm_tovide();
  probe();
  EXPECT_TRUE(svc->house_ads()->full_screen_showing());
  EXPECT_FALSE(notice_up());
}

struct Offline : Earn {
  // Makes the connection check fail, while the helpers of Earn stay the same.
  bool online() const override { return false; }
};

TEST_F(Offline, NeitherVideoNorLinkIsAttemptedAndTheNoticePlays) {
  b().Earm_tovide();
  probe();
  EXPECT_FALSE(svc->house_ads()->full_screen_showing());
  EXPECT_TRUE(notice_up());
  // Waits until the first notice is gone, so that the one seen after jumptolink must be a new one.
  seconds(3.6);
  EXPECT_FALSE(notice_up());
  b().jumptolink("https://games.quillo.example/a");
  probe();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(notice_up());
  seconds(3.6);
  // Both gates must reopen after a failed attempt too; one left closed would block the buttons
  // even when the connection returns.
  EXPECT_TRUE(b().alow);
  EXPECT_TRUE(b().continuedjumptolink);
  // The confirmation pop-up needs the probe too.
  b().StartAnimation("thanks");
  probe();
  EXPECT_FALSE(popup_up());
}

}  // namespace
}  // namespace services_test
