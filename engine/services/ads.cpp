/*
 * Stands in for an advertising service with ads that cannot load or show. Both the end of
 * initialising and each load failure go through Services::post instead of being called directly.
 */
#include "engine/services/ads.h"

#include "engine/services/services.h"

namespace engine {
namespace {

class NoAd : public Ad {
 public:
  NoAd(Services& s, AdKind k, std::string unit) : services_(s), kind_(k), unit_(std::move(unit)) {}
  AdKind kind() const override { return kind_; }
  const std::string& unit_id() const override { return unit_; }
  void load() override {
    // The handler is copied, so the posted call does not touch the ad, which may be destroyed by
    // then.
    auto failed = events.failed_to_load;
    services_.post([failed] {
      if (failed) failed("no ad service");
    });
  }
  bool is_loaded() const override { return false; }
  void show() override {}
  void hide() override {}
  bool showing() const override { return false; }

 private:
  Services& services_;
  AdKind kind_;
  std::string unit_;
};

}  // namespace

void NoAds::initialize(std::function<void()> done) {
  services_.post([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

std::unique_ptr<Ad> NoAds::create(AdKind kind, const std::string& unit_id) {
  return std::make_unique<NoAd>(services_, kind, unit_id);
}

}  // namespace engine
