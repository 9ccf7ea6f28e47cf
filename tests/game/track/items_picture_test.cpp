// The nine power-ups on the track as the player sees them from behind the runner: drawn on a
// real GL context, checked for the draw budget and for each token's ring, and written as
// items.png when QUILLO_ITEMS_PICTURES names a folder (the README's picture).
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"
#include "game/level/items_level.h"
#include "tests/engine/render/gl_support.h"
#include "tests/game/track/level_fixture.h"

namespace {

using engine::GameObject;

struct Pictures : level_test::LevelFixture {
  void seed_store() override {
    LevelFixture::seed_store();
    engine::store().set_int("coinmuving", 2400);
  }
  void SetUp() override {
    window = gl_support::shared_window();
    ASSERT_NE(window, nullptr);
    window->make_current();
    eng.set_screen_size(540, 960);
    LevelFixture::SetUp();
    ASSERT_TRUE(engine::renderer().attach_gl());
    // Only the pictured frame is drawn: the software renderer is slow.
    engine::renderer().set_enabled(false);
  }
  engine::Picture snap(const char* file) {
    engine::renderer().set_enabled(true);
    frames(1);
    engine::renderer().set_enabled(false);
    engine::Picture pic = engine::renderer().read_pixels();
    if (const char* dir = std::getenv("QUILLO_ITEMS_PICTURES")) {
      std::filesystem::create_directories(dir);
      engine::write_png((std::filesystem::path(dir) / file).string(), pic);
    }
    return pic;
  }
  engine::Window* window = nullptr;
};

TEST_F(Pictures, NineItemsOnTheTrack) {
  start_run();
  // A clear stretch: no obstacles, no coins, just the nine in three rows of three.
  gen->Enable();
  for (auto& c : gen->ManagerAllcoin) {
    if (c) engine::destroy(c);
  }
  const float z = p->transform().position().z;
  const std::vector<std::string> names = game::level::item_draw_names();
  ASSERT_EQ(names.size(), 9u);
  for (size_t i = 0; i < names.size(); ++i) {
    const float x = (static_cast<float>(i % 3) - 1.0f) * 2.5f;
    const float dz = 7.0f + 4.0f * static_cast<float>(i / 3);
    engine::instantiate(engine::find_template(game::level::item_template_name(names[i])), {x, 0.7f, z + dz});
  }
  frames(2);  // the sensors show them
  engine::time::set_scale(0);
  const engine::Picture pic = snap("items.png");
  const engine::RenderStats& stats = engine::renderer().stats();
  EXPECT_LE(stats.triangles, 120000);
  EXPECT_LE(stats.draw_calls, 150);
  // Each token's picture is there in its own colours: the token rings, counted over the lower
  // half of the view where the tokens stand.
  const glm::ivec3 rings[] = {{0xF7, 0xC9, 0x48}, {0x4B, 0xD8, 0xFF}, {0xFF, 0x5A, 0x5A}};
  for (const glm::ivec3& rgb : rings) {
    int n = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 540; ++x) {
        const uint8_t* px = pic.at_bottom_left(x, y);
        if (std::abs(px[0] - rgb.x) < 40 && std::abs(px[1] - rgb.y) < 40 && std::abs(px[2] - rgb.z) < 40) ++n;
      }
    }
    EXPECT_GT(n, 20) << rgb.x << " " << rgb.y << " " << rgb.z;
  }
  std::printf("items picture: %d draw calls, %d triangles\n", stats.draw_calls, stats.triangles);
}

}  // namespace
