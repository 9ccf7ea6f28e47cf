// The loading screen: the title, the story lines and the loading bar.
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Text;
using engine::ui::Place;

// Fills the canvas with an opaque panel, and hands the UImanager that panel and its progress bar
// for use during loading.
void build_loading(ScreensContext& s) {
  GameObject* canvas = s.canvas;
  UImanager* ui = s.ui;
  GameObject* loading = engine::ui::panel(canvas, "paneloading", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 1));
  ui->paneloading = loading;
  text(loading, "Title", Place::at({0.5f, 1}, {0, -300}, {1000, 200}), "QUILLO HERO", 150, kGold, true)->outline = 8;
  build_intro_text(loading);
  // The range is 0 to 99, so 99 and not 100 is the full bar.
  ui->Ontheloading =
      engine::ui::slider(loading, "Ontheloading", Place::at({0.5f, 0}, {0, 220}, {820, 50}), 0, 99, 0, kGreen);
  // The bar only reports progress; left interactable, it could be dragged by the player.
  ui->Ontheloading->interactable = false;
  text(loading, "Loading", Place::at({0.5f, 0}, {0, 310}, {600, 80}), "Loading...", 56, kSoft);
}

}  // namespace game::level
