#pragma once
// The pieces of the screens' scene data, shared by the files that build them: one builder per
// panel, called in this order by `build_screens` (the order is the drawing order).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/ref.h"
#include "engine/ui/widgets.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {
class UImanager;
class inthepanelpause;
class BuyADS;
class IAPManager;
class LinkGameFullAds;
class MoreGameControl;
}  // namespace game

namespace game::level {

// Colours of the screens.
inline constexpr glm::vec4 kInk{0.07f, 0.09f, 0.19f, 0.94f};
inline constexpr glm::vec4 kCard{0.13f, 0.16f, 0.32f, 0.97f};
inline constexpr glm::vec4 kGreen{0.18f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.56f, 0.12f, 1.0f};
inline constexpr glm::vec4 kBlue{0.2f, 0.5f, 0.95f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.28f, 0.3f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
inline constexpr glm::vec4 kSoft{0.8f, 0.85f, 1.0f, 1.0f};

// A canvas of the game's screens: the whole portrait layout stays in view on any screen, a
// landscape one gaining room at the sides.
engine::GameObject* screen_canvas(const std::string& name, int sort_order = 0);
// Every button of the screens clicks.
void on_tap(engine::Button* b, std::function<void()> action);
// The same for a button bound to the controller's operation `operation`: scripts and tests press
// it by that name.
void on_tap(engine::Button* b, const std::string& operation, std::function<void()> action);
// A label of the screens: outlined, shrinking to fit its box.
engine::Text* text(engine::GameObject* parent, const std::string& name, const engine::ui::Place& p,
                   const std::string& s, float size, glm::vec4 c = glm::vec4(1.0f), bool bold = false);
// A count with its picture: [icon] 123 on a dark pill.
engine::Text* counter(engine::GameObject* parent, const std::string& name, const engine::ui::Place& p,
                      const char* icon);
// A dimmed full-screen layer with a rounded card in the middle: the dialogs.
engine::GameObject* dialog(engine::GameObject* parent, const std::string& name, glm::vec2 card_size,
                           engine::GameObject** card);

// The chosen character as a 3D model on a panel: a stage at `at` (far from the track) whose
// overlay camera draws into the widget `slot`. The stage is shown while the panel needs it;
// `models` holds one model per character, named by its key.
struct CharacterStage {
  engine::GameObject* stage = nullptr;
  engine::GameObject* models = nullptr;
};
CharacterStage build_character_stage(const std::string& name, engine::GameObject* slot, glm::vec3 at);

// What every panel builder of the game level works with.
struct ScreensContext {
  engine::GameObject* canvas = nullptr;
  UImanager* ui = nullptr;
  engine::Ref<UImanager> u;
  // Panels hidden until their moment, in the order they were built (the controller hides the
  // rest at its start).
  std::vector<engine::GameObject*> hidden;
};

// The in-run display; what the pause needs of it.
struct HudParts {
  engine::GameObject* fly = nullptr;
  engine::Button* pause = nullptr;
};
HudParts build_hud(ScreensContext& s);
// The power-up bars on their panels and the headstart button, on the in-run display `hud`;
// returns the button's holder.
engine::GameObject* build_timer_panels(ScreensContext& s, engine::GameObject* hud);

// The main menu; what the pause needs of it.
struct MenuParts {
  engine::GameObject* panel = nullptr;
  engine::Button* play = nullptr;
  engine::Button* shop = nullptr;
  engine::Button* boards = nullptr;
  engine::Button* settings = nullptr;
  engine::Button* characters = nullptr;
};
MenuParts build_menu(ScreensContext& s);

void build_loading(ScreensContext& s);
// The revival offer paid in keys and its "not enough keys" pop-up.
void build_revive_offer(ScreensContext& s);
// The end-of-run tally with its portrait of the character.
void build_end_of_run(ScreensContext& s);
// The new-best banner and its display.
void build_new_best(ScreensContext& s);
// The first game's swipe hints.
void build_tutorial(ScreensContext& s);
// The pause dialog and the resume countdown; returns their controller.
inthepanelpause* build_pause(ScreensContext& s, const HudParts& hud, const MenuParts& menu);
void build_settings(ScreensContext& s, inthepanelpause* pause);
// The item shop with its two pages, and the main menu's hoverboard popup.
void build_shop(ScreensContext& s);
// The mystery box screen and its animation on the controller's own object.
void build_box(ScreensContext& s);
// The character and board shop, its own canvas over the home screen `menu`.
void build_character_shop(ScreensContext& s, const MenuParts& menu);

// The online services: the controllers that live for the whole program (ads, remote
// configuration and the back key), made once; with the reminder too, once per launch.
void build_program_services();
void build_launch_services();
// Those, the coin packs, the earn panel's pop-up and no-internet notice, and the more-games menu
// with the two full-screen promotions over it.
struct ServicesParts {
  IAPManager* iap = nullptr;
  BuyADS* buyads = nullptr;
  MoreGameControl* more = nullptr;
  LinkGameFullAds* link = nullptr;
};
ServicesParts build_services(ScreensContext& s);

// The sound player: the eleven sources of the game, the crash and the horn.
engine::GameObject* build_sound_player();
// The story text that rises over the loading screen.
engine::GameObject* build_intro_text(engine::GameObject* parent);
// The intro scenery at the start line: the parked train, the waiting inspector, passing trains.
void build_intro_scenery();
// The title scene's own pieces.
void build_splash_scene();
void build_title_scene();

}  // namespace game::level
