#pragma once
// The game level's screens with the online services on a clock the test moves by hand: house
// ads that load at once, reachability the test chooses, and an opener that only records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "engine/services/house_ads.h"
#include "engine/services/remote_config.h"
#include "engine/services/services.h"
#include "engine/services/web.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/mainlv.h"
#include "game/level/runner_prefab.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"
#include "game/services/GoogleAdsController.h"
#include "tests/support/http_server.h"
#include "tests/support/support.h"

namespace services_test {

struct ServicesFixture : ::testing::Test {
  // The probe's and the remote configuration's server: the only one the tests reach.
  testing_support::LocalHttpServer server;
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  engine::Services* svc = nullptr;
  engine::ManualClock* clock = nullptr;
  std::vector<std::string> opened;
  game::UImanager* ui = nullptr;

  virtual void seed_store() {}
  // What the remote configuration answers at the level's start.
  virtual std::string remote_answer() const { return "{}"; }
  virtual bool online() const { return true; }
  virtual engine::HouseAds::Config ads_config() const {
    engine::HouseAds::Config c;
    c.init_delay = 0;
    c.load_delay = 0;
    c.reward_seconds = 2;
    return c;
  }
  // The whole level's screens; false: only the services' objects.
  virtual bool with_screens() const { return true; }
  // The track, the chaser and the camera as well (pictures).
  virtual bool whole_level() const { return false; }

  void SetUp() override {
    // Stored times are local; one zone for every machine that runs the tests.
    setenv("TZ", "UTC", 1);
    tzset();
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    svc = engine::Services::find();
    svc->use_house_ads(ads_config());
    auto c = std::make_unique<engine::ManualClock>();
    clock = c.get();
    svc->set_clock(std::move(c));
    svc->web().set_reachability(online());
    server.answer(200, remote_answer());
    svc->web().set_probe_url(server.url("/generate_204"));
    svc->set_remote_config(std::make_unique<engine::HttpRemoteConfig>(*svc, server.url("/config.json")));
    svc->web().set_opener([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    seed_store();
    eng.begin_batch();
    engine::GameObject::create("managerdata")->add<game::managerdata>();
    if (with_screens()) {
      game::level::build_runner({0, 0.8f, 0});
      if (whole_level()) {
        game::level::build_track_objects();
        game::level::build_camera_and_chaser();
      }
      game::level::build_screens();
    } else {
      game::level::build_program_services();
    }
    eng.end_batch();
    frames(3);                   // starts, the ads' initialisation, their loads
    ASSERT_TRUE(svc->settle());  // the remote configuration's fetch
    ui = game::UImanager::uimanager.get();
    engine::log::clear_recent();
  }
  void TearDown() override { game::reset_class_state(); }

  game::GoogleAdsController& ads() { return *game::GoogleAdsController::instance; }
  engine::Store& store() { return engine::store(); }
  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  bool click(const char* name) { return engine::click_button(name); }
  bool shown(const engine::Ref<engine::GameObject>& o) const { return o && o->active_in_hierarchy(); }
  bool seen(const std::string& line) const { return engine::log::recent_contains(line); }
  int keys() { return store().get_int("key"); }
};

}  // namespace services_test
