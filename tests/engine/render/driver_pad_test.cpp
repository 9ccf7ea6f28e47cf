// The windowed game loop with a controller plugged in before the start and pulled out during
// the run: its pushes reach the frames as keys, one per push, and the run ends normally.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/driver.h"
#include "tests/engine/render/gl_support.h"
#include "tests/support/support.h"
#include "tests/support/virtual_pad.h"

namespace {

using Seen = std::vector<std::pair<int64_t, engine::Key>>;

// Works the controller between frames, as a person's hands would, and notes the keys each frame
// saw.
class PadHands : public engine::Autoplayer {
 public:
  PadHands(testing_support::VirtualPad& pad, Seen& seen) : pad_(pad), seen_(seen) {}
  void before_frame(engine::Engine& eng, const Press&) override {
    for (engine::Key k : eng.input().frame_keys()) seen_.emplace_back(frame_ - 1, k);
    if (frame_ == 5 || frame_ == 15) pad_.stick(0.9f, 0);
    if (frame_ == 10) pad_.stick(0.2f, 0);
    if (frame_ == 20) pad_.detach();
    ++frame_;
  }
  void report(std::ostream&) override {}

 private:
  testing_support::VirtualPad& pad_;
  Seen& seen_;
  int64_t frame_ = 0;
};

TEST(Driver, AControllerSteersTheWindowedGameAndMayBePulledOut) {
  testing_support::TempDir dir;
  setenv("XDG_STATE_HOME", dir.str().c_str(), 1);
  // The offscreen window never has the keyboard's focus, which SDL takes for a game in the
  // background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  Seen seen;
  {
    testing_support::VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    const auto parsed = engine::parse_options(
        {"--autoplay", "--frames", "30", "--data-dir", dir.str(), "--width", "90", "--height", "160"});
    ASSERT_TRUE(parsed.error.empty());
    engine::GameHooks hooks;
    hooks.make_autoplayer = [&] { return std::make_unique<PadHands>(pad, seen); };
    EXPECT_EQ(engine::run(parsed.options, hooks), 0);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (engine::Window* w = gl_support::shared_window()) w->make_current();
  // Pushed before frame 5 and, after coming back, before 15: SDL reads it at the next frame's
  // start, and that frame sees it once.
  EXPECT_EQ(seen, (Seen{{6, engine::Key::right}, {16, engine::Key::right}}));
}

}  // namespace
