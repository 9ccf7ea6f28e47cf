/*
 * Plays the part of an ad network with the engine's own UI: loads take a set delay, then succeed
 * or fail as the settings say. The callers own the ad handles, while the service keeps plain
 * pointers to them and advances their timers in tick, which also raises most of the events. One
 * banner strip and two full-screen layers are built on first need and shared by the ads. While a
 * full-screen ad is up the time scale is held at 0, and closing it gives the game its own scale
 * back.
 */
#include "engine/services/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"

namespace engine {

using ui::Place;

HouseAds::Config HouseAds::Config::from(const Settings& s) {
  Config c;
  // The clamp matters: a negative time left means "nothing pending" to tick, so a negative delay
  // here or below would keep the callback or the load from ever finishing.
  c.init_delay = std::max(0.0, s.get_number("ads.house.init_delay", c.init_delay));
  c.load_delay = std::max(0.0, s.get_number("ads.house.load_delay", c.load_delay));
  c.no_fill_banner = s.get_bool("ads.house.no_fill.banner", false);
  c.no_fill_interstitial = s.get_bool("ads.house.no_fill.interstitial", false);
  c.no_fill_rewarded = s.get_bool("ads.house.no_fill.rewarded", false);
  c.reward_seconds = std::max(0.0, s.get_number("ads.house.reward_seconds", c.reward_seconds));
  c.banner_text = s.get_string("ads.house.banner_text", c.banner_text);
  c.interstitial_title = s.get_string("ads.house.interstitial_title", c.interstitial_title);
  c.interstitial_text = s.get_string("ads.house.interstitial_text", c.interstitial_text);
  c.rewarded_title = s.get_string("ads.house.rewarded_title", c.rewarded_title);
  return c;
}

// ---------------------------------------------------------------------------------------------

class HouseAds::HouseAd : public Ad {
 public:
  HouseAd(HouseAds* owner, AdKind kind, std::string unit) : owner_(owner), kind_(kind), unit_(std::move(unit)) {}
  ~HouseAd() override {
    // The owner is null once the service has gone first; there is nothing left to unregister from.
    if (!owner_) return;
    HouseAds* o = owner_;
    auto& v = o->ads_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // A destroyed ad leaves the screen: a full-screen one without its closed event.
    if (o->full_ == this) {
      // Cleared before the close, since this ad must not be reachable through full_ any more.
      o->full_ = nullptr;
      o->close_full_screen(false);
    }
    // The ad is already out of ads_, so the strip stays only if another banner wants it.
    if (kind_ == AdKind::banner) o->refresh_banner();
  }
  AdKind kind() const override { return kind_; }
  const std::string& unit_id() const override { return unit_; }
  void load() override {
    if (!owner_) return;
    // A reload drops the ad in hand and restarts the delay; a visible banner leaves the screen
    // until the new load is through.
    loaded_ = false;
    loading_left_ = owner_->config_.load_delay;
    if (kind_ == AdKind::banner) owner_->refresh_banner();
  }
  bool is_loaded() const override { return loaded_; }
  void show() override {
    if (!owner_) return;
    if (kind_ == AdKind::banner) {
      visible_ = true;
      owner_->refresh_banner();
      return;
    }
    // A full-screen ad that is not loaded, or comes while another is up, is ignored without an
    // event.
    if (!loaded_ || owner_->full_) return;
    owner_->open_full_screen(this);
  }
  void hide() override {
    if (!owner_ || kind_ != AdKind::banner) return;
    visible_ = false;
    owner_->refresh_banner();
  }
  bool showing() const override {
    if (!owner_) return false;
    return kind_ == AdKind::banner ? visible_ && loaded_ : owner_->full_ == this;
  }

  HouseAds* owner_;
  AdKind kind_;
  std::string unit_;
  bool loaded_ = false;
  bool visible_ = false;      // banners: asked to show
  double loading_left_ = -1;  // seconds, or < 0 when not loading
};

// ---------------------------------------------------------------------------------------------

HouseAds::HouseAds(Services& services, Config config) : services_(services), config_(std::move(config)) {}

HouseAds::~HouseAds() {
  // Handles may outlive the service; without an owner their load, show and hide do nothing.
  for (HouseAd* a : ads_) a->owner_ = nullptr;
}

void HouseAds::initialize(std::function<void()> done) {
  if (initialized_) {
    if (done) done();
    return;
  }
  init_done_ = std::move(done);
  // Even a delay of 0 waits for the next tick, so this path does not run the callback inside the
  // call.
  init_left_ = config_.init_delay;
}

std::unique_ptr<Ad> HouseAds::create(AdKind kind, const std::string& unit_id) {
  auto ad = std::make_unique<HouseAd>(this, kind, unit_id);
  ads_.push_back(ad.get());
  return ad;
}

bool HouseAds::full_screen_showing() const { return full_ != nullptr; }

float HouseAds::banner_height_pixels() const {
  if (!banner_ || !banner_->active_in_hierarchy()) return 0;
  const auto* rect = banner_->get<UIRect>();
  return rect ? rect->pixel_size().y : 0;
}
Ad* HouseAds::full_screen() const { return full_; }
double HouseAds::seconds_left() const { return full_ && full_->kind_ == AdKind::rewarded ? video_left_ : 0; }

// dt has to keep running while the time scale is 0, or the countdown of a rewarded video would
// stand still.
void HouseAds::tick(double dt) {
  if (init_left_ >= 0) {
    init_left_ -= dt;
    // The tolerance absorbs rounding: ten steps of 0.1 taken from 1.0 leave about 1e-16, which
    // would otherwise cost one more tick.
    if (init_left_ <= 1e-9) {
      init_left_ = -1;
      initialized_ = true;
      // State is settled and the callback moved out before it runs, so it sees the service as
      // initialized and may call back into it.
      auto done = std::move(init_done_);
      init_done_ = nullptr;
      if (done) done();
    }
  }
  // Events may create and destroy ads: walk a copy and skip what went meanwhile. Nothing to
  // copy (and nothing allocated) in a frame where no ad is loading.
  bool loading = false;
  for (HouseAd* a : ads_) loading = loading || a->loading_left_ >= 0;
  loading_.clear();
  if (loading) loading_.assign(ads_.begin(), ads_.end());
  for (HouseAd* a : loading_) {
    // The search must come first: an ad missing from ads_ may be freed, and its fields cannot be
    // read.
    if (std::find(ads_.begin(), ads_.end(), a) == ads_.end() || a->loading_left_ < 0) continue;
    a->loading_left_ -= dt;
    if (a->loading_left_ > 1e-9) continue;
    a->loading_left_ = -1;
    const bool no_fill = (a->kind_ == AdKind::banner && config_.no_fill_banner) ||
                         (a->kind_ == AdKind::interstitial && config_.no_fill_interstitial) ||
                         (a->kind_ == AdKind::rewarded && config_.no_fill_rewarded);
    if (no_fill) {
      // Copies: a handler may destroy the ad that calls it.
      if (auto f = a->events.failed_to_load) f("No fill");
      continue;
    }
    // Set before the event, so a loaded handler can call show() at once. The ad is not touched
    // after its handler returns, as that may have destroyed it.
    a->loaded_ = true;
    if (a->kind_ == AdKind::banner) refresh_banner();
    if (auto f = a->events.loaded) f();
  }
  if (!full_) return;
  // Whatever set the time scale while the ad was up is what the game gets back.
  if (time::scale() != 0.0f) {
    scale_before_ = time::scale();
    time::set_scale(0);
  }
  // An interstitial has no timer and waits for its close button; a rewarded video stops counting
  // once the reward is given.
  if (full_->kind_ != AdKind::rewarded || rewarded_) return;
  video_left_ = std::max(0.0, video_left_ - dt);
  // Rounded up, so 4.2 seconds left reads 5; the small subtraction keeps a rounding remainder
  // above 4 from reading 5 too.
  if (countdown_) countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(video_left_ - 1e-9)));
  if (video_left_ > 1e-9) return;
  // The reward comes once per showing, and the ad stays up until it is closed. Closing earlier,
  // with "Skip", raises closed without earned_reward.
  rewarded_ = true;
  if (countdown_) countdown_->text = "Reward earned!";
  if (video_close_label_) video_close_label_->text = "Close";
  if (auto f = full_->events.earned_reward) f(AdReward{});
}

void HouseAds::open_full_screen(HouseAd* ad) {
  build_views();
  full_ = ad;
  ad->loaded_ = false;  // one show per load
  scale_before_ = time::scale();
  time::set_scale(0);
  // Models drawn over the screens (the end of the run's character) would show through it.
  if (auto* r = Engine::current()->system<Renderer>()) r->overlays_hidden = true;
  rewarded_ = false;
  video_left_ = config_.reward_seconds;
  const bool video = ad->kind_ == AdKind::rewarded;
  if (interstitial_) interstitial_->set_active(!video);
  if (video_) video_->set_active(video);
  if (countdown_) countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(video_left_)));
  if (video_close_label_) video_close_label_->text = "Skip";
  log::info("house ad: {} {} on screen", video ? "rewarded video" : "interstitial", ad->unit_);
  // Comes last, when the state is complete: the handler may ask showing() or destroy the ad.
  if (auto f = ad->events.opened) f();
}

void HouseAds::close_full_screen(bool by_player) {
  if (interstitial_) interstitial_->set_active(false);
  if (video_) video_->set_active(false);
  // The scale is restored before the closed event. If that handler opens the next ad,
  // open_full_screen then saves the game's scale and not the 0 of this ad.
  time::set_scale(scale_before_);
  if (auto* r = Engine::current() ? Engine::current()->system<Renderer>() : nullptr) r->overlays_hidden = false;
  // The ad's destructor passes false after clearing full_ itself, and gets the clean-up without an
  // event.
  if (!by_player) return;
  HouseAd* ad = full_;
  // Cleared before the handler runs, since show() refuses to open an ad while full_ is set.
  full_ = nullptr;
  if (!ad) return;
  if (auto f = ad->events.closed) f();
}

void HouseAds::refresh_banner() {
  bool on = false;
  // The strip is shared: it is on while at least one banner is both loaded and asked to show, so
  // hiding one can leave it up for another.
  for (HouseAd* a : ads_) on = on || (a->kind_ == AdKind::banner && a->visible_ && a->loaded_);
  if (on) build_views();
  if (banner_) banner_->set_active(on);
}

void HouseAds::build_views() {
  // root_ doubles as the "already built" mark. Without an engine nothing is built and the view
  // pointers stay unset, which is why their users test them.
  if (root_ || !Engine::current()) return;
  GameObject* root = ui::canvas("HouseAds", 1000);
  root->keep_across_loads();
  root->get<Canvas>()->fit = false;
  root_ = root;
  const glm::vec4 ink{0.06f, 0.08f, 0.14f, 0.97f}, accent{1.0f, 0.78f, 0.2f, 1.0f};

  // The banner: a strip along the top edge, the full width of the screen.
  GameObject* banner = ui::panel(root, "AdBanner", {{0, 1}, {1, 1}, {0, 0}, {0, 150}, {0.5f, 1}}, ink);
  ui::panel(banner, "Edge", {{0, 0}, {1, 0}, {0, 0}, {0, 6}, {0.5f, 0}}, accent);
  GameObject* tag = ui::panel(banner, "Tag", Place::at({0, 0.5f}, {30, 0}, {90, 60}, {0, 0.5f}), accent, 10);
  ui::label(tag, "Text", Place::fill(4), "AD", 40, ink)->bold = true;
  Text* line = ui::label(banner, "Text", {{0, 0}, {1, 1}, {60, 0}, {-200, -20}}, config_.banner_text, 52);
  line->wrap = false;
  line->shrink_to_fit = true;
  banner_ = banner;

  // Builds the layout both full-screen kinds share. An empty body gets no label; the rewarded
  // layer puts its countdown in the middle instead.
  auto full_screen = [&](const std::string& name, const std::string& title, const std::string& body) {
    GameObject* layer = ui::panel(root, name, Place::fill(), glm::vec4(0.03f, 0.04f, 0.09f, 1.0f));
    layer->get<Image>()->blocks_pointer = true;
    GameObject* t = ui::panel(layer, "Tag", Place::at({0, 1}, {40, -40}, {110, 70}, {0, 1}), accent, 12);
    ui::label(t, "Text", Place::fill(4), "AD", 46, ink)->bold = true;
    Text* head = ui::label(layer, "Title", Place::at({0.5f, 0.5f}, {0, 260}, {960, 200}), title, 110, accent);
    head->bold = true;
    head->shrink_to_fit = true;
    if (!body.empty()) {
      Text* b = ui::label(layer, "Body", Place::at({0.5f, 0.5f}, {0, 60}, {900, 200}), body, 56);
      b->shrink_to_fit = true;
    }
    Button* close = ui::button(layer, "AdClose", Place::at({1, 1}, {-40, -40}, {220, 110}, {1, 1}), "Close",
                               glm::vec4(0.25f, 0.28f, 0.4f, 1.0f));
    // The name a controller's buttons and scripts press it by: over everything, it is the only way on.
    close->operation = "close_ad";
    close->add_listener([this] {
      if (full_) close_full_screen(true);
    });
    layer->set_active(false);
    return layer;
  };
  interstitial_ = full_screen("AdInterstitial", config_.interstitial_title, config_.interstitial_text);
  GameObject* video = full_screen("AdRewarded", config_.rewarded_title, "");
  countdown_ = ui::label(video, "Countdown", Place::at({0.5f, 0.5f}, {0, -60}, {900, 160}), "", 90);
  countdown_->bold = true;
  // The label is kept because its text changes during a video, from "Skip" to "Close".
  if (GameObject* c = video->find_child("AdClose/Label")) video_close_label_ = c->get<Text>();
  video_ = video;
  // Starts hidden like the two layers; refresh_banner or open_full_screen switches on what is
  // needed right after building.
  banner->set_active(false);
}

}  // namespace engine
