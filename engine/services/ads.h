#pragma once
// The advertising service: banner, interstitial and rewarded video ads, each created with its
// unit id, loaded, asked whether it is loaded, shown; the banner also hidden. Events arrive on
// the main thread. The local service draws house ads with the engine's UI (house_ads.h).
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AdKind { banner, interstitial, rewarded };

struct AdReward {
  std::string type = "reward";
  double amount = 1;
};

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& reason)> failed_to_load;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdReward&)> earned_reward;  // rewarded videos, when watched to the end
};

// One ad. Destroying the handle takes it off the screen.
class Ad {
 public:
  virtual ~Ad() = default;
  virtual AdKind kind() const = 0;
  virtual const std::string& unit_id() const = 0;
  virtual void load() = 0;
  virtual bool is_loaded() const = 0;
  // A banner becomes visible; a full-screen ad opens (once per load).
  virtual void show() = 0;
  virtual void hide() = 0;  // banners only
  virtual bool showing() const = 0;
  AdEvents events;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // `done` runs on the main thread once the service may create ads.
  virtual void initialize(std::function<void()> done) = 0;
  virtual bool initialized() const = 0;
  virtual std::unique_ptr<Ad> create(AdKind kind, const std::string& unit_id) = 0;
  // An interstitial or rewarded video covers the screen (the game is paused under it).
  virtual bool full_screen_showing() const = 0;
  // How much of the top of the screen the banner covers now, in drawable pixels.
  virtual float banner_height_pixels() const { return 0; }
};

}  // namespace engine

namespace engine {

// No advertising service configured ("ads.service": "none", the default without settings):
// initialising completes, every load fails with "no ad service". Tests and benchmarks run the
// game without adverts over it unless they ask for house ads.
class NoAds : public AdService {
 public:
  explicit NoAds(class Services& services) : services_(services) {}
  void initialize(std::function<void()> done) override;
  bool initialized() const override { return initialized_; }
  std::unique_ptr<Ad> create(AdKind kind, const std::string& unit_id) override;
  bool full_screen_showing() const override { return false; }

 private:
  Services& services_;
  bool initialized_ = false;
};

}  // namespace engine
