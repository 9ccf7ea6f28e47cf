// The new best: the banner and its display with the cast.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Builds the new-best celebration as two siblings on the canvas: a dark full-screen display with
// the character and the continue button, and a banner with the score. The UImanager gets both, and
// the continue button reports to its tabtabcontinued.
void build_new_best(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  // The display first: the banner is drawn after it, above its dark layer.
  GameObject* newbest =
      engine::ui::panel(canvas, "opennewHideSocore", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 0.85f));
  ui->opennewHideSocore = newbest;
  GameObject* slot = engine::ui::panel(newbest, "CharacterSlot", Place::at({0.5f, 0.5f}, {0, -40}, {620, 800}),
                                       glm::vec4(1, 1, 1, 0.06f), 60);
  // Stands 40 units along x from the end-of-run stage, so the two sets of models do not share one
  // spot.
  const CharacterStage stage = build_character_stage("NewBestStage", slot, {40, -500, 0});
  // The controller gets the holder of the models here, not the whole stage as on the end-of-run
  // card.
  ui->Lischaracter = stage.models;
  engine::Button* cont = engine::ui::button(newbest, "btntaptocontinue", Place::at({0.5f, 0}, {0, 200}, {700, 190}),
                                            "Tap to continue", kGreen);
  on_tap(cont, "tabtabcontinued", [u] {
    if (u) u->tabtabcontinued();
  });
  // Its parent is the canvas, not the display, so the banner can be shown or hidden on its own.
  GameObject* banner =
      engine::ui::panel(canvas, "newcoinmaxmung", Place::at({0.5f, 1}, {0, -180}, {900, 260}), kOrange, 60);
  ui->newcoinmaxmung = banner;
  text(banner, "Caption", Place::at({0.5f, 1}, {0, -70}, {800, 100}), "New best!", 88, glm::vec4(1), true);
  ui->newsoccoretxt = text(banner, "Score", Place::at({0.5f, 0}, {0, 70}, {800, 110}), "0", 100, glm::vec4(1), true);
  s.hidden.push_back(banner);
  s.hidden.push_back(newbest);
}

}  // namespace game::level
