// The main menu: the counts, the title, the best score, PLAY and the ways to the shop and settings.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Builds the home screen and passes it on in two ways. The UImanager receives the panel, the
// counters and the labels it updates, while the returned MenuParts gives later builders the panel
// and its buttons; build_pause, for one, needs them. Taps on PLAY, Shop, the hoverboard button and
// Settings go straight to the UImanager.
MenuParts build_menu(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* menu = engine::ui::widget(canvas, "panelmain", Place::fill());
  ui->panelmain = menu;
  // Anchor and last argument name the same point for each counter, so the outer two keep 40 units
  // from their edges when a landscape canvas grows wider.
  ui->showcoin = counter(menu, "MenuCoins", Place::at({0, 1}, {40, -40}, {320, 110}, {0, 1}), "coin");
  ui->showkey = counter(menu, "MenuKeys", Place::at({0.5f, 1}, {0, -40}, {260, 110}, {0.5f, 1}), "key");
  ui->showvan = counter(menu, "MenuBoards", Place::at({1, 1}, {-40, -40}, {260, 110}, {1, 1}), "hoverboard");
  Text* title = text(menu, "Title", Place::at({0.5f, 1}, {0, -260}, {1000, 200}), "QUILLO HERO", 150, kGold, true);
  title->outline = 8;
  GameObject* best =
      engine::ui::panel(menu, "BestBox", Place::at({0.5f, 1}, {0, -440}, {560, 120}), glm::vec4(0, 0, 0, 0.45f), 60);
  ui->ShowHighscor3D = text(best, "Best", Place::fill(10), "High score", 64, glm::vec4(1), true);
  engine::Button* playbtn =
      engine::ui::button(menu, "btnplay", Place::at({0.5f, 0}, {0, 470}, {640, 210}), "PLAY", kGreen);
  ui->btnplay = playbtn->game_object();
  on_tap(playbtn, "play", [u] {
    if (u) u->play();
  });
  engine::Button* shop = engine::ui::button(menu, "btnopenshopinthemain",
                                            Place::at({0, 0}, {60, 180}, {300, 160}, {0, 0}), "Shop", kOrange);
  on_tap(shop, "onpenshop", [u] {
    if (u) u->onpenshop();
  });
  // The caption is empty because an icon and a count are laid over the button instead.
  engine::Button* boards =
      engine::ui::button(menu, "btnbuyvan", Place::at({0.5f, 0}, {0, 180}, {300, 160}, {0.5f, 0}), "", kBlue);
  engine::ui::icon(boards->game_object(), "Icon", Place::at({0.3f, 0.5f}, {0, 0}, {120, 120}), "hoverboard");
  // The count stretches over the button's right half, 20 narrower: 300 / 2 - 20 = 130 units wide.
  // The icon, centred at 30% and 120 wide, ends at 150, where that half begins.
  ui->showvan1 =
      text(boards->game_object(), "Count", {{0.5f, 0}, {1, 1}, {0, 0}, {-20, 0}}, "0", 70, glm::vec4(1), true);
  on_tap(boards, "openbuyvan", [u] {
    if (u) u->openbuyvan();
  });
  engine::Button* settings = engine::ui::button(menu, "btnsetinginthemain",
                                                Place::at({1, 0}, {-60, 180}, {300, 160}, {1, 0}), "Settings", kBlue);
  on_tap(settings, "cliconthesetting", [u] {
    if (u) u->cliconthesetting();
  });
  // The character and board shop.
  engine::Button* characters =
      engine::ui::button(menu, "btnMe", Place::at({0, 0}, {60, 720}, {300, 160}, {0, 0}), "Characters", kOrange);
  // The values must follow the field order of MenuParts: five of the six are Button pointers, so a
  // swapped pair would still compile. The characters button leaves here with no action bound.
  return {menu, playbtn, shop, boards, settings, characters};
}

}  // namespace game::level
