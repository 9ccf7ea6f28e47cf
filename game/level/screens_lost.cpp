// The end of the run: the score, the best, the coins and keys, Play again, Home and Shop.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/data/managerdata.h"
#include "game/level/screens_parts.h"
#include "game/screens/ShowCcterlost.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

void build_end_of_run(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* lost_card = nullptr;
  GameObject* lost = dialog(canvas, "panellost", {920, 1200}, &lost_card);
  lost->get<engine::UIRect>()->offset = {0, 0};
  lost_card->get<engine::UIRect>()->offset = {0, -80};
  ui->panellost = lost;
  lost->add<ShowCcterlost>();
  text(lost_card, "Caption", Place::at({0.5f, 1}, {0, -100}, {800, 120}), "Run over", 100, kGold, true);
  text(lost_card, "ScoreCaption", Place::at({0.5f, 1}, {0, -210}, {800, 70}), "Score", 52, kSoft);
  ui->yourcoinmuvingnow =
      text(lost_card, "ScoreNow", Place::at({0.5f, 1}, {0, -310}, {800, 140}), "0", 130, glm::vec4(1), true);
  Text* best_caption =
      text(lost_card, "BestCaption", Place::at({0.5f, 1}, {-10, -430}, {400, 70}, {1, 0.5f}), "Best", 50, kSoft);
  best_caption->align = Text::Align::right;
  ui->yourcoinmuving =
      text(lost_card, "Best", Place::at({0.5f, 1}, {10, -430}, {400, 70}, {0, 0.5f}), "0", 56, kGold, true);
  ui->yourcoinmuving->align = Text::Align::left;
  ui->showhighscoreinpanellost =
      text(lost_card, "BestStored", Place::at({0.5f, 1}, {0, -500}, {600, 50}), "", 1, glm::vec4(0));
  ui->showhighscoreinpanellost->game_object()->set_active(false);
  GameObject* row =
      engine::ui::panel(lost_card, "Tally", Place::at({0.5f, 1}, {0, -600}, {800, 130}), glm::vec4(0, 0, 0, 0.35f), 40);
  engine::ui::icon(row, "CoinIcon", Place::at({0, 0.5f}, {80, 0}, {90, 90}), "coin");
  ui->yourcoinnow = text(row, "CoinsNow", Place::at({0, 0.5f}, {240, 0}, {220, 100}), "0", 70, glm::vec4(1), true);
  text(row, "OwnedCaption", Place::at({0, 0.5f}, {400, 0}, {120, 100}), "total", 36, kSoft);
  ui->yourcoin = text(row, "CoinsOwned", Place::at({0, 0.5f}, {530, 0}, {160, 100}), "0", 44, kSoft);
  engine::ui::icon(row, "KeyIcon", Place::at({1, 0.5f}, {-180, 0}, {90, 90}), "key");
  ui->yourkeytxt = text(row, "Keys", Place::at({1, 0.5f}, {-70, 0}, {120, 100}), "0", 60, glm::vec4(1), true);
  engine::Button* again = engine::ui::button(lost_card, "Playagainshowhide", Place::at({0.5f, 0}, {0, 370}, {700, 200}),
                                             "Play again", kGreen);
  ui->Playagainshowhide = again->game_object();
  on_tap(again, [u] {
    if (u) u->playAgain();
  });
  engine::Button* home =
      engine::ui::button(lost_card, "btnhome", Place::at({0, 0}, {60, 70}, {370, 170}, {0, 0}), "Home", kBlue);
  on_tap(home, [u] {
    if (u) u->gotohome();
  });
  engine::Button* lostshop =
      engine::ui::button(lost_card, "btnshoplost", Place::at({1, 0}, {-60, 70}, {370, 170}, {1, 0}), "Shop", kOrange);
  on_tap(lostshop, [u] {
    if (u) u->onpenshopEarm();
  });
  GameObject* beside =
      engine::ui::widget(canvas, "showPlayeronlost", Place::at({0.5f, 1}, {0, -40}, {300, 500}, {0.5f, 1}));
  ui->showPlayeronlost = beside;
  // Small enough to stand between the score and the coins at the top.
  beside->get<engine::UIRect>()->scale = glm::vec2(0.55f);
  portraits(beside);
  s.hidden.push_back(beside);
}

}  // namespace game::level
