// What the run looks like through the camera: drawn on a real GL context while the built-in
// player runs, no picture is mostly one flat colour (the inside of a sign, a wall or a train
// pressed against the lens).
#include <algorithm>
#include <array>
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/hooks.h"
#include "tests/engine/render/gl_support.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

struct PicturesOfTheRun : screens_test::ScreensFixture {
  // A first game: the tutorial's boards hang over the start of the track.
  bool whole_level() const override { return true; }
  void SetUp() override {
    window = gl_support::shared_window();
    ASSERT_NE(window, nullptr);
    window->make_current();
    eng.set_screen_size(540, 960);
    ASSERT_TRUE(engine::renderer().attach_gl());
    ScreensFixture::SetUp();
    engine::renderer().set_enabled(false);
  }
  engine::Window* window = nullptr;
};

// The share of the picture's pixels that lie within 8/255 of one colour, at most: pixels are
// counted in cubes 16 levels wide, on two grids half a cube apart.
float flattest_share(const engine::Picture& pic) {
  int most = 0, total = 0;
  for (int offset : {0, 8}) {
    static std::array<int, 17 * 17 * 17> bins;
    bins.fill(0);
    total = 0;
    for (int y = 0; y < pic.height; y += 2) {
      for (int x = 0; x < pic.width; x += 2) {
        const uint8_t* p = pic.at_bottom_left(x, y);
        const int i = (p[0] + offset) / 16 * 289 + (p[1] + offset) / 16 * 17 + (p[2] + offset) / 16;
        most = std::max(most, ++bins[static_cast<size_t>(i)]);
        ++total;
      }
    }
  }
  return total > 0 ? static_cast<float>(most) / static_cast<float>(total) : 0;
}

TEST_F(PicturesOfTheRun, NoFrameIsMostlyOneColour) {
  game::autoplay::Autoplayer bot;
  const auto press = [](const std::string& name) {
    engine::GameObject* o = game::autoplay::field_object(name);
    if (engine::Button* b = o ? o->get<engine::Button>() : nullptr) return b->click();
    return engine::click_button(name);
  };
  int drawn = 0;
  float worst = 0;
  int worst_frame = -1;
  for (int f = 0; f < 60 * 60; ++f) {
    bot.before_frame(eng, press);
    const bool draw = f % 20 == 0 && game::Playermuving::isplay;
    engine::renderer().set_enabled(draw);
    frames(1);
    if (!draw) continue;
    ++drawn;
    const float share = flattest_share(engine::renderer().read_pixels());
    if (share > worst) {
      worst = share;
      worst_frame = f;
    }
  }
  engine::renderer().set_enabled(false);
  EXPECT_GT(drawn, 100);
  EXPECT_LE(worst, 0.5f) << "frame " << worst_frame;
}

}  // namespace
