#pragma once
// The runner and the screens of the game level, without the track, the chaser or the camera:
// enough to drive the menus, the revival offer and the tally by their buttons.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/class_state.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/mainlv.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/screens/Delaystart.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"
#include "tests/support/support.h"

namespace screens_test {

struct ScreensFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::UImanager* ui = nullptr;
  engine::Audio* audio = nullptr;

  // Values to put in the store before the level is built (keys, best score, tutorial done...).
  virtual void seed_store() {}
  // The track, the chaser and the camera as well (the pictures of the screens).
  virtual bool whole_level() const { return false; }

  void SetUp() override {
    game::reset_class_state();
    game::add_subsystems(eng, engine::AudioOutput::loopback);
    audio = eng.system<engine::Audio>();
    seed_store();
    eng.begin_batch();
    engine::GameObject::create("managerdata")->add<game::managerdata>();
    game::level::build_runner({0, 0.8f, 0});
    if (whole_level()) {
      game::level::build_track_objects();
      game::level::build_camera_and_chaser();
    }
    game::level::build_screens();
    eng.end_batch();
    frames(1);  // the starts run with the first frame
    ui = game::UImanager::uimanager.get();
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override { game::reset_class_state(); }

  game::managerdata& data() { return *game::managerdata::manager; }
  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  bool click(const char* name) { return engine::click_button(name); }
  bool shown(const engine::Ref<engine::GameObject>& o) const { return o && o->active_in_hierarchy(); }
  std::string text_of(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
  // Past the loading bar to the main menu.
  void to_menu() { seconds(5.3); }
  // Menu to a run under way.
  void start_run() {
    to_menu();
    EXPECT_TRUE(click("btnplay"));
    seconds(1.0);
  }
  // The offer runs 0.25 s, then 100 frames, then 1 s.
  void let_offer_run_out() { frames(15 + 105 + 70); }
};

}  // namespace screens_test
