// The splash and title scenes.
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/level/characters.h"
#include "game/level/runner_anim.h"
#include "game/level/screens_parts.h"
#include "game/level/testground.h"
#include "game/screens/ButtonControl.h"
#include "game/screens/SplashControl.h"

namespace game::level {

using engine::GameObject;
using engine::ui::Place;

// Builds the splash and title scenes. The splash is a flat canvas with a SplashControl on it. The
// title first sets up a 3D view, with the track, three posed characters and a camera, then lays a
// canvas over it whose two buttons call ButtonControl through a tested Ref.
void build_splash_scene() {
  GameObject* canvas = screen_canvas("SplashCanvas");
  engine::ui::panel(canvas, "Backdrop", Place::fill(), glm::vec4(0.05f, 0.07f, 0.16f, 1));
  text(canvas, "Title", Place::at({0.5f, 0.5f}, {0, 80}, {1000, 220}), "QUILLO HERO", 160, kGold, true)->outline = 8;
  text(canvas, "Tagline", Place::at({0.5f, 0.5f}, {0, -90}, {900, 90}), "Run the rails. Dodge the inspector.", 50,
       kSoft);
  canvas->add<SplashControl>();
}

// The title screen stands in front of three of the cast on the track, so the first thing a
// player sees is the game itself.
void build_title_backdrop() {
  build_testground();
  struct Pose {
    std::string_view key;
    glm::vec3 at;
    float yaw;
  };
  // The camera looks along +z, so a yaw of 180 faces it. The outer two are turned 15 degrees from
  // that, towards the middle, and the centre one stands 0.7 units nearer to the camera.
  for (const Pose& p : {Pose{"nvchinh", {-1.4f, 0, 5.5f}, 165.0f}, Pose{"nvgirl", {0, 0, 4.8f}, 180.0f},
                        Pose{"nv_quillo1", {1.4f, 0, 5.5f}, 195.0f}}) {
    GameObject* model = build_character(p.key, nullptr);
    // The poses give heights relative to the ground's surface, so kGroundTop is added to put the
    // feet on it.
    model->transform.set_position(p.at + glm::vec3(0, kGroundTop, 0));
    model->transform.set_euler_angles({0, p.yaw, 0});
    model->add<engine::Animator>(runner_controller());
    if (GameObject* props = model->find_descendant("props")) props->set_active(false);
  }
  GameObject* cam = GameObject::create("TitleCamera");
  cam->transform.set_position({0, 1.9f, -3.2f});
  cam->transform.look_at({0, 0.45f, 5.0f});
  auto* camera = cam->add<engine::Camera>();
  camera->fov = 55;
  camera->far_plane = 300;
}

void build_title_scene() {
  build_title_backdrop();
  GameObject* canvas = screen_canvas("MainMenuCanvas");
  // Shades at the top and the bottom keep the title and the buttons readable over the 3D view.
  engine::ui::panel(canvas, "TopShade", {{0, 1}, {1, 1}, {0, 0}, {0, 560}, {0.5f, 1}},
                    glm::vec4(0.05f, 0.07f, 0.16f, 0.55f));
  // Anchored from 0 to 1 across, with no extra width, so it spans a canvas of any width. Its 760
  // units reach above PLAY, which is placed at 480 and is 220 high.
  engine::ui::panel(canvas, "BottomShade", {{0, 0}, {1, 0}, {0, 0}, {0, 760}, {0.5f, 0}},
                    glm::vec4(0.05f, 0.07f, 0.16f, 0.55f));
  text(canvas, "Title", Place::at({0.5f, 1}, {0, -300}, {1000, 220}), "QUILLO HERO", 160, kGold, true)->outline = 8;
  auto* control = canvas->add<ButtonControl>();
  engine::Ref<ButtonControl> c = control;
  engine::Button* play =
      engine::ui::button(canvas, "PlayGameBtn", Place::at({0.5f, 0}, {0, 480}, {680, 220}), "PLAY", kGreen);
  on_tap(play, "PlayGameBtn", [c] {
    if (c) c->PlayGameBtn("mainlv");
  });
  engine::Button* quit =
      engine::ui::button(canvas, "ExitBtn", Place::at({0.5f, 0}, {0, 220}, {520, 170}), "Quit", kRed);
  on_tap(quit, "ExitBtn", [c] {
    if (c) c->ExitBtn();
  });
}

}  // namespace game::level
