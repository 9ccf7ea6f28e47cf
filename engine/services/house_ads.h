#pragma once
// The local advertising service: house ads drawn by the engine's UI on a canvas of their own
// above every screen. A banner is a strip along the top; an interstitial covers the screen until
// its close button; a rewarded video counts down and then rewards, and closing it early forfeits
// the reward. Loading takes `load_delay` seconds of real time and fails with "no fill" where the
// settings say so. While a full-screen ad is up the game is paused as a phone pauses the app:
// time scale 0, put back when it closes.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/services/ads.h"

namespace engine {

class GameObject;
class Services;
class Settings;
class Text;

class HouseAds : public AdService {
 public:
  struct Config {
    double init_delay = 0.2;  // seconds until `initialize` completes
    double load_delay = 0.5;  // seconds a load takes
    bool no_fill_banner = false, no_fill_interstitial = false, no_fill_rewarded = false;
    double reward_seconds = 5;  // length of a rewarded video
    std::string banner_text = "House ad";
    std::string interstitial_title = "House ad", interstitial_text = "";
    std::string rewarded_title = "Rewarded video";
    // "ads.house.*" of the settings.
    static Config from(const Settings& s);
  };

  HouseAds(Services& services, Config config);
  ~HouseAds() override;

  void initialize(std::function<void()> done) override;
  bool initialized() const override { return initialized_; }
  std::unique_ptr<Ad> create(AdKind kind, const std::string& unit_id) override;
  bool full_screen_showing() const override;
  float banner_height_pixels() const override;

  // Real time passes for loads, countdowns and the pause (the services' frame hook).
  void tick(double real_dt);
  Config& config() { return config_; }
  // The ad on screen full-screen, or null.
  Ad* full_screen() const;
  // Its seconds of video left (rewarded videos).
  double seconds_left() const;

 private:
  class HouseAd;
  friend class HouseAd;
  void build_views();
  void open_full_screen(HouseAd* ad);
  void close_full_screen(bool by_player);
  void refresh_banner();

  Services& services_;
  Config config_;
  bool initialized_ = false;
  double init_left_ = -1;
  std::function<void()> init_done_;
  std::vector<HouseAd*> ads_, loading_;
  HouseAd* full_ = nullptr;
  double video_left_ = 0;
  bool rewarded_ = false;
  float scale_before_ = 1;
  // The views, built the first time an ad is shown.
  Ref<GameObject> root_, banner_, interstitial_, video_;
  Ref<Text> countdown_, video_close_label_;
};

}  // namespace engine
