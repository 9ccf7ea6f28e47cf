#pragma once
// Owns the banner, the interstitial and the rewarded video, keeps one of each loaded, shows and
// hides them for the rest of the game, and paces the interstitials of the two moments that ask
// for one (the end of a run and the opening of the 3D shop) with the times kept in the store.
// Its object lives for the whole program.
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/services/ads.h"

namespace game {

class GoogleAdsController : public engine::Behaviour {
 public:
  static inline engine::Ref<GoogleAdsController> instance;

  std::unique_ptr<engine::Ad> bannerView;
  std::unique_ptr<engine::Ad> interstitial;
  std::unique_ptr<engine::Ad> rewardedAd;  // none until the service has initialised

  // Ad unit ids: "ads.units.*" of the settings.
  std::string banner_unit, interstitial_unit, rewarded_unit;

  // Keys a watched video is worth.
  static constexpr int kRewardKeys = 3;

  void awake() override;
  // Keeps the in-run display clear of the banner.
  void late_update() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedAd();
  bool ADS_Video_GetIsloaded();
  void RequestBanner();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  void DestroyBannerAd();
  void DestroyInterstitialAd();

  // The paced interstitial at the end of a run ("CountShowAds_Win", "DateCheckAds_Win") and
  // when the 3D shop opens ("CountShowAds_Shop", "DateCheckAds_Shop").
  void ShowFullAdsWin();
  void ShowFullAdsShop();

 private:
  void paced_interstitial(const char* count_key, const char* date_key);
  void grant_reward();
  void initialised();
  float hud_inset_ = 0;
};

}  // namespace game
