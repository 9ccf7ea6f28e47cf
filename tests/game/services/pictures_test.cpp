// The services as a player sees them, drawn on a real GL context: the banner over a run, the
// interstitial at the end of one, a rewarded video from the earn panel and the keys it gave, a
// coin pack in the sandbox store. Written as pictures when QUILLO_SERVICES_PICTURES names a
// folder (the README's pictures).
#include <cstdlib>
#include <filesystem>

#include "engine/core/settings.h"
#include "engine/render/renderer.h"
#include "engine/services/sandbox_store.h"
#include "engine/ui/ui_rect.h"
#include "game/runner/Playermuving.h"
#include "tests/engine/render/gl_support.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

struct Pictures : ServicesFixture {
  engine::Window* window = nullptr;
  engine::Picture last;
  bool whole_level() const override { return true; }
  engine::HouseAds::Config ads_config() const override {
    auto c = ServicesFixture::ads_config();
    c.banner_text = "Brakmor Run: race the canyon rails. Free!";
    c.interstitial_title = "Dellquist Skies";
    c.interstitial_text = "Fly a paper glider over a city of roofs. Free to play.";
    c.rewarded_title = "Brakmor Run";
    c.reward_seconds = 5;
    return c;
  }
  void seed_store() override {
    engine::store().set_int("coinmuving", 900);
    engine::store().set_int("coin", 245);
    engine::store().set_int("hd", 1);
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    engine::settings().load_text("{}", "pictures");
  }
  void SetUp() override {
    window = gl_support::shared_window();
    ASSERT_NE(window, nullptr);
    window->make_current();
    eng.set_screen_size(540, 960);
    engine::settings().load_text(
        R"({"store": {"sandbox": {"products": {"buy65kcoins": {"title": "65 000 coins", "price": "2.99 USD"}}}}})",
        "pictures");
    ServicesFixture::SetUp();
    ASSERT_TRUE(engine::renderer().attach_gl());
    engine::renderer().set_enabled(false);
  }
  // Draws a frame and keeps it; the share of sampled pixels near `rgb` in the top `rows` pixels
  // (0: everywhere).
  double snap(const char* file, glm::ivec3 rgb, int rows = 0) {
    engine::renderer().set_enabled(true);
    frames(1);
    engine::renderer().set_enabled(false);
    last = engine::renderer().read_pixels();
    if (const char* dir = std::getenv("QUILLO_SERVICES_PICTURES")) {
      std::filesystem::create_directories(dir);
      engine::write_png((std::filesystem::path(dir) / file).string(), last);
    }
    int n = 0, all = 0;
    const int from = rows > 0 ? 960 - rows : 0;
    for (int y = from; y < 960; y += 4) {
      for (int x = 0; x < 540; x += 4) {
        const uint8_t* p = last.at_bottom_left(x, y);
        ++all;
        if (std::abs(p[0] - rgb.x) < 20 && std::abs(p[1] - rgb.y) < 20 && std::abs(p[2] - rgb.z) < 20) ++n;
      }
    }
    return static_cast<double>(n) / all;
  }
};

TEST_F(Pictures, BannerInARunAndTheInterstitialAtItsEnd) {
  seconds(5.3);
  ASSERT_TRUE(click("btnplay"));
  seconds(2.0);
  // The banner's dark strip fills the top of the screen.
  EXPECT_GT(snap("ads_banner.png", {15, 20, 36}, 60), 0.5);
  game::Playermuving::isplay = false;
  game::UImanager::coinmuving = 420;
  ui->Lost();
  frames(15 + 105);
  ASSERT_TRUE(svc->house_ads()->full_screen_showing());
  // All but its texts and its close button is the advert's backdrop.
  EXPECT_GT(snap("ads_interstitial.png", {8, 10, 23}), 0.7);
  EXPECT_TRUE(engine::renderer().overlays_hidden) << "the character stage stays under the advert";
}

TEST_F(Pictures, ARewardedVideoFromTheEarnPanelAndACoinPack) {
  seconds(5.3);
  ASSERT_TRUE(engine::press_operation("onpenshop"));
  frames(1);
  ASSERT_TRUE(engine::press_operation("onpenshopEarm"));
  frames(2);
  ASSERT_TRUE(engine::press_operation("Earm_tovide"));
  frames(1);
  ASSERT_TRUE(svc->settle());
  seconds(2);
  ASSERT_TRUE(svc->house_ads()->full_screen_showing());
  EXPECT_GT(snap("ads_rewarded.png", {8, 10, 23}), 0.7);
  seconds(3.2);
  EXPECT_EQ(keys(), 3);
  ASSERT_TRUE(click("AdClose"));
  frames(2);
  EXPECT_EQ(ui->txtkeyinshop->text, "3") << "the earn panel shows the keys at once";
  snap("ads_rewarded_keys.png", {0, 0, 0});
  ASSERT_TRUE(engine::press_operation("Buy_65k_coins"));
  frames(1);
  ASSERT_TRUE(svc->sandbox_store()->dialog_open());
  // The sandbox's white card.
  EXPECT_GT(snap("store_dialog.png", {245, 245, 250}), 0.15);
  ASSERT_TRUE(click("StoreConfirm"));
  frames(1);
  EXPECT_EQ(store().get_int("coin"), 65245);
  EXPECT_EQ(ui->txtcoininshop->text, "65245");
  snap("store_bought.png", {0, 0, 0});
  // A fresh install: the more-games menu opens under the second game's full-screen promotion.
  ASSERT_TRUE(engine::press_operation("GameBtn"));
  frames(1);
  snap("promotion.png", {0, 0, 0});
  ASSERT_TRUE(engine::press_operation("ClosePanel"));
  frames(1);
  EXPECT_EQ(store().get_int("Dellquist_LinkStore"), 1);
}

}  // namespace
}  // namespace services_test
