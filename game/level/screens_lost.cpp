// The end of the run: the score, the best, the coins and keys, Play again, Home and Shop.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/ShowCcterlost.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Builds the end-of-run dialog and stores in the UImanager the labels and objects it will work
// with later. No score is computed here: the number labels start as "0" and wait for the
// controller. Texts hang from the top of the card by fixed offsets and the buttons stand on its
// bottom edge, so a change to the card's height moves the two groups apart or together. Taps go
// back to the controller through its playAgain, gotohome and onpenshop.
void build_end_of_run(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* lost_card = nullptr;
  GameObject* lost = dialog(canvas, "panellost", {920, 1600}, &lost_card);
  lost->get<engine::UIRect>()->offset = {0, 0};
  // Just under the in-run score, which stays up.
  lost_card->get<engine::UIRect>()->offset = {0, -80};
  // The full-screen layer is kept, not the card, so switching it off takes the dimming and the
  // card together.
  ui->panellost = lost;
  lost->add<ShowCcterlost>();
  text(lost_card, "Caption", Place::at({0.5f, 1}, {0, -100}, {800, 120}), "Run over", 100, kGold, true);
  // The chosen character, standing on the card between the title and the score.
  GameObject* slot = engine::ui::panel(lost_card, "CharacterSlot", Place::at({0.5f, 1}, {0, -400}, {520, 440}),
                                       glm::vec4(1, 1, 1, 0.06f), 60);
  // The stage is a 3D object placed far below the track, not a widget, so it gets its own
  // UImanager field and its own entry in the hidden list.
  const CharacterStage stage = build_character_stage("showPlayeronlost", slot, {0, -500, 0});
  ui->showPlayeronlost = stage.stage;
  text(lost_card, "ScoreCaption", Place::at({0.5f, 1}, {0, -665}, {800, 70}), "Score", 52, kSoft);
  // Both yourcoinmuving fields carry scores, this one the run's and the one below the best; coins
  // go to yourcoinnow and yourcoin.
  ui->yourcoinmuvingnow =
      text(lost_card, "ScoreNow", Place::at({0.5f, 1}, {0, -770}, {800, 130}), "0", 120, glm::vec4(1), true);
  // Caption and number meet around the centre line, at -10 and +10, leaving a gap of 20 that stays
  // put as the number grows.
  Text* best_caption =
      text(lost_card, "BestCaption", Place::at({0.5f, 1}, {-10, -880}, {400, 70}, {1, 0.5f}), "Best", 50, kSoft);
  best_caption->align = Text::Align::right;
  ui->yourcoinmuving =
      text(lost_card, "Best", Place::at({0.5f, 1}, {10, -880}, {400, 70}, {0, 0.5f}), "0", 56, kGold, true);
  ui->yourcoinmuving->align = Text::Align::left;
  // Nothing of this label is seen (size 1, transparent, inactive), but the field still points to a
  // real Text.
  ui->showhighscoreinpanellost =
      text(lost_card, "BestStored", Place::at({0.5f, 1}, {0, -920}, {600, 50}), "", 1, glm::vec4(0));
  ui->showhighscoreinpanellost->game_object()->set_active(false);
  GameObject* row = engine::ui::panel(lost_card, "Tally", Place::at({0.5f, 1}, {0, -1010}, {800, 130}),
                                      glm::vec4(0, 0, 0, 0.35f), 40);
  engine::ui::icon(row, "CoinIcon", Place::at({0, 0.5f}, {70, 0}, {90, 90}), "coin");
  ui->yourcoinnow = text(row, "CoinsNow", Place::at({0, 0.5f}, {200, 0}, {150, 100}), "0", 70, glm::vec4(1), true);
  text(row, "OwnedCaption", Place::at({0, 0.5f}, {340, 0}, {100, 100}), "total", 36, kSoft);
  ui->yourcoin = text(row, "CoinsOwned", Place::at({0, 0.5f}, {460, 0}, {130, 100}), "0", 44, kSoft);
  ui->yourcoin->wrap = false;  // a six-figure total shrinks rather than breaking in two
  engine::ui::icon(row, "KeyIcon", Place::at({0, 0.5f}, {620, 0}, {90, 90}), "key");
  ui->yourkeytxt = text(row, "Keys", Place::at({0, 0.5f}, {730, 0}, {120, 100}), "0", 60, glm::vec4(1), true);
  engine::Button* again = engine::ui::button(lost_card, "Playagainshowhide", Place::at({0.5f, 0}, {0, 370}, {700, 200}),
                                             "Play again", kGreen);
  ui->Playagainshowhide = again->game_object();
  on_tap(again, "playAgain", [u] {
    if (u) u->playAgain();
  });
  // Two buttons of 370 with margins of 60 on a card 920 wide leave 920 - 740 - 120 = 60 between
  // them.
  engine::Button* home =
      engine::ui::button(lost_card, "btnhome", Place::at({0, 0}, {60, 70}, {370, 170}, {0, 0}), "Home", kBlue);
  on_tap(home, "gotohome", [u] {
    if (u) u->gotohome();
  });
  engine::Button* lostshop =
      engine::ui::button(lost_card, "btnshoplost", Place::at({1, 0}, {-60, 70}, {370, 170}, {1, 0}), "Shop", kOrange);
  on_tap(lostshop, "onpenshop", [u] {
    if (u) u->onpenshop();
  });
  GameObject* beside = stage.stage;
  s.hidden.push_back(beside);
}

}  // namespace game::level
