// The revival offer paid in keys, and the pop-up when there are not enough.
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"
#include "game/services/BuyADS.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Builds two dialogs on the canvas: the offer to continue for keys, and the pop-up for a player
// who has too few. The pop-up comes second so that it is drawn over the offer. The UImanager holds
// both layers, the cost and owned labels and the timer bar, and answers "Use keys" and "OK"; the
// video button goes to BuyADS instead.
void build_revive_offer(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* card = nullptr;
  GameObject* offer = dialog(canvas, "panelseleckey", {860, 860}, &card);
  ui->panelseleckey = offer;
  text(card, "Caption", Place::at({0.5f, 1}, {0, -110}, {760, 120}), "Save me!", 96, kGold, true);
  engine::ui::icon(card, "KeyIcon", Place::at({0.5f, 1}, {-90, -280}, {150, 150}), "key");
  ui->yourkeyneed = text(card, "Cost", Place::at({0.5f, 1}, {90, -280}, {200, 150}), "1", 110, glm::vec4(1), true);
  // The caption is right-aligned up to 10 units left of centre and the amount left-aligned from 10
  // units right, so a longer amount does not push the caption.
  Text* owned_caption =
      text(card, "OwnedCaption", Place::at({0.5f, 1}, {-10, -420}, {400, 80}, {1, 0.5f}), "You have", 52, kSoft);
  owned_caption->align = Text::Align::right;
  ui->yourkey =
      text(card, "Owned", Place::at({0.5f, 1}, {10, -420}, {300, 80}, {0, 0.5f}), "0", 56, glm::vec4(1), true);
  ui->yourkey->align = Text::Align::left;
  // Unlike the loading bar, this one starts full, at 100 of 100.
  ui->timerforkey =
      engine::ui::slider(card, "timerforkey", Place::at({0.5f, 1}, {0, -520}, {700, 50}), 0, 100, 100, kOrange);
  // For display only: the player must not be able to drag the time left.
  ui->timerforkey->interactable = false;
  engine::Button* usekeys =
      engine::ui::button(card, "btnusekeys", Place::at({0.5f, 0}, {0, 125}, {600, 190}), "Use keys", kGreen);
  on_tap(usekeys, "ontheseleckey", [u] {
    if (u) u->ontheseleckey();
  });

  GameObject* popup_card = nullptr;
  GameObject* notkeys = dialog(canvas, "notinapkey", {800, 760}, &popup_card);
  ui->notinapkey = notkeys;
  text(popup_card, "Caption", Place::at({0.5f, 1}, {0, -120}, {700, 110}), "Not enough keys", 80, kGold, true);
  text(popup_card, "Hint", Place::at({0.5f, 1}, {0, -240}, {700, 90}), "Find keys on the track", 50, kSoft);
  // The offer waits, frozen, while the video plays.
  engine::Button* video = engine::ui::button(popup_card, "btnvideonotkey", Place::at({0.5f, 0}, {0, 310}, {640, 170}),
                                             "Watch a video: 3 keys", kGreen);
  // BuyADS is looked up at the tap, not captured, so this builder does not need the services to
  // exist yet; with no instance the tap does nothing.
  on_tap(video, "Earm_tovide", [] {
    if (BuyADS::Instance) BuyADS::Instance->Earm_tovide();
  });
  // Measured from the card's bottom, OK covers 30 to 190 and the video button 225 to 395, which
  // leaves 35 between them.
  engine::Button* closekeys =
      engine::ui::button(popup_card, "btnclosenotkey", Place::at({0.5f, 0}, {0, 110}, {420, 160}), "OK", kBlue);
  on_tap(closekeys, "Hidenotinnapkey", [u] {
    if (u) u->Hidenotinnapkey();
  });
  s.hidden.push_back(notkeys);
}

}  // namespace game::level
