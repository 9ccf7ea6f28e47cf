// The first game's overlay: the swipe hint that sweeps across the screen at its distances.
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"
#include "game/screens/howtoplay.h"

namespace game::level {

using engine::GameObject;
using engine::ui::Place;

void build_tutorial(ScreensContext& s) {
  GameObject* overlay = engine::ui::widget(s.canvas, "UIHowToPlay", Place::fill());
  overlay->add<howtoplay>();
  // Placed by the hints themselves, in pixels from the bottom-left, about the arrow's middle.
  GameObject* hint = engine::ui::widget(overlay, "stylemuving", Place::at({0, 0}, {0, 0}, {300, 300}));
  engine::ui::icon(hint, "img", Place::fill(), "swipe_arrow");
  s.ui->UIHowToPlay = overlay;
  s.hidden.push_back(overlay);
}

}  // namespace game::level
