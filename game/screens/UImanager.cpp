#include "game/screens/UImanager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/open_url.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/chase/Perencamera.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"
#include "game/screens/NewHighscore.h"
#include "game/screens/inthepanelpause.h"
#include "game/screens/mapitro.h"
#include "game/screens/run_links.h"
#include "game/services/GoogleAdsController.h"
#include "game/track/Makesupway.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

namespace {
managerdata* data() { return managerdata::manager.get(); }
Soundmanager* sound() { return Soundmanager::soundmanager.get(); }
Playermuving* runner() { return PlayermuvingShared::player.get(); }
}  // namespace

int UImanager::keys_for_death(int n) {
  if (n <= 1) return 1;
  if (n == 2) return 2;
  // 2^31 no longer fits: a run that has died that often simply cannot be revived any more.
  if (n >= 31) return INT_MAX;
  return 1 << n;
}

void UImanager::show(const ObjRef& o, bool on) {
  if (o) o->set_active(on);
}

void UImanager::put(const TextRef& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

// Numbers are written in place, and only when they change: these run every frame.
void UImanager::put(const TextRef& t, int v) {
  if (!t) return;
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const std::string_view now(buf, static_cast<size_t>(r.ptr - buf));
  if (t->text != now) t->text.assign(now);
}

// ---------------------------------------------------------------------------------------------
// Life of the controller

void UImanager::awake() {
  if (!instance) instance = this;
  engine::set_target_frame_rate(frameRate);
}

void UImanager::start() {
  if (managerdata* d = data()) {
    const int best = d->getmuving();
    put(ShowHighscor3D, best == 0 ? std::string("High score") : std::to_string(best));
  }
  SetingInStart();
  getvan = true;
  Closebox = true;
}

void UImanager::reset_screens(bool from_scene_start) {
  managerdata* d = data();
  if (d) {
    if (from_scene_start) put(yourkeytxt, d->getkey());
    put(yourkey, d->getkey());
  }
  // A fresh scene's controller owes nothing: the last one banked its run as it went.
  if (!from_scene_start) bank_run_coins();
  coin_ = 0;
  coinmuving = 0;
  coins_banked = 0;
  if (camerafolow) amin = camerafolow->get<engine::Animator>();
  uimanager = this;
  show(panellost, false);
  show(panelseleckey, false);
  show_bar(timeriteam, panelslidervan, false);
  show_bar(timeriteamhut, panelsliderhut, false);
  show_bar(timeriteamx2, panelsliderx2, false);
  show_bar(timeritemgun, panelslidergun, false);
  show_bar(timeriteamgiay, panelslidergiay, false);
  show_bar(timeriteambay, panelsliderbay, false);
  show(panelcoin, false);
  if (from_scene_start) {
    show(paneloading, true);
    start_routine(Loadingonthestart());
  } else {
    show(paneloading, false);
    show(panelmain, true);
  }
  alowcall = true;
  selectkey = false;
  showthenewsocore = false;
  show(newcoinmaxmung, false);
  if (from_scene_start) show(panelbox, false);
  calll = true;
  play_again_pending = false;
  show(btnplay, true);
  CloseShop();
  buyitemboxintheshop = false;
  showitembuyflylong();
  show(btnitemfly, false);
}

void UImanager::SetingInStart() { reset_screens(true); }

void UImanager::Again() { reset_screens(false); }

Routine UImanager::Loadingonthestart() {
  show(paneloading, true);
  awakemainmenu();
  show(panelmain, false);
  int i = 0;
  co_await wait_seconds(0.05);
  for (;;) {
    if (Ontheloading) Ontheloading->set_value(static_cast<float>(i));
    if (i == 99) {
      show(paneloading, false);
      if (engine::Animator* rig = links::rig_animator()) rig->set_enabled(true);
      if (Soundmanager* s = sound()) s->PlayBackgroudSound();
      awakemainmenu();
      open_unopened_box();
    }
    ++i;
    if (i >= 100) break;
    co_await wait_seconds(0.05);
  }
}

void UImanager::awakemainmenu() {
  show(buyvanpopup, false);
  show(showsetting, false);
  show(panelmain, true);
  if (managerdata* d = data()) {
    put(showvan, d->getvan());
    put(showvan1, d->getvan());
    put(showcoin, d->Getcoin());
    put(showkey, d->getkey());
  }
}

// ---------------------------------------------------------------------------------------------
// Run start

void UImanager::play() {
  coins_banked = 0;
  restore_far_plane();
  show(panelcoin, true);
  show(panelmain, false);
  start_routine(Playdelay());
  if (Soundmanager* s = sound()) s->PlayPoliceSound();
}

Routine UImanager::Playdelay() {
  if (mapitro::instance) mapitro::instance->Muvingship();
  links::chaser_entry();
  co_await wait_seconds(0.3);
  if (engine::Animator* rig = links::rig_animator()) rig->set_bool("play", true);
  links::chaser_gap(10);
  co_await wait_seconds(0.5);
  PlayermuvingShared::isplay = true;
  PlayermuvingShared::speedmuving = 5;
  if (GoogleAdsController* ads = GoogleAdsController::instance.get()) ads->ShowBanner();
  if (!engine::store().has_key("hd")) show(UIHowToPlay, true);
  set_headstart_enabled(false);
  if (Playermuving* p = runner()) p->muvingtomodelonthestart();
  showitembuyflylong();
  if (amin) {
    amin->set_bool("play", true);
    amin->set_bool("again", false);
  }
  show(btnplay, false);
  links::chaser_arm();
  managerdata* d = data();
  if (!d || d->GetFly() <= 0) co_return;
  co_await wait_seconds(2);
  set_headstart_enabled(true);
  show(btnitemfly, true);
  put(CountItemFly, d->GetFly());
  start_routine(timerforshowbtnitem());
}

// ---------------------------------------------------------------------------------------------
// In-run display

void UImanager::update() {
  const float dt = static_cast<float>(engine::time::delta());
  cahe += dt;
  // The engine keeps no download cache to clear; the clock is kept so the rhythm stays the same.
  if (cahe > 60) cahe = 0;
  if (runner() && PlayermuvingShared::isplay) {
    show(panellost, false);
    put(cointxt, coinmuving);
    Geetcoin();
    const int best = data() ? data()->getmuving() : 0;
    const int d = best - coinmuving;
    if (d >= 1) {
      put(gettex, d);
    } else if (gettex && gettex->text != "000") {
      gettex->text = "000";
    }
    // Before the first best there is nothing to run for: "to best 000" would read as a fault.
    show(tobestrow, best > 0);
    const float scale = engine::time::scale();
    if (scale <= 1.1f && coinmuving > coinforuplv) {
      coinforuplv *= 2;
      engine::time::set_scale(scale + 0.05f);
    }
  }
  if (play_again_pending && play_again_ready()) {
    play_again_pending = false;
    show(Playagainshowhide, true);
  }
  // Real frame time: the label shows how fast the game draws, also while paused at scale 0.
  const float real = static_cast<float>(engine::time::unscaled_delta());
  deltaTime += (real - deltaTime) * 0.1f;
  if (SHOW) SHOW->game_object()->set_active(show_fps);
  if (show_fps && SHOW && deltaTime > 0) {
    // Whole frames per second, rewritten only when the figure changes.
    char buf[24] = "FPS : ";
    const auto r = std::to_chars(buf + 6, buf + sizeof buf, static_cast<int>(std::lround(1.0f / deltaTime)));
    const std::string_view now(buf, static_cast<size_t>(r.ptr - buf));
    if (SHOW->text != now) SHOW->text.assign(now);
  }
}

void UImanager::Geetcoin() { put(coinmain, coin_); }

void UImanager::on_destroy() { bank_run_coins(); }

void UImanager::on_application_pause(bool) {
  if (PlayermuvingShared::isplay && inthepanelpause::pauses) inthepanelpause::pauses->pause();
}

// ---------------------------------------------------------------------------------------------
// Play again, home

bool UImanager::play_again_ready() const {
  const engine::Scheduler& s = engine::Engine::current()->scheduler();
  return !s.running(runner_playagain) && !s.running(tally) && !s.running(countup) &&
         !(opennewHideSocore && opennewHideSocore->active_in_hierarchy()) &&
         !(panelbox && panelbox->active_in_hierarchy());
}

void UImanager::playAgain() {
  if (!calll || play_again_pending) return;
  show(BtnPause, true);
  if (Playermuving* p = runner()) {
    if (p->capsule) {
      p->capsule->set_center({0, -0.08f, 0});
      p->capsule->set_radius(0.46f);
      p->capsule->set_height(1.77f);
    }
  }
  show(showPlayeronlost, false);
  engine::time::set_scale(0.8f);
  PlayermuvingShared::speedmuving = 15;
  if (GoogleAdsController* ads = GoogleAdsController::instance.get()) ads->ShowBanner();
  show(Playagainshowhide, false);
  calll = false;
  // The shop opened from the tally closes with it: a run under the shop's cards would spend
  // coins on taps meant for the runner.
  CloseShop();
  bank_run_coins();
  coin_ = 0;
  coinmuving = 0;
  coins_banked = 0;
  restore_far_plane();
  show(panellost, false);
  show(panelseleckey, false);
  if (timeriteam) timeriteam->game_object()->set_active(false);
  show(paneloading, false);
  // The last offer's popup is no part of the new run.
  Hidenotinnapkey();
  // Behind the runner again first, so the hand-over's close phase brings him in as from the menu.
  links::chaser_reset();
  links::rig_playallgame();
  // The sensor went off when the offer ran out; without it this run's coins would never wake.
  links::sensors_rotation(true);
  start_routine(playagain());
  showitembuyflylong();
}

Routine UImanager::playagain() {
  PlayermuvingShared::isplay = true;
  co_await wait_seconds(0.5);
  calll = true;
  if (Playermuving* p = runner()) p->clicontheplayagainseleckey();
  showitembuyflylong();
  OnOpenFlyAgain();
  for (int k = 0; k < 4; ++k) {
    co_await wait_seconds(0.5);
    if (Playermuving* p = runner()) p->clicontheplayagainseleckey();
  }
  show(Playagainshowhide, true);
  start_routine(timerforshowbtnitem());
}

void UImanager::gotohome() {
  if (GoogleAdsController* ads = GoogleAdsController::instance.get()) ads->HideBanner();
  engine::time::set_scale(1);
  links::hands_down();
  links::runner_back_to_ship();
  engine::load_scene("mainlv");
}

void UImanager::Ontherchangetimer() {
  if (!timer) return;
  Slidertimerdowload = timer->value() / 100.0f;
  engine::time::set_scale(Slidertimerdowload);
}

void UImanager::OpenStore(const std::string& URL) { engine::open_url(URL); }

void UImanager::OpenSenceGame(const std::string& SenceGame) { engine::load_scene(SenceGame); }

void UImanager::ExitGame() { engine::quit(); }

void UImanager::restore_far_plane() {
  if (!saved_far_plane) return;
  links::set_camera_far(*saved_far_plane);
  saved_far_plane.reset();
}

// ---------------------------------------------------------------------------------------------
// Game over and revival

void UImanager::bank_run_coins() {
  if (coin_ <= coins_banked) return;
  const int owed = coin_ - coins_banked;
  coins_banked = coin_;
  if (managerdata* d = data()) {
    d->savecoin(owed);
    return;
  }
  // The scene going down may have taken the saved data's behaviour first; the coins still go
  // to the store.
  engine::Store& st = engine::store();
  const long long sum = static_cast<long long>(st.get_int("coin")) + owed;
  st.set_int("coin", sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
  st.flush();
}

void UImanager::Lost() {
  managerdata* d = data();
  if (!d) return;
  if (d->getmuving() < coinmuving) {
    put(newsoccoretxt, coinmuving);
    showthenewsocore = true;
  }
  engine::Store& st = engine::store();
  if (!st.has_key("hd")) {
    st.set_int("hd", 1);
    links::track_tutorial_done();
  }
  st.flush();
  d->savemuving(coinmuving);
  bank_run_coins();
  put(showhighscoreinpanellost, d->getmuving());
  if (!alowcall) return;
  alowcall = false;
  checkthedie += 1;
  put(yourkey, d->getkey());
  put(yourkeyneed, needkey);
  start_routine(delayforAgain());
}

Routine UImanager::delayforAgain() {
  co_await wait_seconds(0.25);
  show(panelseleckey, true);
  showbane += 1;
  ManageritemFlags::clear_power_ups();
  needkey = keys_for_death(checkthedie);
  put(yourkeyneed, needkey);
  selectkey = false;
  links::runner_enter_die_quietly();
  show(btnitemfly, false);
  show(panellost, false);
  DeleteAllSlider();
  int i = 0;
  co_await wait_seconds(0.001);
  for (;;) {
    if (selectkey) {
      managerdata* d = data();
      if (d && d->getkey() >= needkey) {
        // Revive.
        if (Soundmanager* s = sound()) s->PlayAgain();
        if (getvan) start_routine(Delayvankey());
        alowcall = true;
        links::runner_flash();
        if (Playermuving* p = runner()) p->OurtCut();
        links::track_clear_for_revive();
        start_routine(playnowintheseleckey());
        links::camera_effect();
        links::runner_back_to_die();
        put(yourkey, d->getkey());
        d->savekey(-needkey);
        links::chaser_reset();
        links::rig_height(3);
        co_await wait_seconds(1);
        break;
      }
      selectkey = false;
      showNorinnapkey();
    }
    if (timerforkey) timerforkey->set_value(timerforkey->value() - 1);
    if (i == 99) {
      // The offer ran out: the run is over.
      links::sensors_rotation(false);
      if (const std::optional<float> far = links::camera_far()) {
        if (!saved_far_plane) saved_far_plane = *far;
        links::set_camera_far(3);
      }
      if (Playermuving* p = runner()) p->OurtCut();
      GoogleAdsController* ads = GoogleAdsController::instance.get();
      if (ads) ads->HideBanner();
      if (showbane > 0) {
        if (ads) ads->ShowFullAdsWin();
        showbane = 0;
      }
      if (!selectkey) {
        PlayermuvingShared::isplay = false;
        needkey = 0;
        checkthedie = 0;
        coinforuplv = 5000;
        if (Playermuving* p = runner()) runner_playagain = p->start_routine(p->playagain(0));
        play_again_pending = true;
        show(Playagainshowhide, false);
        if (ManageritemFlags::box && panelbox) {
          engine::time::set_scale(1);
          show(panelbox, true);
          openbox();
          ManageritemFlags::box = false;
        } else {
          // Without a box screen in the scene a collected box must not hold the tally back.
          ManageritemFlags::box = false;
          if (!PlayermuvingShared::isplay) tally = start_routine(playopenmenumainsocore());
        }
      }
      if (!showthenewsocore) show(panelseleckey, false);
      show(BtnPause, false);
    }
    ++i;
    if (i < 100) {
      co_await wait_seconds(0.001);
    } else {
      co_await wait_seconds(1);
      break;
    }
  }
  alowcall = true;
  if (timerforkey) timerforkey->set_value(100);
}

Routine UImanager::Delayvankey() {
  getvan = false;
  co_await wait_seconds(3);
  getvan = true;
}

Routine UImanager::playnowintheseleckey() {
  show(panelseleckey, false);
  if (Playermuving* p = runner()) p->playnowthehere();
  co_await wait_seconds(0.5);
}

Routine UImanager::playopenmenumainsocore() {
  managerdata* d = data();
  const int run = links::run_serial();
  if (!showthenewsocore) {
    PlayermuvingShared::isplay = false;
    show(panellost, true);
    co_await wait_seconds(1);
    // Play again came first: this tally belongs to the run before, and so does the offer's
    // popup, which must not stay over the new run.
    if (links::run_serial() != run) {
      Hidenotinnapkey();
      co_return;
    }
    if (d) put(yourcoinmuving, d->getmuving());
    // A coin the falling runner still caught after the death counts in the tally: it is paid too.
    bank_run_coins();
    countup = start_routine(delayforcoinmuving(coinmuving, coin_));
    if (d) {
      put(yourcoin, d->Getcoin());
      put(yourkeytxt, d->getkey());
    }
    coinmuving = 0;
    coin_ = 0;
    coins_banked = 0;
    show(panelseleckey, false);
    co_await wait_seconds(1);
  } else {
    PlayermuvingShared::isplay = false;
    if (Soundmanager* s = sound()) s->PlaynewHighscore();
    show(newcoinmaxmung, true);
    LoaDingcharacterOnshowNewHideSocore();
    showthenewsocore = false;
    show(panelseleckey, false);
    co_await wait_seconds(1);
  }
  alowcall = true;
  // Play again shows once the runner's reset and the count-up are over too (see update).
  play_again_pending = true;
  Hidenotinnapkey();
}

void UImanager::LoaDingcharacterOnshowNewHideSocore() {
  PlayermuvingShared::isplay = false;
  show(panelcoin, false);
  show(opennewHideSocore, true);
  if (Lischaracter) {
    for (engine::GameObject* c : Lischaracter->children()) showlisChaRacTer.emplace_back(c);
  }
  const std::string now = data() ? data()->Getnowcharacter() : std::string();
  for (auto& o : showlisChaRacTer) {
    if (o) o->set_active(o->name() == now);
  }
}

void UImanager::tabtabcontinued() {
  show(Playagainshowhide, false);
  play_again_pending = true;
  tally = start_routine(taptocontinuedinthenewsocore());
}

Routine UImanager::taptocontinuedinthenewsocore() {
  if (NewHighscore::newhigh) NewHighscore::newhigh->backtotranform();
  show(panelcoin, true);
  show(opennewHideSocore, false);
  show(newcoinmaxmung, false);
  show(panellost, true);
  const int run = links::run_serial();
  co_await wait_seconds(1);
  if (links::run_serial() != run) co_return;
  managerdata* d = data();
  if (d) put(yourcoinmuving, d->getmuving());
  bank_run_coins();
  countup = start_routine(delayforcoinmuving(coinmuving, coin_));
  if (d) put(yourcoin, d->Getcoin());
  coinmuving = 0;
  coin_ = 0;
  coins_banked = 0;
  show(panellost, true);
}

Routine UImanager::delayforcoinmuving(int value, int value1) {
  const int s = value / 20, s1 = value1 / 20;
  int a = 0, b = 0;
  for (int k = 1; k <= 20; ++k) {
    co_await wait_seconds(0.06);
    a += s;
    b += s1;
    // The last step lands on the exact totals that the division left short.
    if (k == 20) {
      a = value;
      b = value1;
    }
    put(yourcoinmuvingnow, a);
    put(yourcoinnow, b);
  }
}

void UImanager::ontheseleckey() { selectkey = true; }
void UImanager::showNorinnapkey() { show(notinapkey, true); }
void UImanager::Hidenotinnapkey() { show(notinapkey, false); }

void UImanager::GetAllValueToPanelCoinLost() {
  if (managerdata* d = data()) {
    put(yourcoin, d->Getcoin());
    put(yourkeytxt, d->getkey());
  }
}

void UImanager::ShowCharacterLost(bool value) { show(showPlayeronlost, value); }

void UImanager::DeleteAllSlider() {
  // The bars stay as they are; the timers behind them still run to their end.
  ++slider_epoch;
}

// ---------------------------------------------------------------------------------------------
// Settings and the sound switch

void UImanager::cliconthesetting() {
  LoadDataSound();
  // Over a paused run nothing of the run shows through (the score would read through the
  // menu); over the menu the dialog only dims it.
  if (showsetting) {
    if (auto* backdrop = showsetting->get<engine::Image>()) {
      backdrop->color = inthepanelpause::ispause ? glm::vec4(0.05f, 0.07f, 0.16f, 1.0f) : glm::vec4(0, 0, 0, 0.55f);
    }
  }
  show(showsetting, true);
}

void UImanager::closeonthesetting() {
  show(showsetting, false);
  if (inthepanelpause::ispause && inthepanelpause::pauses) inthepanelpause::pauses->closemenuseting();
}

void UImanager::changesound() {
  managerdata* d = data();
  if (!d) return;
  const int v = d->getsetting();
  if (v == 0) d->savesetting(1);
  if (v == 1) d->savesetting(0);
  LoadDataSound();
  if (Soundmanager* s = sound()) s->PlayBackgroudSound();
}

void UImanager::LoadDataSound() {
  managerdata* d = data();
  if (!d) return;
  const int v = d->getsetting();
  if (v == 0) {
    show(notshowsound, true);
    put(showsown, "Sound OFF");
  } else if (v == 1) {
    show(notshowsound, false);
    put(showsown, "Sound On");
  }
}

// ---------------------------------------------------------------------------------------------
// Power-up timers

// One tick of a power-up's clock, one step of its bar.
constexpr double kTick = 0.1;

int UImanager::Getvalueslider(int value) { return value * 30 + 100; }

void UImanager::show_bar(const engine::Ref<engine::Slider>& bar, const ObjRef& panel, bool on) {
  if (bar) bar->game_object()->set_active(on);
  show(panel, on);
}

Routine UImanager::delayslideritemhut() { return timed_power_up(Timed::magnet); }
Routine UImanager::delayslideritemx2() { return timed_power_up(Timed::x2coin); }
Routine UImanager::delayslideritemgun() { return timed_power_up(Timed::gun); }
Routine UImanager::delayslideritemgiay() { return timed_power_up(Timed::giay); }

Routine UImanager::timed_power_up(Timed which) {
  bool* flag = nullptr;
  engine::Ref<engine::Slider>* bar = nullptr;
  ObjRef* panel = nullptr;
  PowerUpClock* clock = nullptr;
  const char* name = "";
  switch (which) {
    case Timed::magnet:
      flag = &ManageritemFlags::hutcoin, bar = &timeriteamhut, panel = &panelsliderhut, name = "hutcoin";
      clock = &clock_hut;
      break;
    case Timed::x2coin:
      flag = &ManageritemFlags::x2coin, bar = &timeriteamx2, panel = &panelsliderx2, name = "x2coin";
      clock = &clock_x2;
      break;
    case Timed::gun:
      flag = &ManageritemFlags::gun, bar = &timeritemgun, panel = &panelslidergun, name = "gun";
      clock = &clock_gun;
      break;
    case Timed::giay:
      flag = &ManageritemFlags::giay, bar = &timeriteamgiay, panel = &panelslidergiay, name = "giay";
      clock = &clock_giay;
      break;
  }
  if (*flag) {
    // A second pickup: the running clock sees its flag off at its next tick and ends, then a
    // fresh one starts from nothing.
    const CountIn restart(clock->restarting);
    *flag = false;
    co_await wait_seconds(0.2);
    if (Playermuving* p = runner()) {
      if (which == Timed::magnet) p->GetIkmagnet();
      if (which == Timed::giay) p->GetGiay();
    }
    start_routine(timed_power_up(which));
    co_return;
  }
  const CountIn running(clock->ticking);
  // The flag went off by other means (a death, a crash) and the power-up came again before the
  // last clock's next tick: that clock must not run on beside this one and end it early.
  const unsigned generation = ++clock->generation;
  *flag = true;
  int level = 0;
  if (managerdata* d = data()) {
    switch (which) {
      case Timed::magnet:
        level = d->GetDataItemMagnet();
        break;
      case Timed::x2coin:
      case Timed::gun:
        level = d->GetDataItemX2();
        break;
      case Timed::giay:
        level = d->GetDataItemGiay();
        break;
    }
  }
  const int ticks = Getvalueslider(level);
  if (which == Timed::magnet) valuex2 = ticks;
  show_bar(*bar, *panel, true);
  if (*bar) {
    (*bar)->set_range(0, static_cast<float>(ticks));
    (*bar)->set_value(0);
  }
  const unsigned epoch = slider_epoch;
  for (int counter = 0; counter < ticks; ++counter) {
    clock->ends_at = engine::time::now() + (ticks - counter) * kTick;
    if (*bar && epoch == slider_epoch) (*bar)->set_value((*bar)->value() + 1);
    co_await wait_seconds(kTick);
    if (clock->generation != generation) co_return;
    if (!*flag) break;
  }
  clock->ends_at = 0;
  show_bar(*bar, *panel, false);
  if (Playermuving* p = runner()) p->stopanimationitem(name, name);
}

Routine UImanager::delayslideritem() {
  if (ManageritemFlags::van) {
    // A new board while riding: the old clock must not end the new ride when it stops.
    const CountIn restart(clock_van.restarting);
    alowdelay = false;
    ManageritemFlags::van = false;
    co_await wait_seconds(0.2);
    alowdelay = true;
    start_routine(delayslideritem());
    if (Playermuving* p = runner()) p->setalowvan(false);
    co_return;
  }
  const CountIn running(clock_van.ticking);
  // A ride ended by a crash and a new one begun before the old clock's next tick: as above.
  const unsigned generation = ++clock_van.generation;
  ManageritemFlags::van = true;
  constexpr int kTicks = 300;
  show_bar(timeriteam, panelslidervan, true);
  if (timeriteam) {
    timeriteam->set_range(0, kTicks);
    timeriteam->set_value(0);
  }
  const unsigned epoch = slider_epoch;
  for (int counter = 0; counter < kTicks; ++counter) {
    clock_van.ends_at = engine::time::now() + (kTicks - counter) * kTick;
    if (timeriteam && epoch == slider_epoch) timeriteam->set_value(timeriteam->value() + 1);
    co_await wait_seconds(kTick);
    if (clock_van.generation != generation) co_return;
    if (!ManageritemFlags::van || ManageritemFlags::baylongcoin) break;
  }
  clock_van.ends_at = 0;
  show_bar(timeriteam, panelslidervan, false);
  if (alowdelay) {
    if (Playermuving* p = runner()) p->stopanimationitem("van", "van");
  }
}

Routine UImanager::delayslideritembay() {
  if (Perencamera::managerscen) Perencamera::managerscen->GetItemFly();
  show_bar(timeriteambay, panelsliderbay, true);
  const int ticks = Getvalueslider(data() ? data()->GetDataItemFly() : 0);
  if (timeriteambay) {
    timeriteambay->set_range(0, static_cast<float>(ticks));
    timeriteambay->set_value(0);
  }
  show_bar(timeriteam, panelslidervan, false);
  const unsigned epoch = slider_epoch;
  constexpr double kTail = 3;
  for (int counter = 0;;) {
    clock_bay.ends_at = engine::time::now() + (ticks - counter) * kTick + kTail;
    if (timeriteambay && epoch == slider_epoch) timeriteambay->set_value(timeriteambay->value() + 1);
    co_await wait_seconds(kTick);
    if (!ManageritemFlags::baylongcoin) {
      clock_bay.ends_at = 0;
      show_bar(timeriteambay, panelsliderbay, false);
      co_return;
    }
    if (++counter >= ticks) break;
  }
  clock_bay.ends_at = engine::time::now() + kTail;
  co_await wait_seconds(kTail);
  clock_bay.ends_at = 0;
  // The trail's last coin may have ended the flight meanwhile; ending it again would switch
  // gravity back on under whatever flies next.
  if (ManageritemFlags::baylongcoin) {
    if (Playermuving* p = runner()) p->start_routine(p->exitdelaydestroiitemlong());
  }
  show_bar(timeriteambay, panelsliderbay, false);
}

// ---------------------------------------------------------------------------------------------
// The headstart button

void UImanager::set_headstart_enabled(bool on) {
  if (!btnitemfly) return;
  if (auto* b = btnitemfly->get<engine::Button>()) b->interactable = on;
}

void UImanager::showitembuyflylong() {
  const int fly = data() ? data()->GetFly() : 0;
  if (fly > 0) {
    show(btnitemfly, true);
    Playermuving* p = runner();
    if (p && p->transform().position().z > 10) set_headstart_enabled(true);
  } else {
    show(btnitemfly, false);
  }
  put(CountItemFly, fly);
}

void UImanager::ClicOnFly() {
  if (!delayforgetitemfly || !PlayermuvingShared::isplay) return;
  managerdata* d = data();
  // Nothing to spend; and a second headstart while one flies would only be wasted (its trail is
  // refused) while starting a second clock on the same flight.
  if (!d || d->GetFly() <= 0 || ManageritemFlags::baylongcoin) return;
  Playermuving* p = runner();
  if (!p) return;
  if (Perencamera::managerscen) Perencamera::managerscen->ShowEffcts(true);
  delayforgetitemfly = false;
  start_routine(GetFlyItem());
  ManageritemFlags::usingbayitembuy = true;
  if (Makesupway* track = Makesupway::makemap.get())
    track->start_routine(track->createcoinforitemflylong(p->transform().position().z + 40));
  if (panelshowitem) {
    if (auto* a = panelshowitem->get<engine::Animator>()) a->set_bool("clic", true);
  }
  d->SaveFly(-1);
  p->start_routine(p->delaydestroiitemlong());
  put(CountItemFly, d->GetFly());
}

Routine UImanager::GetFlyItem() {
  co_await wait_seconds(1);
  delayforgetitemfly = true;
}

void UImanager::OnOpenFlyAgain() {
  if (!data() || data()->GetFly() <= 0 || !panelshowitem) return;
  if (auto* a = panelshowitem->get<engine::Animator>()) a->set_bool("clic", false);
}

Routine UImanager::timerforshowbtnitem() {
  co_await wait_seconds(3);
  show(btnitemfly, false);
}

}  // namespace game
