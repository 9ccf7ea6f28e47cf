// A game controller in the whole level: its moves pass the same gates as a swipe, start pauses
// (and not during the countdown), A asks for the hoverboard, and the menus answer its buttons.
#include <SDL2/SDL.h>

#include <cmath>
#include <functional>

#include "engine/input/gamepad.h"
#include "game/screens/pad_menu.h"
#include "tests/game/track/level_fixture.h"
#include "tests/support/virtual_pad.h"

namespace level_test {
namespace {

struct PadLevel : LevelFixture {
  engine::Gamepads pads;  // before the pad: the pad is pulled out first
  testing_support::VirtualPad pad;

  void SetUp() override {
    LevelFixture::SetUp();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(pads.open());
    plug_in();
  }
  void plug_in() {
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    frames(1);
    ASSERT_EQ(pads.connected(), 1u);
  }
  // Frames as the windowed game runs them: the controller's events, then the frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) pads.handle(ev);
      pads.deliver(eng.input(), game::pad_menu());
      LevelFixture::frames(1);
    }
  }
  void seconds(double s) { frames(testing_support::frames_in(s)); }
  void clear_track_seconds(double s) {
    for (int i = 0; i < testing_support::frames_in(s); ++i) {
      gen->Enable();
      frames(1);
    }
  }
  void press(SDL_GameControllerButton b) {
    pad.button(b, true);
    frames(1);
    pad.button(b, false);
    frames(1);
  }
  void flick_left() {
    pad.stick(-0.9f, 0);
    frames(1);
    pad.stick(0, 0);
    frames(1);
  }
  // The same command as a finger gives it: a drag through the middle of the screen.
  void swipe_left() {
    const glm::vec2 from(static_cast<float>(engine::screen_width()) / 2,
                         static_cast<float>(engine::screen_height()) / 2);
    const glm::vec2 to = from - glm::vec2(static_cast<float>(engine::screen_width()) / 5, 0);
    eng.input().push_pointer_down(from);
    frames(1);
    for (int i = 1; i <= 3; ++i) {
      eng.input().push_pointer_move(from + (to - from) * (static_cast<float>(i) / 3));
      frames(1);
    }
    eng.input().push_pointer_up(to);
    frames(1);
  }
  float x() const { return p->transform().position().x; }
  bool shown(const char* name) {
    engine::GameObject* o = engine::find_object(name);
    return o && o->active_in_hierarchy();
  }
  void pause_with_the_button() {
    ASSERT_TRUE(engine::click_button("BtnPause"));
    frames(1);
    ASSERT_EQ(engine::time::scale(), 0.0f);
  }
  // Out of the pause menu and through the 3-2-1 to a running game again.
  void resume_and_count_down() {
    if (shown("btnresume")) {
      ASSERT_TRUE(engine::click_button("btnresume"));
    }
    for (int k = 0; k < 5 * 60 && engine::time::scale() == 0.0f; ++k) clear_track_seconds(1.0 / 60);
    ASSERT_NE(engine::time::scale(), 0.0f);
  }
};

// Each state of the game, once steered by a swipe and once by the stick: both are taken or both
// ignored.
struct Gate {
  const char* name;
  std::function<void(PadLevel&)> enter;
  bool steers;
};

const Gate kGates[] = {
    {"running", [](PadLevel&) {}, true},
    {"first moments, slow", [](PadLevel&) { game::Playermuving::speedmuving = 10; }, false},
    {"paused", [](PadLevel& t) { t.pause_with_the_button(); }, false},
    {"counting down",
     [](PadLevel& t) {
       t.pause_with_the_button();
       ASSERT_TRUE(engine::click_button("btnresume"));
       t.frames(20);
       ASSERT_TRUE(t.shown("showtextwhait"));
     },
     false},
    {"dead",
     [](PadLevel& t) {
       game::Playermuving::isplay = false;
       t.ui->Lost();
       t.frames(1);
     },
     false},
};

struct PadGates : PadLevel, ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(PadGates, TheStickPassesTheSameGatesAsASwipe) {
  const Gate& g = kGates[std::get<0>(GetParam())];
  const bool by_pad = std::get<1>(GetParam());
  start_run();
  clear_track_seconds(0.3);
  ASSERT_NEAR(x(), 0.0f, 1e-3f);
  g.enter(*this);
  if (by_pad) {
    flick_left();
  } else {
    swipe_left();
  }
  // Whatever was refused stays refused once the game runs again.
  if (engine::time::scale() == 0.0f && game::Playermuving::isplay) resume_and_count_down();
  clear_track_seconds(1.0);
  EXPECT_NEAR(x(), g.steers ? -2.5f : 0.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Gates, PadGates,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kGates)), ::testing::Bool()),
                         [](const auto& info) {
                           std::string n = kGates[std::get<0>(info.param)].name;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n + (std::get<1>(info.param) ? "_pad" : "_swipe");
                         });

TEST_F(PadLevel, HeldOverTheStickIssuesOneCommandAndTheNextWaitsForTheCentre) {
  start_run();
  clear_track_seconds(0.3);
  pad.stick(-0.9f, 0);
  clear_track_seconds(1.0);
  EXPECT_NEAR(x(), -2.5f, 2e-3f);
  pad.stick(0.9f, 0.1f);  // swung across without passing the centre
  clear_track_seconds(1.0);
  EXPECT_NEAR(x(), -2.5f, 2e-3f);
  pad.stick(0, 0);
  frames(1);
  pad.stick(0.9f, 0);
  clear_track_seconds(1.0);  // held: one lane, not two
  EXPECT_NEAR(x(), 0.0f, 2e-3f);
  pad.stick(0, 0);
  frames(1);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  clear_track_seconds(1.0);
  EXPECT_NEAR(x(), 2.5f, 2e-3f);
}

TEST_F(PadLevel, StartPausesResumesAndDoesNothingDuringTheCountdown) {
  start_run();
  clear_track_seconds(0.3);
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(engine::time::scale(), 0.0f);
  EXPECT_TRUE(shown("btnresume"));
  press(SDL_CONTROLLER_BUTTON_START);  // the pause menu's resume
  EXPECT_FALSE(shown("btnresume"));
  EXPECT_EQ(engine::time::scale(), 0.0f);
  // Counting down, before and after the first count: nothing.
  for (int wait : {20, 70}) {
    frames(wait);
    ASSERT_TRUE(shown("showtextwhait"));
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(shown("btnresume")) << wait;
    EXPECT_TRUE(shown("showtextwhait")) << wait;
  }
  resume_and_count_down();
  EXPECT_EQ(game::Delaystart::delaysecons, 3);
  EXPECT_FALSE(shown("btnresume"));
  // Running again: start pauses again.
  game::Playermuving::speedmuving = 16;
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(engine::time::scale(), 0.0f);
  EXPECT_TRUE(shown("btnresume"));
  // B leaves the pause menu the same way.
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(shown("btnresume"));
  EXPECT_TRUE(shown("showtextwhait"));
}

TEST_F(PadLevel, StartDoesNothingInTheFirstMomentsOfARun) {
  start_run();
  game::Playermuving::speedmuving = 10;
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_NE(engine::time::scale(), 0.0f);
  EXPECT_FALSE(shown("btnresume"));
}

struct PadHome : PadLevel, ::testing::WithParamInterface<SDL_GameControllerButton> {};

TEST_P(PadHome, StartsARun) {
  seconds(5.3);
  ASSERT_TRUE(shown("btnplay"));
  press(GetParam());
  clear_track_seconds(4.0);
  EXPECT_TRUE(game::Playermuving::isplay);
  EXPECT_FALSE(shown("btnplay"));
}

INSTANTIATE_TEST_SUITE_P(StartOrA, PadHome, ::testing::Values(SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_A),
                         [](const auto& info) {
                           return std::string(SDL_GameControllerGetStringForButton(info.param));
                         });

TEST_F(PadLevel, BClosesTheSettingsOpenedFromHome) {
  seconds(5.3);
  ASSERT_TRUE(engine::click_button("btnsetinginthemain"));
  frames(1);
  ASSERT_TRUE(shown("btnclosesetting"));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(shown("btnclosesetting"));
  EXPECT_TRUE(shown("btnplay"));
  EXPECT_FALSE(eng.quit_requested());
}

TEST_F(PadLevel, AAsksForTheHoverboardUnderTheDoubleTapsGates) {
  start_run();
  clear_track_seconds(0.3);
  const int before = p->hoverboard_requests;
  pause_with_the_button();
  press(SDL_CONTROLLER_BUTTON_A);  // the pause menu's A resumes
  EXPECT_FALSE(shown("btnresume"));
  resume_and_count_down();
  EXPECT_EQ(p->hoverboard_requests, before);
  clear_track_seconds(0.5);
  press(SDL_CONTROLLER_BUTTON_A);
  frames(3);
  EXPECT_EQ(p->hoverboard_requests, before + 1);
}

TEST_F(PadLevel, PulledOutMidRunAndPluggedInAgain) {
  start_run();
  clear_track_seconds(0.3);
  pad.stick(-0.9f, 0);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  frames(1);
  pad.detach();
  clear_track_seconds(1.0);
  EXPECT_EQ(pads.connected(), 0u);
  EXPECT_NEAR(x(), -2.5f, 2e-3f);
  EXPECT_TRUE(game::Playermuving::isplay);
  plug_in();
  pad.stick(0.9f, 0);
  clear_track_seconds(1.0);
  EXPECT_NEAR(x(), 0.0f, 2e-3f);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

struct PadBox : PadLevel {
  void seed_store() override {
    LevelFixture::seed_store();
    engine::store().set_int("coin", 5000);
  }
};

// Without a finger the box would hold the controller's player on its panel for ever.
TEST_F(PadBox, AOpensTheMysteryBoxAndClosesItOnceItMay) {
  seconds(5.3);
  ASSERT_TRUE(engine::press_operation("onpenshop"));
  frames(1);
  ASSERT_TRUE(engine::press_operation("ClicBuyMysteryBox"));
  frames(1);
  ASSERT_TRUE(shown("btnbox"));
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(shown("btnclosebox"));  // opened: the prize and its button
  seconds(1.0);
  press(SDL_CONTROLLER_BUTTON_A);  // too early to close: it stays
  EXPECT_TRUE(shown("btnclosebox"));
  seconds(1.5);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(shown("btnbox"));
  EXPECT_TRUE(shown("shoppanel"));  // back in the shop it was bought in
}

}  // namespace
}  // namespace level_test
