// The screens as a player sees them: drawn on a real GL context, checked for their main colours,
// and written as pictures when QUILLO_SCREENS_PICTURES names a folder (the README's pictures).
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/screens/Canvatbuyshop.h"
#include "tests/engine/render/gl_support.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

struct Pictures : ScreensFixture {
  bool whole_level() const override { return true; }
  void seed_store() override {
    engine::store().set_int("coinmuving", 900);
    engine::store().set_int("key", 3);
    engine::store().set_int("coin", 245);
    engine::store().set_int("hd", 1);
  }
  void SetUp() override {
    window = gl_support::shared_window();
    ASSERT_NE(window, nullptr);
    window->make_current();
    eng.set_screen_size(540, 960);
    ScreensFixture::SetUp();
    ASSERT_TRUE(engine::renderer().attach_gl());
    // Only the pictured frames are drawn: the software renderer is slow.
    engine::renderer().set_enabled(false);
  }
  // Draws a frame; counts the pixels near `rgb` (in `where`, or everywhere) and keeps the
  // picture if asked to.
  int snap(const char* file, glm::ivec3 rgb, engine::GameObject* where = nullptr) {
    engine::renderer().set_enabled(true);
    frames(1);
    engine::renderer().set_enabled(false);
    last = engine::renderer().read_pixels();
    if (const char* dir = std::getenv("QUILLO_SCREENS_PICTURES")) {
      std::filesystem::create_directories(dir);
      engine::write_png((std::filesystem::path(dir) / file).string(), last);
    }
    return count(rgb, where, 30);
  }
  // Pixels of the last picture near `rgb`, every fourth in each direction.
  int count(glm::ivec3 rgb, engine::GameObject* where, int tolerance) const {
    glm::vec2 lo(0), hi(540, 960);
    if (where) {
      const auto k = where->get<engine::UIRect>()->corners();
      lo = k[0];
      hi = k[2];
    }
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); y += 4) {
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); x += 4) {
        const uint8_t* p = last.at_bottom_left(x, y);
        if (std::abs(p[0] - rgb.x) < tolerance && std::abs(p[1] - rgb.y) < tolerance &&
            std::abs(p[2] - rgb.z) < tolerance)
          ++n;
      }
    }
    return n;
  }
  // Pixels of the last picture in `where` that are far from its own flat colour: a model drawn.
  int drawn_in(engine::GameObject* where, glm::ivec3 flat) const {
    return count({0, 0, 0}, where, 256) - count(flat, where, 40);
  }
  engine::Picture last;
  engine::Window* window = nullptr;
};

TEST_F(Pictures, MenuRunReviveAndTally) {
  seconds(2.0);
  EXPECT_GT(snap("loading.png", {204, 217, 255}), 100);  // the story lines
  seconds(1.3);
  to_menu();
  EXPECT_GT(snap("menu.png", {46, 189, 92}), 500);  // the green play button
  ASSERT_TRUE(click("btnplay"));
  seconds(2.0);
  game::UImanager::coin_ = 37;
  EXPECT_GT(snap("run.png", {51, 128, 242}), 50);  // the blue pause button
  game::Playermuving::isplay = false;
  game::UImanager::coinmuving = 640;
  ui->Lost();
  seconds(0.8);
  EXPECT_GT(snap("revive.png", {33, 41, 82}), 2000);  // the offer's card
  frames(120);
  seconds(2.5);
  ASSERT_TRUE(shown(ui->panellost));
  EXPECT_GT(snap("gameover.png", {46, 189, 92}), 500);  // play again
  // The chosen character stands on the card, drawn in 3D over it.
  engine::GameObject* slot = ui->panellost->find_descendant("CharacterSlot");
  ASSERT_NE(slot, nullptr);
  EXPECT_GT(drawn_in(slot, {48, 55, 95}), 150) << "the character is drawn in its slot";
}

TEST_F(Pictures, TheCharacterShopWithACentredCharacter) {
  to_menu();
  data().savecoin(1000 - data().Getcoin());
  ASSERT_TRUE(click("btnMe"));
  frames(1);
  game::Canvatbuyshop* shop = game::Canvatbuyshop::instance.get();
  ASSERT_NE(shop, nullptr);
  // nvchinh on the marker, still to buy.
  engine::ScrollView* sv = shop->panebuyall.get();
  sv->snap_to(0, true);
  frames(1);
  ASSERT_EQ(shop->bettent->name(), "nvchinh");
  // The lit tab, and the buy button green: 1000 coins cover his price.
  EXPECT_GT(snap("shop_characters.png", {255, 143, 31}), 300);
  EXPECT_GT(count({46, 189, 92}, shop->cost->game_object()->parent(), 30), 300);
  engine::GameObject* slot = shop->game_object()->find_child("CharacterSlot");
  ASSERT_NE(slot, nullptr);
  EXPECT_GT(drawn_in(slot, {36, 40, 74}), 300) << "the centred character stands on the stage";
  EXPECT_GT(drawn_in(shop->bettent.get(), {33, 41, 82}), 150) << "and on his card";
}

TEST_F(Pictures, NewBestAndSettingsOverAPausedRun) {
  to_menu();
  ASSERT_TRUE(click("btnplay"));
  seconds(2.0);
  game::Playermuving::speedmuving = 16;
  ASSERT_TRUE(click("BtnPause"));
  frames(1);
  ASSERT_TRUE(click("btnpausesettings"));
  frames(1);
  // Nothing of the run shows through: the score box is all backdrop.
  engine::GameObject* score = ui->panelcoin->find_descendant("ScoreBox");
  snap("settings_pause.png", {13, 18, 41});
  EXPECT_EQ(count({13, 18, 41}, score, 6), count({0, 0, 0}, score, 256));
  ASSERT_TRUE(click("btnclosesetting"));
  ASSERT_TRUE(click("btnresume"));
  seconds(3.2);

  game::Playermuving::isplay = false;
  game::UImanager::coinmuving = 1500;  // above the best of 900
  ui->Lost();
  seconds(0.3);
  let_offer_run_out();
  seconds(1.2);
  ASSERT_TRUE(shown(ui->opennewHideSocore));
  // "New best!" on its orange banner, bright above the display's dark layer.
  EXPECT_GT(snap("newbest.png", {255, 143, 31}, ui->newcoinmaxmung.get()), 300);
  EXPECT_GT(drawn_in(ui->opennewHideSocore->find_descendant("CharacterSlot"), {27, 30, 53}), 150);
}

TEST_F(Pictures, TheShopAndAnOpenedBox) {
  engine::store().set_int("coin", 12600);
  engine::store().set_int("magnet", 2);
  engine::store().set_int("van", 4);
  to_menu();
  ASSERT_TRUE(engine::press_operation("onpenshop"));
  frames(1);
  ASSERT_TRUE(engine::press_operation("ClicItemSuperMagnet"));
  frames(2);
  // The green buy buttons of every card.
  EXPECT_GT(snap("shop.png", {46, 189, 92}, ui->panel_main_shop.get()), 1500);
  ASSERT_TRUE(engine::press_operation("ClicBuyMysteryBox"));
  frames(20);
  ASSERT_TRUE(engine::press_operation("tabtothebox"));
  seconds(1.5);
  // The prize in gold over the rays.
  EXPECT_GT(
      snap("box.png", {255, 217, 77}, ui->yourrandumitembox.get() ? ui->yourrandumitembox->game_object() : nullptr),
      40);
}

}  // namespace
}  // namespace screens_test
