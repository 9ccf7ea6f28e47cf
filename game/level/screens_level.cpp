// The screens of the game level, the title and splash scenes. A portrait phone layout on the
// 1080x1920 reference: counts along the top, the big actions at thumb height, every touch target
// at least 150 units tall.
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "game/data/preferences.h"
#include "game/level/effects_level.h"
#include "game/level/mainlv.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

namespace {

// One builder per panel; the order they are built in is the order they are drawn in.
void build_game_screens() {
  ScreensContext s;
  s.canvas = screen_canvas("ScreensCanvas", 10);
  engine::GameObject* holder = engine::GameObject::create("UImanager");
  s.ui = holder->add<UImanager>();
  s.u = s.ui;
  const HudParts hud = build_hud(s);
  const MenuParts menu = build_menu(s);
  build_loading(s);
  build_revive_offer(s);
  build_end_of_run(s);
  build_new_best(s);
  build_tutorial(s);
  build_shop(s);
  build_box(s);
  build_box_confetti(*s.ui);
  build_counter_zero_fill(*s.ui);
  inthepanelpause* pause = build_pause(s, hud, menu);
  build_settings(s, pause);
  build_character_shop(s, menu);
  build_services(s);
  for (engine::GameObject* o : s.hidden) o->set_active(false);
}

}  // namespace

void build_screens() {
  build_sound_player();
  build_intro_scenery();
  build_game_screens();
}

void register_screen_scenes(engine::Engine& eng) {
  // The first scenes have no saved-data keeper; they take the player's settings themselves.
  eng.register_scene("Splash", [] {
    preferences::apply();
    build_splash_scene();
  });
  eng.register_scene("MainMenu", [] {
    preferences::apply();
    build_title_scene();
    build_launch_services();
  });
}

}  // namespace game::level
