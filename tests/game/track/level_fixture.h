#pragma once
// The whole game level as the game loads it (scene "mainlv"), with its screens, driven by their
// buttons: for what only shows with everything together (sensors, revives, play again).
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/chase/goodCPU.h"
#include "game/class_state.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/icons.h"
#include "game/level/mainlv.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/screens/Delaystart.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"
#include "game/track/Makesupway.h"
#include "tests/game/track/track_fixture.h"
#include "tests/support/support.h"

namespace level_test {

inline void reset_statics() {
  game::reset_class_state();
  engine::time::set_scale(1);
}

struct LevelFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::UImanager* ui = nullptr;
  game::Makesupway* gen = nullptr;
  game::Playermuving* p = nullptr;

  // Tutorial done, and a best score no short test run beats (a new best shows its own panel).
  virtual void seed_store() {
    engine::store().set_int("hd", 1);
    engine::store().set_int("coinmuving", 1000000);
  }

  void SetUp() override {
    reset_statics();
    game::add_subsystems(eng, engine::AudioOutput::null);
    seed_store();
    engine::store().flush();
    game::level::register_icons();
    game::level::register_mainlv(eng);
    eng.load_scene_now("mainlv");
    frames(1);
    ui = game::UImanager::uimanager.get();
    gen = game::Makesupway::makemap.get();
    p = game::Playermuving::player.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(gen, nullptr);
    ASSERT_NE(p, nullptr);
  }
  void TearDown() override { reset_statics(); }

  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  // Frames with every obstacle kept out of the way: nobody steers in these tests.
  void clear_track_frames(int n) {
    for (int i = 0; i < n; ++i) {
      gen->Enable();
      frames(1);
    }
  }
  // Past the loading bar, PLAY, and on until the camera has handed over and the run is going.
  void start_run() {
    seconds(5.3);
    ASSERT_TRUE(engine::click_button("btnplay"));
    clear_track_frames(240);
    ASSERT_TRUE(game::Playermuving::isplay);
  }
  // A death with the offer left to run out: the run is over and the tally comes up.
  void die_for_good() {
    game::Playermuving::isplay = false;
    ui->Lost();
    frames(15 + 105 + 70);
    seconds(2.5);
  }
};

}  // namespace level_test
