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

void build_new_best(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* banner =
      engine::ui::panel(canvas, "newcoinmaxmung", Place::at({0.5f, 1}, {0, -180}, {900, 260}), kOrange, 60);
  ui->newcoinmaxmung = banner;
  text(banner, "Caption", Place::at({0.5f, 1}, {0, -70}, {800, 100}), "New best!", 88, glm::vec4(1), true);
  ui->newsoccoretxt = text(banner, "Score", Place::at({0.5f, 0}, {0, 70}, {800, 110}), "0", 100, glm::vec4(1), true);
  GameObject* newbest =
      engine::ui::panel(canvas, "opennewHideSocore", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 0.85f));
  ui->opennewHideSocore = newbest;
  GameObject* list = engine::ui::widget(newbest, "Lischaracter", Place::at({0.5f, 0.5f}, {0, -60}, {420, 560}));
  portraits(list);
  ui->Lischaracter = list;
  engine::Button* cont = engine::ui::button(newbest, "btntaptocontinue", Place::at({0.5f, 0}, {0, 200}, {700, 190}),
                                            "Tap to continue", kGreen);
  on_tap(cont, [u] {
    if (u) u->tabtabcontinued();
  });
  // The new-best banner stays above its display.
  banner->set_parent(canvas);
  s.hidden.push_back(banner);
  s.hidden.push_back(newbest);
}

}  // namespace game::level
