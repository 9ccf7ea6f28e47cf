// Game controllers through SDL's virtual joystick: one command per push of the stick, the d-pad
// and buttons, plugged in and out while running.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "tests/support/virtual_pad.h"

using namespace engine;
using testing_support::VirtualPad;

namespace {

// Runs controller events the way a game loop does: the virtual pad changes SDL's state, Gamepads
// turns the events into keys, and Input hands them out for one frame.
struct GamepadTest : ::testing::Test {
  Gamepads pads;  // declared before the pad: the pad is pulled out first
  VirtualPad pad;
  Input in;

  void SetUp() override {
    // No window has the focus here; a game in the background would not listen.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL's event queue is shared by the whole process, so events left by an earlier test are
    // dropped before the controllers are opened.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(pads.open());
  }
  // What SDL has, then a frame: the keys the game reads in it.
  std::vector<Key> pump() {
    // The order matters. All waiting events are handled first, deliver() passes the resulting keys
    // to the input, and begin_frame() then makes them this frame's keys. Delivered after
    // begin_frame(), they would show one frame late.
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) pads.handle(ev);
    pads.deliver(in, PadMenu{});
    in.begin_frame();
    return in.frame_keys();
  }
  void plug_in() {
    // A failed ASSERT leaves only this helper, not the test that called it. The pump after it lets
    // Gamepads handle the arrival before the count is checked.
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    pump();
    ASSERT_EQ(pads.connected(), 1u);
  }
};

using Keys = std::vector<Key>;

TEST_F(GamepadTest, TheStickGivesOneCommandPerPushAndWantsTheCentreBeforeTheNext) {
  plug_in();
  struct Step {
    float x, y;
    Keys want;
    const char* what;
  };
  // The rows are one continuous movement, not separate cases: each depends on whether the push
  // before it has been re-armed, so they cannot be reordered. A push counts somewhere between 0.45
  // and 0.55, but re-arming needs the stick much nearer the centre: 0.3 is too far out, 0.1 is
  // enough. The exact diagonal gives no key and does not use up the push, so 0.6 against 0.7 still
  // gives down.
  const Step steps[] = {
      {0.45f, 0, {}, "less than half way"},
      {0.55f, 0, {Key::right}, "past half way"},
      {1.0f, 0, {}, "held over: no repeat"},
      {0.3f, 0, {}, "back, but not near the centre"},
      {0.8f, 0, {}, "pushed again before the centre"},
      {0.1f, 0.1f, {}, "near the centre: armed"},
      {0.9f, 0, {Key::right}, "a second push"},
      {0, 0, {}, "centre"},
      {-0.7f, 0, {Key::left}, "left"},
      {0, 0, {}, "centre"},
      {0, -0.7f, {Key::up}, "up (SDL's y grows downward)"},
      {0, 0, {}, "centre"},
      {0, 0.7f, {Key::down}, "down"},
      {0, 0, {}, "centre"},
      {0.6f, -0.55f, {Key::right}, "a slant goes the stronger way"},
      {0.55f, -0.8f, {}, "swung round while over: still one command"},
      {0, 0, {}, "centre"},
      {0.6f, 0.6f, {}, "an exact diagonal says nothing"},
      {0.6f, 0.7f, {Key::down}, "until one side wins"},
      {0, 0, {}, "centre"},
  };
  for (const Step& s : steps) {
    pad.stick(s.x, s.y);
    EXPECT_EQ(pump(), s.want) << s.what;
  }
  // The other stick and the triggers steer nothing.
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
  // The stick was left at the centre, armed, so a full push on a wrong axis would show up here if
  // it were read.
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  EXPECT_EQ(pump(), Keys{});
}

TEST_F(GamepadTest, DpadAndButtonsWithNoMenuShown) {
  plug_in();
  struct Case {
    SDL_GameControllerButton b;
    Keys want;
  };
  // PadMenu{} stands for no menu, and then only the d-pad and A mean something. The buttons with
  // an empty list are there to show that they stay silent.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::up}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::down}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::left}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::right}},
      {SDL_CONTROLLER_BUTTON_A, {Key::space}},
      {SDL_CONTROLLER_BUTTON_B, {}},
      {SDL_CONTROLLER_BUTTON_START, {}},
      {SDL_CONTROLLER_BUTTON_X, {}},
      {SDL_CONTROLLER_BUTTON_BACK, {}},
  };
  for (const Case& c : cases) {
    // Each button goes through three frames, and only the first may give a key: holding does not
    // repeat and letting go is no command.
    pad.button(c.b, true);
    EXPECT_EQ(pump(), c.want) << SDL_GameControllerGetStringForButton(c.b);
    EXPECT_EQ(pump(), Keys{}) << "held: " << SDL_GameControllerGetStringForButton(c.b);
    pad.button(c.b, false);
    EXPECT_EQ(pump(), Keys{}) << "released: " << SDL_GameControllerGetStringForButton(c.b);
  }
  // Two presses between frames are two commands, in order.
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pump();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // SDL samples the virtual pad when it pumps events. Without this call the release of left and
  // its new press would cancel out, and only up would be seen.
  SDL_PumpEvents();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(pump(), (Keys{Key::up, Key::left}));
}

TEST_F(GamepadTest, PulledOutMidPushAndPluggedInAgain) {
  plug_in();
  pad.stick(0.9f, 0);
  EXPECT_EQ(pump(), Keys{Key::right});
  // The press and the removal fall between the same two frames. The keys of the frame that handles
  // them are not checked; the three frames after it must be empty.
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  pad.detach();
  // Whatever was under way goes with it: nothing is held, nothing comes later.
  pump();
  EXPECT_EQ(pads.connected(), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pump(), Keys{});
  plug_in();
  // The first controller left with its stick pushed over. That must not carry over to the new one,
  // whose first push counts at once.
  pad.stick(-0.9f, 0);
  EXPECT_EQ(pump(), Keys{Key::left});
  pad.stick(0, 0);
  pump();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(pump(), Keys{Key::down});
}

TEST_F(GamepadTest, TwoControllersSteerEachOnItsOwn) {
  plug_in();
  VirtualPad second;
  ASSERT_TRUE(second.attach()) << SDL_GetError();
  pump();
  ASSERT_EQ(pads.connected(), 2u);
  // This stick stays pushed over for the rest of the test, so the second push shows that each
  // controller keeps its own armed state.
  pad.stick(0.9f, 0);
  EXPECT_EQ(pump(), Keys{Key::right});
  second.stick(0.9f, 0);  // the first one's push does not hold the second back
  EXPECT_EQ(pump(), Keys{Key::right});
  second.detach();
  pump();
  EXPECT_EQ(pads.connected(), 1u);
}

// Does without the fixture, because here the controller must exist before Gamepads is opened, and
// so SDL's joystick part has to be started by hand.
TEST(GamepadAtStart, AControllerPluggedInBeforehandWorksOnceItsStickIsCentred) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    pad.stick(0.9f, 0);
    // Makes SDL take in the pushed stick now, so that the flush on the next line removes the
    // movement event. Gamepads then starts with a stick that is already over and no event telling
    // of it.
    SDL_JoystickUpdate();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Gamepads pads;
    ASSERT_TRUE(pads.open());
    Input in;
    auto pump = [&] {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) pads.handle(ev);
      pads.deliver(in, PadMenu{});
      in.begin_frame();
      return in.frame_keys();
    };
    // A stick that is over from the start counts as not yet armed: it gives nothing until it has
    // been at the centre once.
    EXPECT_EQ(pump(), Keys{}) << "held over when the game started";
    EXPECT_EQ(pads.connected(), 1u);
    pad.stick(0, 0);
    EXPECT_EQ(pump(), Keys{});
    pad.stick(0.9f, 0);
    EXPECT_EQ(pump(), Keys{Key::right});
    // In this block pads is declared last and so would be destroyed first. Pulling the pad out by
    // hand and pumping once more lets Gamepads handle the removal while it is still there.
    pad.detach();
    pump();
  }
  // Matches the SDL_InitSubSystem above. The inner block has ended, so both the pad and Gamepads
  // are gone before the joystick part is shut down.
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
