// SDL's events as the game sees them, the suspended window, and the program's screenshot run.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/platform/driver.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/engine/render/gl_support.h"

namespace {

// Feeds hand-made SDL events to a real window and checks what the engine's input, screen size,
// quit flag and clock make of them. Each helper fills one zeroed SDL_Event; send hands it straight
// to handle_event, while the queue test goes through SDL_PushEvent and poll_events. Pointer and
// key state is read after fx->frames(1), which makes the sent events that frame's input. The
// window is shared between tests, so TearDown brings it back from lost focus or minimising. The
// last tests run the program headless and open windows of their own.
class WindowTest : public gl_support::GlTest {
 protected:
  void send(const SDL_Event& ev) { window->handle_event(ev, *fx->engine); }
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    // SDL_Event is a union, so only the member that matches the type is filled. A which of
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made out of a touch; the default 0 stands for
    // an ordinary mouse.
    if (type == SDL_MOUSEMOTION) {
      ev.motion.which = which;
      ev.motion.x = x;
      ev.motion.y = y;
    } else {
      ev.button.which = which;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = x;
      ev.button.y = y;
    }
    return ev;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, with y counted from the top.
  // The engine counts from the bottom, so y = 0.75 here is expected at 0.25 of the height.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
  }
  static SDL_Event window_event(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
  }
  static SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = k;
    ev.key.repeat = repeat ? 1 : 0;
    return ev;
  }
  engine::Input& input() { return fx->engine->input(); }
  glm::vec2 window_size() const { return window->drawable_size(); }
  void TearDown() override {
    // Leave the shared window as the next test expects it: focused, shown, the pointer up.
    send(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window_event(SDL_WINDOWEVENT_RESTORED));
    window->take_pause_change();
    GlTest::TearDown();
  }
};

TEST_F(WindowTest, MouseIsThePointerInDrawablePixelsCountedFromTheBottom) {
  const float h = window_size().y;
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  fx->frames(1);
  EXPECT_TRUE(input().pointer_went_down());
  // The pointer sits at the centre of its pixel, hence the half: x 100 becomes 100.5, and y 200
  // from the top becomes h - 200.5 from the bottom. Row 0 therefore gives h - 0.5, not h, which
  // would lie outside the picture.
  EXPECT_FLOAT_EQ(input().pointer_position().x, 100.5f);
  EXPECT_FLOAT_EQ(input().pointer_position().y, h - 200.5f);
  send(mouse(SDL_MOUSEMOTION, 300, 0));
  send(mouse(SDL_MOUSEBUTTONUP, 300, 0));
  fx->frames(1);
  EXPECT_TRUE(input().pointer_released());
  EXPECT_FLOAT_EQ(input().pointer_position().y, h - 0.5f) << "the top row";
}

TEST_F(WindowTest, OneTouchIsOnePointer) {
  const glm::vec2 size = window_size();
  // SDL's mouse copy of a touch is dropped; the touch itself is the pointer.
  send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  fx->frames(1);
  ASSERT_TRUE(input().pointer_went_down());
  // Two events were sent and one is expected: had the mouse copy at (10, 10) got through, there
  // would be two presses.
  EXPECT_EQ(input().frame_events().size(), 1u);
  EXPECT_FLOAT_EQ(input().pointer_position().x, 0.25f * size.x);
  EXPECT_FLOAT_EQ(input().pointer_position().y, 0.25f * size.y);

  // A second finger is ignored while the first is down.
  send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
  send(finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
  send(finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
  fx->frames(1);
  EXPECT_TRUE(input().frame_events().empty());
  EXPECT_TRUE(input().pointer_held());

  // Finger 7 is still the pointer after finger 8 came and went, so its lift is the one that
  // releases, at the lift's own position.
  send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  fx->frames(1);
  EXPECT_TRUE(input().pointer_released());
  EXPECT_FLOAT_EQ(input().pointer_position().x, 0.5f * size.x);
}

// The same touch, through SDL's own queue as a phone's browser delivers it: one pointer, and
// SDL told to make no mouse of it (nor touches of the mouse).
TEST_F(WindowTest, FingersFromSdlsQueueAreThePointerAndNoMouseCopyOfThem) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  const glm::vec2 size = window_size();
  // Events already waiting in SDL's queue would be counted with the ones pushed below, so the
  // queue is emptied first.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // SDL_PushEvent copies the event, so the lambda's own copy may die at once. It returns 1 when
  // the event was queued, 0 when a filter dropped it and a negative number on error. A failed
  // ASSERT here leaves only the lambda, not the test.
  auto push = [](SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
  push(finger(SDL_FINGERDOWN, 3, 0.5f, 0.8f));
  push(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
  window->poll_events(*fx->engine);
  fx->frames(1);
  ASSERT_EQ(input().frame_events().size(), 1u);
  EXPECT_TRUE(input().pointer_went_down());
  EXPECT_FLOAT_EQ(input().pointer_position().y, 0.2f * size.y);

  // A swipe up: moves, then the lift where the finger ended.
  for (float y : {0.7f, 0.55f, 0.4f}) push(finger(SDL_FINGERMOTION, 3, 0.5f, y));
  push(mouse(SDL_MOUSEMOTION, 5, 400, SDL_TOUCH_MOUSEID));
  push(finger(SDL_FINGERUP, 3, 0.5f, 0.3f));
  push(mouse(SDL_MOUSEBUTTONUP, 5, 400, SDL_TOUCH_MOUSEID));
  window->poll_events(*fx->engine);
  fx->frames(1);
  const auto& events = input().frame_events();
  // Three moves and one lift make four; the two mouse copies pushed among them would make six. The
  // moves stay separate events within the frame instead of being merged into the last one.
  ASSERT_EQ(events.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(events[i].kind, engine::PointerEvent::Kind::move);
  EXPECT_EQ(events[3].kind, engine::PointerEvent::Kind::up);
  EXPECT_FLOAT_EQ(events[3].position.y, 0.7f * size.y);
  EXPECT_FALSE(input().pointer_held());
}

// One SDL key and the engine key it must arrive as. The name becomes the test's suffix, so it must
// be unique and hold only letters, digits and underscores.
struct KeyCase {
  const char* name;
  SDL_Keycode sdl;
  engine::Key key;
};

class WindowKeyTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeyTest, KeysReachTheGameAndNeverQuit) {
  send(key(GetParam().sdl));
  send(key(GetParam().sdl, true));  // held down: SDL repeats, the game sees one press
  fx->frames(1);
  EXPECT_TRUE(input().key_went_down(GetParam().key));
  EXPECT_EQ(input().frame_keys().size(), 1u);
  // Escape and the phone's back key are among the cases, so neither may ask the engine to quit;
  // that is left to the game.
  EXPECT_FALSE(fx->engine->quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTest,
                         ::testing::Values(KeyCase{"letter", SDLK_q, engine::Key::q},
                                           KeyCase{"digit", SDLK_7, engine::Key::num7},
                                           KeyCase{"function", SDLK_F12, engine::Key::f12},
                                           KeyCase{"arrow", SDLK_LEFT, engine::Key::left},
                                           KeyCase{"escape", SDLK_ESCAPE, engine::Key::escape},
                                           KeyCase{"phone_back", SDLK_AC_BACK, engine::Key::escape},
                                           KeyCase{"enter", SDLK_RETURN, engine::Key::enter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, UnknownKeysAreDropped) {
  send(key(SDLK_CAPSLOCK));
  fx->frames(1);
  EXPECT_TRUE(input().frame_keys().empty());
}

TEST_F(WindowTest, ClosingTheWindowQuits) {
  send(window_event(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(fx->engine->quit_requested());
}

TEST_F(WindowTest, ResizeSetsTheEnginesScreenToTheDrawable) {
  // A size set wrongly on purpose, so that the event has something to correct. The event's own
  // size fields stay zero, which means the right size can only come from the window's drawable.
  fx->engine->set_screen_size(100, 100);
  send(window_event(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(fx->engine->screen_width(), window->drawable_size().x);
  EXPECT_EQ(fx->engine->screen_height(), window->drawable_size().y);
}

// Writes down what the game heard, in order.
class Diary : public engine::Behaviour {
 public:
  std::vector<std::string>* lines = nullptr;
  void update() override { lines->push_back("update"); }
  void on_application_pause(bool paused) override { lines->push_back(paused ? "pause" : "resume"); }
};

struct SuspendCase {
  const char* name;
  Uint8 leave, back;
};

class WindowSuspendTest : public WindowTest, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(WindowSuspendTest, PauseComesBeforeTheFramesUpdatesAndNoTimePassesMeanwhile) {
  std::vector<std::string> lines;
  engine::GameObject::create("Diary")->add<Diary>()->lines = &lines;
  // The first step runs the Diary's first update; clearing the list afterwards leaves only what
  // the suspension causes.
  EXPECT_TRUE(window->step(*fx->engine, 1.0 / 60));
  lines.clear();

  send(window_event(GetParam().leave));
  const double before = fx->engine->time().time;
  EXPECT_TRUE(window->step(*fx->engine, 1.0 / 60)) << "the frame with the pause runs, without time";
  // While suspended, step returns false and runs no frame. These five calls offer 2.5 s in all,
  // yet the clock must stay exactly at before and the list must not grow.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(window->step(*fx->engine, 0.5));
  EXPECT_EQ(fx->engine->time().time, before);
  EXPECT_EQ(lines, (std::vector<std::string>{"pause", "update"}));

  send(window_event(GetParam().back));
  EXPECT_TRUE(window->step(*fx->engine, 1.0 / 60));
  EXPECT_EQ(lines, (std::vector<std::string>{"pause", "update", "resume", "update"}));
  // Only the resumed step's 1/60 s is added; the 2.5 s offered meanwhile are not made up for.
  EXPECT_NEAR(fx->engine->time().time, before + 1.0 / 60, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowSuspendTest,
    ::testing::Values(SuspendCase{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                      SuspendCase{"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, HeadlessScreenshotRunWritesAPictureOfTheLastFrame) {
  testing_support::TempDir dir;
  setenv("XDG_STATE_HOME", dir.str().c_str(), 1);  // the run's log file goes here, not to the home folder
  const std::string shot = (dir.path() / "shot.png").string();
  const auto parsed = engine::parse_options({"--headless", "--frames", "3", "--screenshot", shot, "--data-dir",
                                             dir.str(), "--width", "90", "--height", "160"});
  ASSERT_TRUE(parsed.error.empty());
  engine::GameHooks hooks;
  hooks.setup = [](engine::Engine& e, engine::AudioOutput) {
    e.add_system<engine::Renderer>();
    e.register_scene("red", [] {
      engine::GameObject::create("Camera")->add<engine::Camera>();
      engine::GameObject* box = engine::GameObject::create("Box");
      box->transform.set_position({0, 0, 3});
      box->add<engine::MeshRenderer>(engine::mesh::box(), engine::Material::emissive({1, 0, 0, 1}, 1.0f));
    });
  };
  // Must match a name that setup registers, as the first scene is looked up by it.
  hooks.first_scene = "red";
  EXPECT_EQ(engine::run(parsed.options, hooks), 0);
  int w = 0, h = 0, n = 0;
  // The 4 makes stb return four bytes per pixel whatever the file holds; n receives the file's own
  // channel count. The offset below relies on this.
  unsigned char* png = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 160);
  // The middle pixel: row 80 of 160, column 45 of 90, so (80 * 90 + 45) * 4 = 28980 bytes in. The
  // box lies straight ahead of the camera there, and the loose bounds ask for clearly red, not an
  // exact shade.
  const unsigned char* mid = png + (80 * 90 + 45) * 4;
  EXPECT_GT(mid[0], 200);
  EXPECT_LT(mid[1], 60);
  stbi_image_free(png);

  // Without a picture to take, a headless run needs no GL and writes nothing.
  const auto plain = engine::parse_options({"--headless", "--frames", "3", "--data-dir", dir.str()});
  EXPECT_EQ(engine::run(plain.options, hooks), 0);
  // The picture run draws with GL, so the shared window's context is made current again for the
  // tests that follow. Without a shared window there is nothing to restore.
  if (engine::Window* w = gl_support::shared_window()) w->make_current();
}

}  // namespace

namespace {

// On a CPU rasteriser the window asks for multisampling only when told to keep it there, and
// opens once either way; swaps keep no more than one frame waiting in the driver.
TEST(WindowTestOpen, SoftwareGlGetsNoMultisamplingUnlessAskedToKeepIt) {
  for (bool keep : {false, true}) {
    // Declared inside the loop, so the first window is closed before the second opens with the
    // other setting.
    engine::Window w;
    engine::WindowConfig cfg;
    cfg.hidden = true;
    cfg.width = 64;
    cfg.height = 64;
    cfg.samples = 4;
    cfg.multisample_on_software = keep;
    ASSERT_TRUE(w.open(cfg)) << w.error();
    // Whether GL runs on the CPU is known only once the window is open. On a real GPU the rule
    // does not apply, and the skip ends the whole test, not just this round.
    if (!w.software()) GTEST_SKIP() << "not a CPU rasteriser: " << w.gpu();
    if (keep) {
      EXPECT_GT(w.samples(), 0);
    } else {
      EXPECT_EQ(w.samples(), 0);
    }
    // Three frames in a row, so that swap also runs with earlier frames behind it; glGetError then
    // reports an error left by opening, clearing or swapping.
    for (int i = 0; i < 3; ++i) {
      glClear(GL_COLOR_BUFFER_BIT);
      w.swap();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
