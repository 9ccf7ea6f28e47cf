/*
 * Creates the three adverts once the ad service reports itself ready, and replaces the
 * interstitial and the rewarded video each time one is closed. Start-up runs from awake through a
 * callback posted to the main thread into initialised, which makes the requests. A watched video
 * ends in grant_reward, which credits the keys first and then refreshes the displays that show
 * them. The paced interstitials rest on the store alone: a counter that NotificationManager sets
 * to zero, the time of the last advert, and the interval that FirebaseControl saves.
 */
#include "game/services/GoogleAdsController.h"

#include <algorithm>
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/services/clock.h"
#include "engine/services/services.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/data/managerdata.h"
#include "game/screens/UImanager.h"
#include "game/services/ad_time.h"

namespace game {

namespace {
engine::Services* services() { return engine::Services::find(); }

std::tm local_now() {
  engine::Services* s = services();
  // Without the services the system clock stands in, so pacing still has a time to work with.
  const engine::Clock::time_point now = s ? s->clock().now() : std::chrono::system_clock::now();
  return engine::Clock::local(now);
}
}  // namespace

void GoogleAdsController::awake() {
  if (!instance) instance = this;
  const engine::Settings& st = engine::settings();
  banner_unit = st.get_string("ads.units.banner", "house-banner");
  interstitial_unit = st.get_string("ads.units.interstitial", "house-interstitial");
  rewarded_unit = st.get_string("ads.units.rewarded", "house-rewarded");
  engine::Services* s = services();
  if (!s) return;
  engine::Ref<GoogleAdsController> self(this);
  s->ads().initialize([self] {
    // The service may answer from anywhere; the loads happen on the main thread at the next frame.
    if (engine::Services* sv = services()) {
      sv->post([self] {
        if (self) self->initialised();
      });
    }
  });
}

void GoogleAdsController::late_update() {
  engine::Services* s = services();
  UImanager* ui = UImanager::uimanager.get();
  if (!s || !ui || !ui->panelcoin) return;
  auto* rect = ui->panelcoin->get<engine::UIRect>();
  const engine::Canvas* canvas = ui->panelcoin->root()->get<engine::Canvas>();
  if (!rect || !canvas) return;
  // The banner is measured in screen pixels and the panel in canvas units, so 150 pixels at a
  // scale of 1.5 give an inset of 100. The lower bound keeps a scale of zero from dividing.
  const float inset = s->ads().banner_height_pixels() / std::max(canvas->scale_factor(), 1e-3f);
  // Runs each frame, but touches the layout only when the inset changes. hud_inset_ starts at 0,
  // so without a banner the panel keeps the layout of its scene.
  if (inset == hud_inset_) return;
  hud_inset_ = inset;
  // The display's top edge sits under the banner; everything on it moves down with it.
  rect->size.y = -inset;
  // The size shrinks by the whole inset and the centre drops by half of it, so the top edge comes
  // down by all of it and the bottom edge stays: an inset of 100 gives a size of -100 and an
  // offset of -50.
  rect->offset.y = -inset * 0.5f;
}

void GoogleAdsController::initialised() {
  RequestBanner();
  // Requested at start, seen only once a run asks for it.
  HideBanner();
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void GoogleAdsController::RequestBanner() {
  engine::Services* s = services();
  if (!s) return;
  // The old banner is released before the new one is created, so there are never two at once.
  DestroyBannerAd();
  bannerView = s->ads().create(engine::AdKind::banner, banner_unit);
  bannerView->load();
}

void GoogleAdsController::RequestInterstitial() {
  engine::log::info("Request full ads");
  engine::Services* s = services();
  if (!s) return;
  DestroyInterstitialAd();
  interstitial = s->ads().create(engine::AdKind::interstitial, interstitial_unit);
  engine::Ref<GoogleAdsController> self(this);
  // Closing one interstitial asks for the next, which leaves it the time until the next showing to
  // load.
  interstitial->events.closed = [self] {
    if (self) self->RequestInterstitial();
  };
  interstitial->events.failed_to_load = [](const std::string& why) {
    engine::log::info("Interstitial failed to load: {}", why);
  };
  interstitial->load();
}

void GoogleAdsController::CreateAndLoadRewardedAd() {
  engine::Services* s = services();
  if (!s) return;
  rewardedAd = s->ads().create(engine::AdKind::rewarded, rewarded_unit);
  engine::Ref<GoogleAdsController> self(this);
  // The keys hang on the reward event and not on the closing, so a video closed without a reward
  // only leads to a new load.
  rewardedAd->events.earned_reward = [self](const engine::AdReward&) {
    if (self) self->grant_reward();
  };
  rewardedAd->events.closed = [self] {
    if (self) self->CreateAndLoadRewardedAd();
  };
  rewardedAd->events.failed_to_load = [](const std::string& why) {
    engine::log::info("Rewarded video failed to load: {}", why);
  };
  rewardedAd->load();
}

void GoogleAdsController::grant_reward() {
  // With managerdata alive the keys go through it; otherwise they are added straight to the store,
  // where 2 saved keys become 5, and flushed at once.
  if (managerdata* d = managerdata::manager.get()) {
    d->savekey(kRewardKeys);
  } else {
    engine::Store& st = engine::store();
    st.set_int("key", st.get_int("key") + kRewardKeys);
    st.flush();
  }
  if (UImanager* ui = UImanager::uimanager.get()) {
    // The displays are refreshed after the credit, so they read the new total.
    ui->GetAllValueToPanelCoinLost();
    // The revival offer may be waiting under the video: its count of keys owned is fresh too.
    if (ui->yourkey && managerdata::manager) ui->yourkey->text = std::to_string(managerdata::manager->getkey());
    // And the shop's earn page, where the video was asked for.
    if (ui->panel_Earm_Coin && ui->panel_Earm_Coin->active_in_hierarchy()) ui->onpenshopEarm();
  }
  engine::log::info("Rewarded video watched: {} keys", kRewardKeys);
}

void GoogleAdsController::ShowBanner() {
  if (bannerView) bannerView->show();
}

void GoogleAdsController::HideBanner() {
  if (bannerView) bannerView->hide();
}

void GoogleAdsController::ShowInterstitial() {
  if (interstitial && interstitial->is_loaded()) {
    engine::log::info("Show full ads");
    interstitial->show();
  } else {
    engine::log::info("Interstitial ad is not ready yet");
  }
}

void GoogleAdsController::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->is_loaded()) {
    rewardedAd->show();
  } else {
    engine::log::info("Not Create And Load RewardedAd");
  }
}

bool GoogleAdsController::ADS_Video_GetIsloaded() {
  if (!rewardedAd) return true;
  const bool loaded = rewardedAd->is_loaded();
  engine::log::info("TAI CHUA {}", loaded ? "True" : "False");
  return loaded;
}

void GoogleAdsController::DestroyBannerAd() { bannerView.reset(); }
void GoogleAdsController::DestroyInterstitialAd() { interstitial.reset(); }

// Each moment has its own counter and time, so an advert after a run does not delay the one at the
// shop; only the interval is shared.
void GoogleAdsController::ShowFullAdsWin() { paced_interstitial("CountShowAds_Win", "DateCheckAds_Win"); }
void GoogleAdsController::ShowFullAdsShop() { paced_interstitial("CountShowAds_Shop", "DateCheckAds_Shop"); }

void GoogleAdsController::paced_interstitial(const char* count_key, const char* date_key) {
  engine::Store& st = engine::store();
  const int interval = st.get_int("TimeShowAds", 0);
  // The current time is formatted and parsed back like the stored one, so both sides of the
  // comparison are read in the same way, in whole seconds.
  const std::string now = ad_time::format(local_now());
  // A count of 0 means no advert was asked for at this moment since the last reset, so the
  // interval is not consulted. The 1 written below sends later calls to the time check.
  if (st.get_int(count_key, 0) == 0) {
    engine::log::info("Show Full ads");
    ShowInterstitial();
    st.set_int(count_key, 1);
    st.set_string(date_key, now);
    st.flush();
    return;
  }
  const std::string stored = st.get_string(date_key, "");
  if (stored.empty()) return;
  const std::optional<std::tm> then = ad_time::parse(stored);
  const std::optional<std::tm> current = ad_time::parse(now);
  if (!then || !current) {
    engine::log::warn("{} holds no time this game can read; no advert now", date_key);
    return;
  }
  const int64_t seconds = ad_time::seconds_between(*then, *current);
  // With an interval of 30 and a stored time of 10:00:00, a call at 10:00:20 shows nothing and
  // keeps the stored time, while one at 10:00:35 shows the advert and stores its own time. A clock
  // set back gives a negative difference, which holds adverts off until it catches up.
  if (seconds >= interval) {
    engine::log::info("Show Full ads win");
    ShowInterstitial();
    st.set_string(date_key, now);
    st.flush();
  }
  engine::log::info("Second show ads: {}", seconds);
}

}  // namespace game
