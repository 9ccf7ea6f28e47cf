// The in-run display: the score and the best to beat, coins, pause, the power-up timers.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Fills in the UImanager's pointers to the display as it goes, and returns the two parts that
// build_pause needs later. The display isn't put on the hidden list here, unlike the box panel.
HudParts build_hud(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  GameObject* hud = engine::ui::widget(canvas, "panelcoin", Place::fill());
  ui->panelcoin = hud;
  GameObject* scorebox = engine::ui::panel(hud, "ScoreBox", Place::at({0, 1}, {40, -40}, {430, 190}, {0, 1}),
                                           glm::vec4(0, 0, 0, 0.45f), 40);
  // Anchored to the upper 60 percent of the score box, 114 of its 190 units; the row below takes
  // the lower 42 percent.
  ui->cointxt = text(scorebox, "Score", {{0, 0.4f}, {1, 1}, {0, 0}, {-40, 0}}, "0", 84, glm::vec4(1), true);
  // Shown only once there is a best to run for.
  GameObject* tobest = engine::ui::widget(scorebox, "ToBestRow", {{0, 0}, {1, 0.42f}, {0, 0}, {0, 0}});
  ui->tobestrow = tobest;
  // Right-aligned against the number's left-aligned text, so the two meet at the 62 percent mark
  // however many digits there are.
  text(tobest, "ToBestCaption", {{0, 0}, {0.62f, 1}, {10, 4}, {-20, 0}}, "to best", 40, kSoft)->align =
      Text::Align::right;
  ui->gettex = text(tobest, "ToBest", {{0.62f, 0}, {1, 1}, {0, 4}, {-20, 0}}, "000", 44, kGold, true);
  ui->gettex->align = Text::Align::left;
  ui->coinmain = counter(hud, "Coins", Place::at({1, 1}, {-40, -40}, {330, 110}, {1, 1}), "coin");
  engine::Button* pausebtn =
      engine::ui::button(hud, "BtnPause", Place::at({1, 1}, {-40, -180}, {150, 150}, {1, 1}), "II", kBlue);
  ui->BtnPause = pausebtn->game_object();
  ui->SHOW = text(hud, "Fps", Place::at({0, 0}, {30, 20}, {420, 60}, {0, 0}), "", 40, glm::vec4(1, 1, 1, 0.6f));
  ui->SHOW->align = Text::Align::left;
  GameObject* fly = build_timer_panels(s, hud);
  return {fly, pausebtn};
}

}  // namespace game::level
