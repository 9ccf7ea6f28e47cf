// The pause dialog and the 3, 2, 1 countdown back into the run.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/Delaystart.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Builds the pause dialog and the countdown layer, and ties both to an inthepanelpause controller.
// Pause and Resume go to that controller, Home to the UImanager, and Settings to both. The
// countdown is a clip whose timed events call the Delaystart on its layer. The in-run display and
// the menu must be built first, since their parts are wired in here.
inthepanelpause* build_pause(ScreensContext& s, const HudParts& hud, const MenuParts& m) {
  GameObject* canvas = s.canvas;
  engine::Ref<UImanager> u = s.u;
  GameObject* pcard = nullptr;
  GameObject* pausepanel = dialog(canvas, "panelpause", {800, 980}, &pcard);
  text(pcard, "Caption", Place::at({0.5f, 1}, {0, -120}, {700, 120}), "Paused", 100, kGold, true);
  engine::Button* resume =
      engine::ui::button(pcard, "btnresume", Place::at({0.5f, 1}, {0, -330}, {600, 190}), "Resume", kGreen);
  engine::Button* psettings =
      engine::ui::button(pcard, "btnpausesettings", Place::at({0.5f, 1}, {0, -560}, {600, 170}), "Settings", kBlue);
  engine::Button* phome =
      engine::ui::button(pcard, "btnpausehome", Place::at({0.5f, 1}, {0, -770}, {600, 170}), "Home", kOrange);
  GameObject* countdown = engine::ui::widget(canvas, "showtextwhait", Place::fill());
  Text* digits = text(countdown, "Count", Place::at({0.5f, 0.5f}, {0, 100}, {500, 400}), "3", 360, kGold, true);
  digits->outline = 10;
  auto* ds = countdown->add<Delaystart>();
  // The pause controller receives this same label below, so both components refer to one text.
  ds->delaysecon = digits;
  auto count = std::make_shared<engine::Clip>("delay");
  // The event is handed its object and looks the component up there, so the clip captures no
  // pointer that could go stale.
  auto getvalue = [](engine::GameObject& o) {
    if (auto* d = o.get<Delaystart>()) d->Getvalue();
  };
  auto tick = [](engine::GameObject& o) {
    if (auto* d = o.get<Delaystart>()) d->showdelaytext();
  };
  // Each number is shown for a whole second and counted off at its end: 3, 2, 1, go.
  count->event(0.0f, getvalue)
      .event(0.99f, tick)
      .event(1.0f, getvalue)
      .event(1.99f, tick)
      .event(2.0f, getvalue)
      .event(3.0f, tick);
  // Equal to the time of the last tick; a shorter clip would end before the final count.
  count->set_length(3.0f);
  auto* player = countdown->add<engine::ClipPlayer>(count, true);
  // Real time keeps the countdown going while the game's own clock is stopped.
  player->set_time_mode(engine::AnimTime::real);

  // The controller has an object of its own, so hiding the dialog or the countdown does not switch
  // it off.
  GameObject* pauser = GameObject::create("inthepanelpause");
  auto* pp = pauser->add<inthepanelpause>();
  pp->panelpause = pausepanel;
  pp->panelshowitem = hud.fly;
  pp->showtextwhait = countdown;
  pp->delaysecon = digits;
  pp->panelmain = m.panel;
  // These five buttons are dereferenced without a test, so the MenuParts passed in must be fully
  // filled, as build_menu returns it.
  pp->btnMe = m.characters->game_object();
  pp->btnbuyvan = m.boards->game_object();
  pp->btnsetinginthemain = m.settings->game_object();
  pp->btnopenshopinthemain = m.shop->game_object();
  pp->tabplaymain = m.play->game_object();
  engine::Ref<inthepanelpause> ppr = pp;
  on_tap(hud.pause, "pause", [ppr] {
    if (ppr) ppr->pause();
  });
  on_tap(resume, "Resume", [ppr] {
    if (ppr) ppr->Resume();
  });
  // The pause controller acts first, then the UImanager opens the settings; each is tested
  // separately, so one still runs without the other.
  on_tap(psettings, "OnenMenuSetting", [u, ppr] {
    if (ppr) ppr->OnenMenuSetting();
    if (u) u->cliconthesetting();
  });
  on_tap(phome, "gotohome", [u] {
    if (u) u->gotohome();
  });
  s.hidden.push_back(pausepanel);
  s.hidden.push_back(countdown);
  return pp;
}

}  // namespace game::level
