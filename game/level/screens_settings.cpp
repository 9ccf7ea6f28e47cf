// The settings dialog: sound on and off, quit, close.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"
#include "game/screens/inthepanelpause.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

void build_settings(ScreensContext& s, inthepanelpause* pp) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* scard = nullptr;
  GameObject* setting = dialog(canvas, "showsetting", {800, 900}, &scard);
  ui->showsetting = setting;
  pp->panelseting = setting;
  text(scard, "Caption", Place::at({0.5f, 1}, {0, -110}, {700, 120}), "Settings", 96, kGold, true);
  engine::Button* soundbtn =
      engine::ui::button(scard, "btnsound", Place::at({0.5f, 1}, {0, -320}, {600, 190}), "", kGreen);
  ui->showsown = text(soundbtn->game_object(), "Label", Place::fill(10), "Sound On", 76, glm::vec4(1), true);
  ui->notshowsound =
      engine::ui::panel(soundbtn->game_object(), "notshowsound", Place::at({0.5f, 0.5f}, {0, 0}, {560, 18}), kRed, 9);
  ui->notshowsound->get<engine::UIRect>()->rotation = 12;
  on_tap(soundbtn, "changesound", [u] {
    if (u) u->changesound();
  });
  engine::Button* quit =
      engine::ui::button(scard, "btnquit", Place::at({0.5f, 1}, {0, -540}, {600, 170}), "Quit game", kRed);
  on_tap(quit, "ExitGame", [u] {
    if (u) u->ExitGame();
  });
  engine::Button* close =
      engine::ui::button(scard, "btnclosesetting", Place::at({0.5f, 0}, {0, 120}, {600, 160}), "Close", kBlue);
  on_tap(close, "closeonthesetting", [u] {
    if (u) u->closeonthesetting();
  });
  s.hidden.push_back(setting);
}

}  // namespace game::level
