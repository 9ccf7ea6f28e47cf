#include "engine/services/services.h"

#include <chrono>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/services/house_ads.h"
#include "engine/services/http.h"
#include "engine/services/log_text.h"
#include "engine/services/notifications.h"
#include "engine/services/remote_config.h"
#include "engine/services/sandbox_store.h"
#include "engine/services/web.h"

namespace engine {

std::tm Clock::local(time_point t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm out{};
  localtime_r(&s, &out);
  return out;
}

namespace {
bool under_test() {
  const char* t = std::getenv("QUILLO_TEST");
  return t && *t && std::string_view(t) != "0";
}
}  // namespace

Services::Services() {
  const Settings& s = settings();
  clock_ = std::make_unique<SystemClock>();
  const std::string ad_service = s.get_string("ads.service", "none");
  if (ad_service == "house") {
    use_house_ads(HouseAds::Config::from(s));
  } else {
    if (ad_service != "none") log::warn("ads: unknown service {}; no adverts", log_quoted(ad_service));
    ads_ = std::make_unique<NoAds>(*this);
  }
  auto sandbox = std::make_unique<SandboxStore>(*this, s.get_bool("store.sandbox.fail_init", false));
  sandbox_ = sandbox.get();
  purchases_ = std::move(sandbox);
  // The game plays offline until someone points these at real servers. Tests reach only the
  // servers they start: without settings they have no address at all.
  const bool test = under_test();
  remote_config_ = std::make_unique<HttpRemoteConfig>(
      *this, s.get_string("remote_config.url", test ? "" : "http://127.0.0.1:8791/remote_config.json"));
  // Tests keep their events in memory: a test run is no player's history.
  analytics_ = std::make_unique<Analytics>(
      s.get_string("analytics.path", under_test() ? std::string() : Analytics::default_path()));
  notifications_ = std::make_unique<Notifications>(*this, s.get_string("notifications.backend", "auto"));
  web_ = std::make_unique<Web>(*this, s.get_string("web.probe_url", test ? "" : "http://127.0.0.1:8790/generate_204"));
}

Services::~Services() {
  // Background jobs go first: a request in flight is cut short, and nothing they post runs.
  stopping_ = true;
  http_forget(*this);
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  std::lock_guard lock(mutex_);
  posted_.clear();
}

Services* Services::find() {
  Engine* e = Engine::current();
  return e ? e->system<Services>() : nullptr;
}

void Services::post(std::function<void()> f) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(f));
}

void Services::run_in_background(std::function<void()> job) {
#ifdef __EMSCRIPTEN__
  // A page has no threads (they would need cross-origin isolation): the job runs now. Requests,
  // which would block, go through the browser's asynchronous fetch instead (http_get_async).
  try {
    job();
  } catch (const std::exception& e) {
    log::error("a background job of the services failed: {}", e.what());
  }
#else
  ++busy_;
  threads_.emplace_back([this, job = std::move(job)] {
    try {
      job();
    } catch (const std::exception& e) {
      log::error("a background job of the services failed: {}", e.what());
    }
    --busy_;
  });
  // Finished threads are joined here, on the main thread, so the list stays short.
  if (busy_.load() == 1 && threads_.size() > 1) {
    for (size_t i = 0; i + 1 < threads_.size(); ++i) {
      if (threads_[i].joinable()) threads_[i].join();
    }
    threads_.erase(threads_.begin(), threads_.end() - 1);
  }
#endif
}

void Services::use_house_ads(const HouseAds::Config& config) {
  auto house = std::make_unique<HouseAds>(*this, config);
  house_ads_ = house.get();
  ads_ = std::move(house);
}

void Services::set_clock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
void Services::set_remote_config(std::unique_ptr<RemoteConfig> r) { remote_config_ = std::move(r); }

void Services::run_posted() {
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return;
    running_.swap(posted_);
  }
  // A callback may post more: those run at the next frame.
  for (auto& f : running_) f();
  running_.clear();
}

void Services::frame_begin() {
  if (lockstep_ && busy_.load() > 0) {
    // Bounded: a job stuck on the network must not hold the game for ever.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (busy_.load() > 0 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (busy_.load() > 0) log::warn("a background job of the services took over 10 s; the game goes on without it");
  }
  run_posted();
  if (house_ads_) house_ads_->tick(Engine::current()->time().unscaled_delta);
}

bool Services::settle(int max_frames) {
  Engine* e = Engine::current();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int frames = 0;
  for (;;) {
    bool waiting;
    {
      std::lock_guard lock(mutex_);
      waiting = !posted_.empty();
    }
    if (busy_.load() > 0) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (!waiting) return true;
    if (frames++ >= max_frames) return false;
    e->frame(1.0 / 60.0);
  }
}

}  // namespace engine
