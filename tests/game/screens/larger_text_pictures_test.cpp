// Every panel of the level drawn at 540x960 with larger text and without: the texts come out
// larger (the two pictures differ), and with QUILLO_LARGER_TEXT_PICTURES naming a folder both
// pictures of each panel are written there (PANEL.png and PANEL_larger.png) to be looked at.
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/data/preferences.h"
#include "tests/engine/render/gl_support.h"
#include "tests/game/screens/larger_text_walk.h"

namespace screens_test {
namespace {

struct LargerTextPictures : ScreensFixture {
  bool whole_level() const override { return true; }
  void seed_store() override { seed_for_every_panel(); }
  void SetUp() override {
    window = gl_support::shared_window();
    ASSERT_NE(window, nullptr);
    window->make_current();
    eng.set_screen_size(540, 960);
    ScreensFixture::SetUp();
    ASSERT_TRUE(engine::renderer().attach_gl());
    engine::renderer().set_enabled(false);
  }
  engine::Picture draw(float scale) {
    engine::UISystem::find()->set_text_scale(scale);
    engine::renderer().set_enabled(true);
    // Time stands still for the two pictures of a panel.
    const float was = engine::time::scale();
    engine::time::set_scale(0.0f);
    frames(1);
    engine::time::set_scale(was);
    engine::renderer().set_enabled(false);
    return engine::renderer().read_pixels();
  }
  engine::Window* window = nullptr;
};

int differing_pixels(const engine::Picture& a, const engine::Picture& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
             std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
         60;
  }
  return n;
}

TEST_F(LargerTextPictures, EveryPanelDrawsItsTextsLarger) {
  const char* dir = std::getenv("QUILLO_LARGER_TEXT_PICTURES");
  if (dir) std::filesystem::create_directories(dir);
  walk_every_panel(*this, [&](engine::GameObject*, const std::string& panel) {
    const engine::Picture normal = draw(1.0f);
    const engine::Picture larger = draw(game::preferences::kLargeTextScale);
    // The run's display is two counters and a pause button: little text to grow.
    EXPECT_GT(differing_pixels(normal, larger), panel == "run" ? 100 : 1000) << panel;
    if (dir) {
      engine::write_png((std::filesystem::path(dir) / (panel + ".png")).string(), normal);
      engine::write_png((std::filesystem::path(dir) / (panel + "_larger.png")).string(), larger);
    }
  });
}

}  // namespace
}  // namespace screens_test
