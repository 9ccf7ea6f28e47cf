/*
 * Reports the running game as JSON and finds its objects by field name, all through static values
 * and references that the game's classes publish. Constant tables pair names with pointers to
 * members, so lookups and panel listings are loops over data. install_hooks hands the entry points
 * to the driver; dump_state and trace_state then fill the object they are given, and both finish
 * with add_coins_and_powerups, so those keys have the same form in either output. Nothing is
 * cached between calls, and a behaviour that isn't live leaves its keys out or null.
 */
#include "game/autoplay/hooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/driver.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/world_shift.h"
#include "engine/ui/text.h"
#include "game/autoplay/Autoplayer.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/ViewClear.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"
#include "game/screens/Canvatbuyshop.h"
#include "game/screens/UImanager.h"
#include "game/track/Makesupway.h"

namespace game::autoplay {

namespace {

using ObjRef = engine::Ref<engine::GameObject>;

// One table row: a name and the member it stands for, without an object. The object is supplied at
// the point of use (`owner->*member`), so the tables can be constants and still read whichever
// instance is live. The compiler checks the member but not the spelling of the string.
template <typename T>
struct Field {
  const char* name;
  ObjRef T::*member;
};

// The screen controller's panels, in the order its header lists them.
constexpr Field<UImanager> kPanels[] = {
    {"paneloading", &UImanager::paneloading},
    {"panelmain", &UImanager::panelmain},
    {"panelcoin", &UImanager::panelcoin},
    {"panellost", &UImanager::panellost},
    {"panelseleckey", &UImanager::panelseleckey},
    {"newcoinmaxmung", &UImanager::newcoinmaxmung},
    {"panelbox", &UImanager::panelbox},
    {"showPlayeronlost", &UImanager::showPlayeronlost},
    {"UIHowToPlay", &UImanager::UIHowToPlay},
    {"buyvanpopup", &UImanager::buyvanpopup},
    {"notinapkey", &UImanager::notinapkey},
    {"opennewHideSocore", &UImanager::opennewHideSocore},
    {"showsetting", &UImanager::showsetting},
    {"shoppanel", &UImanager::shoppanel},
    {"panel_main_shop", &UImanager::panel_main_shop},
    {"panel_Earm_Coin", &UImanager::panel_Earm_Coin},
};

// Reached only through field_object. each_panel doesn't walk this table, so these objects never
// show up among the reported panels.
constexpr Field<UImanager> kScreenObjects[] = {
    {"btnplay", &UImanager::btnplay},
    {"BtnPause", &UImanager::BtnPause},
    {"Playagainshowhide", &UImanager::Playagainshowhide},
    {"btnitemfly", &UImanager::btnitemfly},
    {"Lischaracter", &UImanager::Lischaracter},
    {"camerafolow", &UImanager::camerafolow},
    {"notshowsound", &UImanager::notshowsound},
};

constexpr Field<Makesupway> kTrackObjects[] = {
    {"Map1", &Makesupway::Map1},
    {"Map2", &Makesupway::Map2},
    {"Map4", &Makesupway::Map4},
    {"Map5", &Makesupway::Map5},
    {"Map6hamcho", &Makesupway::Map6hamcho},
    {"tha1", &Makesupway::tha1},
    {"th2", &Makesupway::th2},
    {"th3", &Makesupway::th3},
    {"MapHowToPlay", &Makesupway::MapHowToPlay},
    {"makesupway", &Makesupway::makesupway},
    {"coinend", &Makesupway::coinend},
};

constexpr Field<Playermuving> kRunnerObjects[] = {
    {"checkdie", &Playermuving::checkdie},       {"downvan", &Playermuving::downvan},
    {"baycao", &Playermuving::baycao},           {"Rightcheck", &Playermuving::Rightcheck},
    {"LeftCheck", &Playermuving::LeftCheck},     {"itemeffct", &Playermuving::itemeffct},
    {"playermodol", &Playermuving::playermodol}, {"head", &Playermuving::head},
    {"GunOfPlayer", &Playermuving::GunOfPlayer},
};

constexpr Field<emty> kChaserObjects[] = {
    {"con", &emty::con},
    {"playertaget", &emty::playertaget},
};

// The character and board shop's panels: the shop itself and its two pages.
constexpr Field<Canvatbuyshop> kShopPanels[] = {
    {"panebuycharacter", &Canvatbuyshop::panebuycharacter},
    {"panebuyvan", &Canvatbuyshop::panebuyvan},
};

// Every panel by name, shown or not.
void each_panel(const std::function<void(const char*, const engine::GameObject*)>& f) {
  // The screen controller and the shop are tested separately, since either may be live without the
  // other. Empty fields are skipped, so the callback never gets a null object.
  if (UImanager* ui = UImanager::uimanager.get()) {
    for (const auto& p : kPanels) {
      if (const engine::GameObject* o = (ui->*p.member).get()) f(p.name, o);
    }
  }
  if (Canvatbuyshop* shop = Canvatbuyshop::instance.get()) {
    // The shop has no field holding itself, so its own object is reported under the class name,
    // ahead of its two pages.
    f("Canvatbuyshop", shop->game_object());
    for (const auto& p : kShopPanels) {
      if (const engine::GameObject* o = (shop->*p.member).get()) f(p.name, o);
    }
  }
}

// Takes the table by reference to array, so its length N is deduced and a new row needs no other
// change. Null can mean no owner, an unknown name or an empty field; field_object treats the three
// alike and goes on to its next table.
template <typename T, size_t N>
engine::GameObject* look_up(T* owner, const Field<T> (&table)[N], const std::string& name) {
  if (!owner) return nullptr;
  for (const Field<T>& f : table) {
    if (name == f.name) return (owner->*f.member).get();
  }
  return nullptr;
}

// The power-ups on, each with the seconds left on its clock; the jetpack has none (its trail
// ends it), nor has a timed one in the moment its clock hands over to a restarted one.
nlohmann::json powerups_on() {
  nlohmann::json out = nlohmann::json::object();
  const UImanager* ui = UImanager::uimanager.get();
  using Clock = UImanager::PowerUpClock;
  // This list and `clocks` below are matched by index: entry 5, baylongcoin, goes with clock_bay,
  // and entry 6, baycoin, with the closing null. A row added to one needs its partner at the same
  // place in the other.
  const std::pair<const char*, bool> on[] = {
      {"van", ManageritemFlags::van},        {"hutcoin", ManageritemFlags::hutcoin},
      {"x2coin", ManageritemFlags::x2coin},  {"gun", ManageritemFlags::gun},
      {"giay", ManageritemFlags::giay},      {"baylongcoin", ManageritemFlags::baylongcoin},
      {"baycoin", ManageritemFlags::baycoin}};
  const Clock* clocks[] = {ui ? &ui->clock_van : nullptr,
                           ui ? &ui->clock_hut : nullptr,
                           ui ? &ui->clock_x2 : nullptr,
                           ui ? &ui->clock_gun : nullptr,
                           ui ? &ui->clock_giay : nullptr,
                           ui ? &ui->clock_bay : nullptr,
                           nullptr};
  // Read once, so that all the clocks in one report are measured against the same moment.
  const double now = engine::time::now();
  for (size_t i = 0; i < std::size(on); ++i) {
    if (!on[i].second) continue;
    const Clock* c = clocks[i];
    // With now at 100, an ends_at of 105.5 gives 5.5 and one of 98 gives 0 rather than -2. An
    // ends_at of 0 means no end is set and gives null, so a reader can tell "no clock" from "just
    // run out".
    out[on[i].first] = c && c->ends_at > 0 ? nlohmann::json(std::max(0.0, c->ends_at - now)) : nlohmann::json(nullptr);
  }
  return out;
}

// What the player holds, read from the saved values each time. A mystery box picked up waits in
// its flag to be opened at the end of the run; one bought is saved until it is opened.
nlohmann::json stock() {
  nlohmann::json out = {{"mystery_boxes", ManageritemFlags::box ? 1 : 0}};
  if (managerdata* d = managerdata::manager.get()) {
    // Replaces the value set above, which counts only the flag. With the flag on and 3 boxes saved
    // the result is 4; a negative saved count is taken as 0. Without the data manager,
    // mystery_boxes is the only key in the result.
    out["mystery_boxes"] = (ManageritemFlags::box ? 1 : 0) + std::max(0, d->get_unopened_boxes());
    out["hoverboards"] = d->getvan();
    out["headstarts"] = d->GetFly();
    out["keys"] = d->getkey();
    // The rest of the saved counts, so a soak sees every one of them.
    out["coins"] = d->Getcoin();
    out["best_score"] = d->getmuving();
    out["magnet_level"] = d->GetDataItemMagnet();
    out["x2_level"] = d->GetDataItemX2();
    out["sneakers_level"] = d->GetDataItemGiay();
    out["headstart_level"] = d->GetDataItemFly();
  }
  return out;
}

// The timed power-ups' routines alive, flag on or not: [counting ticks, waiting in a restart].
nlohmann::json timers() {
  nlohmann::json out = nlohmann::json::object();
  const UImanager* ui = UImanager::uimanager.get();
  if (!ui) return out;
  const std::pair<const char*, const UImanager::PowerUpClock*> clocks[] = {{"van", &ui->clock_van},
                                                                           {"hutcoin", &ui->clock_hut},
                                                                           {"x2coin", &ui->clock_x2},
                                                                           {"gun", &ui->clock_gun},
                                                                           {"giay", &ui->clock_giay}};
  for (const auto& [name, c] : clocks) {
    // Idle clocks are left out, so an empty object means that no listed routine is running. The
    // power-up flags aren't consulted, which lets a routine that outlives its flag be seen here.
    if (c->ticking || c->restarting) out[name] = {c->ticking, c->restarting};
  }
  return out;
}

// The `coins` written here is the run's counter; the saved balance is the `coins` inside `stock`.
// Keys of the same names already in `out` are overwritten.
void add_coins_and_powerups(nlohmann::json& out) {
  out["coins"] = UImanagerShared::coin_;
  out["powerups"] = powerups_on();
  out["timers"] = timers();
  out["stock"] = stock();
}

}  // namespace

// The first table that yields an object wins, so the order below decides if two tables ever share
// a name. Each owner may be null, which look_up takes as not found.
engine::GameObject* field_object(const std::string& name) {
  UImanager* ui = UImanager::uimanager.get();
  if (auto* o = look_up(ui, kPanels, name)) return o;
  if (auto* o = look_up(ui, kScreenObjects, name)) return o;
  if (auto* o = look_up(Makesupway::makemap.get(), kTrackObjects, name)) return o;
  if (auto* o = look_up(PlayermuvingShared::player.get(), kRunnerObjects, name)) return o;
  if (auto* o = look_up(emty::emtyplayer.get(), kChaserObjects, name)) return o;
  // These two names stand for the behaviours' own objects, not for fields, so no table can hold
  // them.
  if (name == "player" && PlayermuvingShared::player) return PlayermuvingShared::player->game_object();
  if (name == "emtyplayer" && emty::emtyplayer) return emty::emtyplayer->game_object();
  return nullptr;
}

// Values that can't be read are left out instead of written as null: no runner means no `runner`
// key, and a runner without a rigid body has x, y and z but no vx, vy or vz.
void dump_state(nlohmann::json& out) {
  if (Playermuving* p = PlayermuvingShared::player.get()) {
    const glm::vec3 pos = p->game_object()->transform.position();
    nlohmann::json r = {{"x", pos.x}, {"y", pos.y}, {"z", pos.z}};
    if (const engine::Rigidbody* rb = p->rb.get()) {
      const glm::vec3 v = rb->velocity();
      r["vx"] = v.x;
      r["vy"] = v.y;
      r["vz"] = v.z;
    }
    out["runner"] = std::move(r);
  }
  out["isplay"] = PlayermuvingShared::isplay;
  // How often the world has moved back so far (runs that never go that far dump as before).
  if (const uint64_t n = engine::world_shift_count()) out["recentred"] = n;
  out["speedmuving"] = PlayermuvingShared::speedmuving;
  // Every flag is written with its true or false, unlike the trace, which lists only the names of
  // those that are on.
  out["flags"] = {{"giay", ManageritemFlags::giay},
                  {"x2coin", ManageritemFlags::x2coin},
                  {"hutcoin", ManageritemFlags::hutcoin},
                  {"baycoin", ManageritemFlags::baycoin},
                  {"van", ManageritemFlags::van},
                  {"baylongcoin", ManageritemFlags::baylongcoin},
                  {"box", ManageritemFlags::box},
                  {"gun", ManageritemFlags::gun},
                  {"usingbayitembuy", ManageritemFlags::usingbayitembuy}};
  out["coinmuving"] = UImanagerShared::coinmuving;
  out["coin_"] = UImanagerShared::coin_;
  out["die"] = emty::die;
  if (UImanager* ui = UImanager::uimanager.get()) {
    out["checkthedie"] = ui->checkthedie;
    out["needkey"] = ui->needkey;
  }
  nlohmann::json panels = nlohmann::json::object();
  each_panel([&](const char* name, const engine::GameObject* o) { panels[name] = o->active_in_hierarchy(); });
  // Hidden panels are kept with the value false, so the key is missing only when each_panel found
  // no object at all.
  if (!panels.empty()) out["panels"] = std::move(panels);
  add_coins_and_powerups(out);
}

void trace_state(nlohmann::json& out) {
  // The fallback score, kept whenever the display is missing or doesn't hold a plain number.
  int score = UImanagerShared::coinmuving;
  if (UImanager* ui = UImanager::uimanager.get()) {
    // What the player reads, when the display shows a number.
    if (const engine::Text* t = ui->cointxt.get()) {
      // stoi stops at the first character that isn't part of the number, so `used` is compared
      // with the whole length. "1500" uses 4 of 4 and is taken; "1500 m" uses 4 of 6 and is not.
      // Text with no number, or one too large for an int, throws, and the fallback stays.
      try {
        size_t used = 0;
        const int shown = std::stoi(t->text, &used);
        if (used == t->text.size()) score = shown;
      } catch (const std::exception&) {}
    }
  }
  out["score"] = score;
  out["isplay"] = PlayermuvingShared::isplay;
  // How often the world has moved back so far: z goes down at these frames and at no others.
  out["recentred"] = engine::world_shift_count();
  out["speed"] = PlayermuvingShared::speedmuving;
  engine::Renderer* rr = engine::Renderer::find();
  // May be null when there is no renderer or no main camera; the runner's screen values then stay
  // null and the `camera` key is left out.
  engine::Camera* cam = rr ? rr->main_camera() : nullptr;
  if (Playermuving* p = PlayermuvingShared::player.get()) {
    const glm::vec3 pos = p->transform().position();
    nlohmann::json r = {{"x", pos.x}, {"y", pos.y}, {"z", pos.z}};
    // What the player sees him do: the animator's state (run, jump, roll, side steps, fall).
    r["state"] = p->animationPlayer ? nlohmann::json(p->animationPlayer->current_state()) : nlohmann::json(nullptr);
    // Set to null first so that the keys are there on every runner entry, with a camera or
    // without, and `blocked_by` stays null when nothing is in the way.
    r["screen_x"] = nullptr;
    r["screen_y"] = nullptr;
    r["blocked_by"] = nullptr;
    r["screen_body"] = nullptr;
    if (cam) {
      const float w = static_cast<float>(engine::screen_width()), h = static_cast<float>(engine::screen_height());
      const glm::vec3 s = cam->world_to_screen(ViewClear::body_centre(*p), {w, h});
      // Divided by the picture's size, so traces from different window sizes compare: x = 400 in a
      // picture 800 wide gives 0.5. The values aren't clamped; below 0 or above 1 means outside
      // the picture.
      r["screen_x"] = s.x / w;
      r["screen_y"] = s.y / h;
      // The box round his whole body, feet to head, as [left, bottom, right, top] on the same scale.
      const glm::vec3 c = ViewClear::body_centre(*p), half = ViewClear::body_half_size(*p);
      // Started beyond any expected screen value, so that the first corner replaces both.
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int k = 0; k < 8; ++k) {
        // The three bits of k choose the signs of x, y and z: k = 5 (binary 101) is the corner at
        // +x, -y, +z. All eight are projected because perspective lets any of them be the
        // outermost on screen.
        const glm::vec3 corner = c + half * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const glm::vec2 at = glm::vec2(cam->world_to_screen(corner, {w, h})) / glm::vec2(w, h);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
      r["screen_body"] = {lo.x, lo.y, hi.x, hi.y};
      if (engine::MeshRenderer* b = ViewClear::first_blocking(cam->transform().position(), *p))
        r["blocked_by"] = b->game_object()->name();
    }
    out["runner"] = std::move(r);
  }
  if (cam) {
    const glm::vec3 c = cam->transform().position();
    // `following`: pinned behind the runner, the hand-over's easing done.
    const Camerafolow* cf = Camerafolow::camfolowplayer.get();
    // Without a Camerafolow the `&&` gives false, so `following` is always a boolean.
    out["camera"] = {{"x", c.x}, {"y", c.y}, {"z", c.z}, {"following", cf && cf->settled()}};
  }
  out["chaser_gap"] = folow::distance;
  // An array of the names on show, where the dump has an object of booleans. It is written even
  // when empty.
  nlohmann::json panels = nlohmann::json::array();
  each_panel([&](const char* name, const engine::GameObject* o) {
    if (o->active_in_hierarchy()) panels.push_back(name);
  });
  out["panels"] = std::move(panels);
  nlohmann::json flags = nlohmann::json::array();
  const std::pair<const char*, bool> on[] = {{"giay", ManageritemFlags::giay},
                                             {"x2coin", ManageritemFlags::x2coin},
                                             {"hutcoin", ManageritemFlags::hutcoin},
                                             {"baycoin", ManageritemFlags::baycoin},
                                             {"van", ManageritemFlags::van},
                                             {"baylongcoin", ManageritemFlags::baylongcoin},
                                             {"box", ManageritemFlags::box},
                                             {"gun", ManageritemFlags::gun},
                                             {"usingbayitembuy", ManageritemFlags::usingbayitembuy}};
  for (const auto& [name, value] : on) {
    if (value) flags.push_back(name);
  }
  out["flags"] = std::move(flags);
  add_coins_and_powerups(out);
}

// Sets these four hooks and leaves the others in the struct as they were. Each call of
// make_autoplayer builds a new Autoplayer, owned by the caller through the unique_ptr.
void install_hooks(engine::GameHooks& hooks) {
  hooks.field_object = field_object;
  hooks.trace_state = trace_state;
  hooks.dump_state = dump_state;
  hooks.make_autoplayer = [] { return std::make_unique<Autoplayer>(); };
}

}  // namespace game::autoplay
