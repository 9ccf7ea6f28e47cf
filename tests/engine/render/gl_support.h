#pragma once
// A real GL context for render tests: one hidden offscreen window for the whole test program
// (Mesa's llvmpipe through SDL's offscreen driver), and a fresh engine with a renderer per test.
// A machine where the context cannot be made fails these tests; it never skips them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/support/support.h"

namespace gl_support {

inline engine::Window* shared_window() {
  static std::unique_ptr<engine::Window> w = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto win = std::make_unique<engine::Window>();
    engine::WindowConfig cfg;
    cfg.hidden = true;
    cfg.samples = 0;  // exact pixels to compare, and fast frames
    if (!win->open(cfg)) {
      ADD_FAILURE() << "no GL window for render tests: " << win->error();
      win.reset();
    }
    return win;
  }();
  return w.get();
}

struct Rgb {
  int r, g, b;
};

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = shared_window();
    ASSERT_NE(window, nullptr) << "render tests need OpenGL 3.3 (Mesa llvmpipe with SDL_VIDEODRIVER=offscreen)";
    window->make_current();
    fx = std::make_unique<testing_support::EngineFixture>();
    fx->add_view();
    fx->engine->set_screen_size(kWidth, kHeight);
    ASSERT_TRUE(engine::renderer().attach_gl());
  }
  void TearDown() override { fx.reset(); }

  // Runs one frame and reads what it drew.
  engine::Picture draw() {
    fx->frames(1);
    return engine::renderer().read_pixels();
  }
  static Rgb at(const engine::Picture& p, int x, int y) {
    const uint8_t* px = p.at_bottom_left(x, y);
    return {px[0], px[1], px[2]};
  }
  static bool reddish(Rgb c) { return c.r > 120 && c.r > c.g * 2 && c.r > c.b * 2; }

  static constexpr int kWidth = 270, kHeight = 480;
  engine::Window* window = nullptr;
  std::unique_ptr<testing_support::EngineFixture> fx;
};

}  // namespace gl_support
