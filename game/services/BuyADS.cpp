/*
 * Runs the rewarded video, the message popup, the offline notice and the opening of links, and
 * passes coin purchases on to the store manager. Videos, links and StartAnimation first wait for a
 * connection probe, and its answer picks the next routine. Popups and links share the flag alow:
 * whichever takes it first holds it until it finishes, and requests made meanwhile are dropped,
 * not queued. Each popup ends by refreshing the balances on show.
 */
#include "game/services/BuyADS.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/services/web.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/IAPManager.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

namespace {
// Frames a probe may take before it counts as offline (the request itself gives up sooner).
constexpr int kProbeFrames = 900;

void enable(const engine::Ref<engine::Animator>& a, bool on) {
  if (a) a->set_enabled(on);
}

// The animated panels are seen while their animation is enabled.
void show_with(const engine::Ref<engine::Animator>& a, bool on) {
  if (!a) return;
  a->set_enabled(on);
  a->game_object()->set_active(on);
}
}  // namespace

void BuyADS::awake() {
  // The first instance to wake keeps the static reference; a later one does not replace it while
  // it is set.
  if (!Instance) Instance = this;
  show_with(amin, false);
  WhatFBlog();
}

void BuyADS::on_disable() {
  // A popup or link in progress holds alow at false, so it is released here; otherwise later
  // requests could be refused.
  alow = true;
  show_with(amin, false);
  show_with(aminnotinternet, false);
  move_off_screen(showbtnss);
  move_off_screen(showbtnssnotinternet);
}

void BuyADS::move_off_screen(const engine::Ref<engine::GameObject>& o) {
  if (!o) return;
  const int h = engine::screen_height();
  glm::vec3 p = o->transform.position();
  // A tenth of the height beyond the screen's own: a height of 1080 gives 1188. Only y changes, so
  // x and z stay as they were.
  p.y = static_cast<float>(h + h / 10);
  o->transform.set_position(p);
}

Routine BuyADS::probe_then(std::function<void(bool)> then) {
  engine::Services* s = engine::Services::find();
  if (!s) {
    then(false);
    co_return;
  }
  // -1 means no answer yet, 0 offline and 1 online. The value is shared with the callback because
  // an answer may come after the loop has given up and this routine has ended.
  auto answer = std::make_shared<int>(-1);
  s->web().probe([answer](bool online) { *answer = online ? 1 : 0; });
  // The probe answers on the main thread; frames go on even while an advert holds time still.
  for (int i = 0; i < kProbeFrames && *answer < 0; ++i) co_await engine::next_frame();
  // After a timeout the value is still -1, which counts as offline.
  then(*answer == 1);
}

void BuyADS::Earm_tovide() { start_routine(video()); }

Routine BuyADS::video() {
  bool online = false;
  // The callback writes to a local of this routine by reference, which holds only because the
  // routine waits here for the probe to end.
  co_await engine::wait_routine(start_routine(probe_then([&online](bool on) { online = on; })));
  if (online) {
    if (GoogleAdsController* ads = GoogleAdsController::instance.get()) ads->ShowRewardedAd();
  } else {
    start_routine(notinternet());
  }
}

void BuyADS::StartAnimation(const std::string& text) { start_routine(popup_if_online(text)); }

Routine BuyADS::popup_if_online(std::string text) {
  bool online = false;
  co_await engine::wait_routine(start_routine(probe_then([&online](bool on) { online = on; })));
  GoogleAdsController* ads = GoogleAdsController::instance.get();
  // With no advert controller being online is enough; with one, a video must also be loaded.
  if (online && (!ads || ads->ADS_Video_GetIsloaded())) start_routine(popup(text));
}

// Goes straight to the popup, with no probe and no check for a loaded video.
void BuyADS::StartAddcoinToLogFacebook(const std::string& text) { start_routine(popup(text)); }

// Holds alow through all three waits, 0.5 + 1.5 + 1.5 = 3.5 seconds, and gives it back only after
// the panel is hidden and the balances are refreshed.
Routine BuyADS::popup(std::string text) {
  if (!alow) co_return;
  alow = false;
  show_with(amin, true);
  if (amin) amin->play("open");
  if (Information) Information->text = text;
  co_await wait_seconds(0.5);
  enable(amin, true);
  co_await wait_seconds(1.5);
  if (amin) amin->set_bool("open", true);
  co_await wait_seconds(1.5);
  if (amin) amin->set_bool("open", false);
  show_with(amin, false);
  refresh();
  alow = true;
}

void BuyADS::refresh() {
  Playermuving* p = PlayermuvingShared::player.get();
  // Written as a negated comparison, so a runner at exactly -5 still takes the first branch. With
  // no runner, only an open earn page is refreshed.
  if (p && !(p->transform().position().z < -5)) {
    showText();
  } else if (shopearm && shopearm->active_in_hierarchy()) {
    if (UImanager* ui = UImanager::uimanager.get()) ui->onpenshopEarm();
  }
}

Routine BuyADS::notinternet() {
  show_with(aminnotinternet, true);
  if (aminnotinternet) aminnotinternet->play("open");
  co_await wait_seconds(0.5);
  enable(aminnotinternet, true);
  co_await wait_seconds(1.5);
  if (aminnotinternet) aminnotinternet->set_bool("open", true);
  co_await wait_seconds(1.5);
  if (aminnotinternet) aminnotinternet->set_bool("open", false);
  show_with(aminnotinternet, false);
}

void BuyADS::jumptolink(const std::string& url) {
  if (!alow) return;
  // Taken until the link is open and its debounce is over: a second tap meanwhile does nothing.
  alow = false;
  start_routine(link(url));
}

Routine BuyADS::link(std::string url) {
  bool online = false;
  co_await engine::wait_routine(start_routine(probe_then([&online](bool on) { online = on; })));
  if (!online) {
    move_off_screen(showbtnss);
    // Waiting for the notice to finish keeps alow false, so further taps do nothing while it is on
    // show.
    co_await engine::wait_routine(start_routine(notinternet()));
    continuedjumptolink = true;
    alow = true;
    co_return;
  }
  // A second latch beside alow: while an earlier link still has it cleared, this request gives
  // alow back and opens nothing.
  if (!continuedjumptolink) {
    continuedjumptolink = true;
    alow = true;
    co_return;
  }
  continuedjumptolink = false;
  if (engine::Services* s = engine::Services::find()) s->web().open(url);
  // Runs alongside the debounce wait below, not before it.
  start_routine(link_check());
  co_await wait_seconds(kLinkDebounce);
  continuedjumptolink = true;
  alow = true;
}

Routine BuyADS::link_check() {
  co_await wait_seconds(0.2);
  // True only if alow was released within the 0.2 seconds, as on_disable does; link itself
  // releases it only after kLinkDebounce.
  if (alow) {
    continuedjumptolink = true;
    refresh();
  }
}

void BuyADS::Getvaluue(const engine::Text& display) { valuecoin = display.text; }

void BuyADS::WhatFBlog() {
  // A missing entry reads as 0, so the button shows until another value is stored.
  if (showbtn) showbtn->set_active(engine::store().get_int("alowgetcoin", 0) == 0);
}

void BuyADS::Showtxt(bool got) {
  if (GetEarm) GetEarm->text = got ? "You Got" : "Log to get coin";
}

void BuyADS::showText() {
  Playermuving* p = PlayermuvingShared::player.get();
  managerdata* d = managerdata::manager.get();
  // The balances are written only when both the runner and the saved data exist and the runner is
  // past -4.
  if (!p || !d || !(p->transform().position().z > -4)) return;
  if (textkey) textkey->text = std::to_string(d->getkey());
  if (texcoin) texcoin->text = std::to_string(d->Getcoin());
}

namespace {
// Looked up at each purchase; with no manager in place the buy methods below do nothing.
IAPManager* iap() { return IAPManager::Instance.get(); }
}  // namespace

void BuyADS::Buy_15k_coins() {
  if (IAPManager* m = iap()) m->Buy15kCoins();
}
void BuyADS::Buy_65k_coins() {
  if (IAPManager* m = iap()) m->Buy65kCoins();
}
void BuyADS::Buy_165k_coins() {
  if (IAPManager* m = iap()) m->Buy165kCoins();
}
void BuyADS::Buy_275k_coins() {
  if (IAPManager* m = iap()) m->Buy275kCoins();
}
void BuyADS::Buy_725k_coins() {
  if (IAPManager* m = iap()) m->Buy725kCoins();
}
void BuyADS::Buy_1600k_coins() {
  if (IAPManager* m = iap()) m->Buy1600kCoins();
}

}  // namespace game
