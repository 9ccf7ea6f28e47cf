#include "game/autoplay/hooks.h"

#include <nlohmann/json.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/platform/driver.h"
#include "game/autoplay/Autoplayer.h"
#include "game/chase/emty.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "game/track/Makesupway.h"

namespace game::autoplay {

namespace {

using ObjRef = engine::Ref<engine::GameObject>;

template <typename T>
struct Field {
  const char* name;
  ObjRef T::*member;
};

// The screen controller's panels, in the order its header lists them.
constexpr Field<UImanager> kPanels[] = {
    {"paneloading", &UImanager::paneloading},     {"panelmain", &UImanager::panelmain},
    {"panelcoin", &UImanager::panelcoin},         {"panellost", &UImanager::panellost},
    {"panelseleckey", &UImanager::panelseleckey}, {"newcoinmaxmung", &UImanager::newcoinmaxmung},
    {"panelbox", &UImanager::panelbox},           {"showPlayeronlost", &UImanager::showPlayeronlost},
    {"UIHowToPlay", &UImanager::UIHowToPlay},     {"buyvanpopup", &UImanager::buyvanpopup},
    {"notinapkey", &UImanager::notinapkey},       {"opennewHideSocore", &UImanager::opennewHideSocore},
    {"showsetting", &UImanager::showsetting},
};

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

template <typename T, size_t N>
engine::GameObject* look_up(T* owner, const Field<T> (&table)[N], const std::string& name) {
  if (!owner) return nullptr;
  for (const Field<T>& f : table) {
    if (name == f.name) return (owner->*f.member).get();
  }
  return nullptr;
}

}  // namespace

engine::GameObject* field_object(const std::string& name) {
  UImanager* ui = UImanager::uimanager.get();
  if (auto* o = look_up(ui, kPanels, name)) return o;
  if (auto* o = look_up(ui, kScreenObjects, name)) return o;
  if (auto* o = look_up(Makesupway::makemap.get(), kTrackObjects, name)) return o;
  if (auto* o = look_up(PlayermuvingShared::player.get(), kRunnerObjects, name)) return o;
  if (auto* o = look_up(emty::emtyplayer.get(), kChaserObjects, name)) return o;
  if (name == "player" && PlayermuvingShared::player) return PlayermuvingShared::player->game_object();
  if (name == "emtyplayer" && emty::emtyplayer) return emty::emtyplayer->game_object();
  return nullptr;
}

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
  out["speedmuving"] = PlayermuvingShared::speedmuving;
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
    nlohmann::json panels = nlohmann::json::object();
    for (const auto& f : kPanels) {
      if (const engine::GameObject* o = (ui->*f.member).get()) panels[f.name] = o->active_in_hierarchy();
    }
    out["panels"] = std::move(panels);
  }
}

void install_hooks(engine::GameHooks& hooks) {
  hooks.field_object = field_object;
  hooks.dump_state = dump_state;
  hooks.make_autoplayer = [] { return std::make_unique<Autoplayer>(); };
}

}  // namespace game::autoplay
