// The screens as a player sees them: drawn on a real GL context, checked for their main colours,
// and written as pictures when QUILLO_SCREENS_PICTURES names a folder (the README's pictures).
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"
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
  // Draws a frame; counts the pixels near `rgb` and keeps the picture if asked to.
  int snap(const char* file, glm::ivec3 rgb) {
    engine::renderer().set_enabled(true);
    frames(1);
    engine::renderer().set_enabled(false);
    const engine::Picture pic = engine::renderer().read_pixels();
    if (const char* dir = std::getenv("QUILLO_SCREENS_PICTURES")) {
      std::filesystem::create_directories(dir);
      engine::write_png((std::filesystem::path(dir) / file).string(), pic);
    }
    int n = 0;
    for (int y = 0; y < 960; y += 4) {
      for (int x = 0; x < 540; x += 4) {
        const uint8_t* p = pic.at_bottom_left(x, y);
        if (std::abs(p[0] - rgb.x) < 30 && std::abs(p[1] - rgb.y) < 30 && std::abs(p[2] - rgb.z) < 30) ++n;
      }
    }
    return n;
  }
  engine::Window* window = nullptr;
};

TEST_F(Pictures, MenuRunReviveAndTally) {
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
}

}  // namespace
}  // namespace screens_test
