#pragma once
// The phone's online services, provided locally: ads, purchases, remote configuration,
// analytics and messaging, notifications, web access, and the wall clock they read. One
// subsystem owns them; it hands work to background threads and brings their results back to
// the main thread at the start of a frame, where every callback of a service runs. Tests swap in
// a clock of their own and force reachability and the notification backend.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/house_ads.h"

namespace engine {

class Analytics;
class Clock;
class Notifications;
class PurchaseStore;
class RemoteConfig;
class SandboxStore;
class Web;

class Services : public Subsystem {
 public:
  // The local implementations, configured from the settings (assets/settings.json).
  Services();
  ~Services() override;
  // The current engine's services, or null when the set-up added none.
  static Services* find();

  // Runs `f` on the main thread at the start of a coming frame. Any thread may call it.
  void post(std::function<void()> f);
  // Runs `job` on a background thread. Jobs should give up soon once `stopping()` is true.
  void run_in_background(std::function<void()> job);
  const std::atomic<bool>& stopping() const { return stopping_; }
  // Background jobs still running (tests wait for them).
  int busy() const { return busy_.load(); }
  // Frames until every background job has finished and its result has run, at most `max_frames`
  // frames of 1/60 s; false when they did not finish. Tests only.
  bool settle(int max_frames = 600);

  Clock& clock() { return *clock_; }
  void set_clock(std::unique_ptr<Clock> c);
  AdService& ads() { return *ads_; }
  // House ads in place of the configured service (before anything created an ad).
  void use_house_ads(const HouseAds::Config& config);
  HouseAds* house_ads() const { return house_ads_; }
  PurchaseStore& purchases() { return *purchases_; }
  SandboxStore* sandbox_store() const { return sandbox_; }
  RemoteConfig& remote_config() { return *remote_config_; }
  void set_remote_config(std::unique_ptr<RemoteConfig> r);
  Analytics& analytics() { return *analytics_; }
  Notifications& notifications() { return *notifications_; }
  Web& web() { return *web_; }

  // Fixed-step runs (headless, replays): each frame first waits for the background jobs asked
  // for before it, so their answers reach the game at the same frame however the threads ran, and
  // the same seed and input play the same game.
  void set_lockstep(bool on) { lockstep_ = on; }

  void frame_begin() override;

 private:
  void run_posted();

  std::mutex mutex_;
  std::vector<std::function<void()>> posted_, running_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> busy_{0};
  std::vector<std::thread> threads_;
  bool lockstep_ = false;

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<AdService> ads_;
  HouseAds* house_ads_ = nullptr;
  std::unique_ptr<PurchaseStore> purchases_;
  SandboxStore* sandbox_ = nullptr;
  std::unique_ptr<RemoteConfig> remote_config_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Notifications> notifications_;
  std::unique_ptr<Web> web_;
};

}  // namespace engine
