// The services in the run: the banner during a run, the paced interstitial at the end of one
// (the tally waits under it), the not-enough-keys popup's video granting keys while the offer
// waits, the reminder and the pacing reset at launch, and the back key.
#include "engine/services/house_ads.h"
#include "engine/services/notifications.h"
#include "engine/ui/slider.h"
#include "game/runner/Playermuving.h"
#include "game/services/NotificationManager.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using game::UImanager;

struct Run : ServicesFixture {
  void seed_store() override {
    engine::store().set_int("hd", 1);
    engine::store().set_int("coinmuving", 900);  // no new best: the tally follows the offer
  }
  bool banner_up() { return svc->house_ads()->banner_height_pixels() > 0; }
  bool full_up() { return svc->house_ads()->full_screen_showing(); }
  void start_run() {
    seconds(5.3);
    ASSERT_TRUE(click("btnplay"));
    seconds(1.0);
  }
  void die() {
    game::Playermuving::isplay = false;
    UImanager::coinmuving = 40;
    ui->Lost();
  }
};

TEST_F(Run, TheBannerShowsDuringARunAndHomeHidesIt) {
  seconds(5.3);
  EXPECT_FALSE(banner_up()) << "requested at start, hidden until a run";
  ASSERT_TRUE(click("btnplay"));
  seconds(1.0);
  EXPECT_TRUE(banner_up());
  ui->gotohome();
  EXPECT_FALSE(banner_up());
}

TEST_F(Run, TheEndOfARunShowsTheInterstitialAndTheTallyWaitsUnderIt) {
  start_run();
  die();
  frames(15 + 105);
  ASSERT_TRUE(full_up());
  EXPECT_FALSE(banner_up());
  EXPECT_EQ(engine::time::scale(), 0.0f);
  EXPECT_EQ(store().get_int("CountShowAds_Win"), 1);
  seconds(3);
  EXPECT_FALSE(shown(ui->Playagainshowhide)) << "paused under the advert";
  ASSERT_TRUE(click("AdClose"));
  EXPECT_GT(engine::time::scale(), 0.0f);
  seconds(3);
  EXPECT_TRUE(shown(ui->panellost));
  EXPECT_TRUE(shown(ui->Playagainshowhide));
  // Play again: the banner again, and within the interval no interstitial at the next end.
  store().set_int("TimeShowAds", 120);
  ASSERT_TRUE(click("Playagainshowhide"));
  seconds(1);
  EXPECT_TRUE(banner_up());
  clock->advance(std::chrono::seconds(60));
  die();
  seconds(3.5);
  EXPECT_FALSE(full_up());
}

TEST_F(Run, TheNotEnoughKeysVideoGrantsKeysWhileTheOfferWaits) {
  start_run();
  die();
  seconds(0.3);
  ASSERT_TRUE(click("btnusekeys"));
  frames(2);
  ASSERT_TRUE(shown(ui->notinapkey));
  ASSERT_TRUE(click("btnvideonotkey"));
  ASSERT_TRUE(svc->settle());
  ASSERT_TRUE(full_up());
  const float bar = ui->timerforkey->value();
  seconds(2.5);
  EXPECT_EQ(keys(), 3);
  EXPECT_EQ(ui->timerforkey->value(), bar) << "the offer does not run out behind the video";
  ASSERT_TRUE(click("AdClose"));
  ASSERT_TRUE(click("btnclosenotkey"));
  ASSERT_TRUE(click("btnusekeys"));
  seconds(1.5);
  EXPECT_EQ(keys(), 2) << "revived for one key";
  EXPECT_FALSE(shown(ui->panelseleckey));
}

struct Launch : ServicesFixture {
  bool with_screens() const override { return false; }
};

TEST_F(Launch, EachCreationResetsThePacingAndSchedulesOneReminderFourHoursAhead) {
  auto& sent = svc->notifications().sent();
  ASSERT_EQ(svc->notifications().backend(), engine::Notifications::Backend::log);
  for (int launch = 1; launch <= 2; ++launch) {
    store().set_int("CountShowAds_Win", 1);
    store().set_int("CountShowAds_Shop", 1);
    eng.begin_batch();
    game::level::build_launch_services();
    eng.end_batch();
    frames(1);
    EXPECT_EQ(store().get_int("CountShowAds_Win"), 0);
    EXPECT_EQ(store().get_int("CountShowAds_Shop"), 0);
    ASSERT_EQ(sent.size(), static_cast<size_t>(launch));
    EXPECT_EQ(sent.back().notification.fire_time, clock->now() + std::chrono::hours(4));
    EXPECT_EQ(sent.back().notification.title, "Quillo Hero!");
    EXPECT_EQ(sent.back().channel, "channel_id");
    clock->advance(std::chrono::minutes(30));
  }
  // Shown again, the same one schedules nothing more.
  auto* n = engine::find_object("NotificationManager");
  ASSERT_NE(n, nullptr);
  n->set_active(false);
  n->set_active(true);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Launch, TheBackKeyQuits) {
  frames(5);
  EXPECT_FALSE(eng.quit_requested());
  eng.input().push_key(engine::Key::escape);
  frames(1);
  EXPECT_TRUE(eng.quit_requested());
}

}  // namespace
}  // namespace services_test
