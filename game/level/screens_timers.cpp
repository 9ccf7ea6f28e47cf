// The in-run power-up display: one bar per timed power-up, each on its own pill with the same
// icon as the item on the track, stacked down the left edge; and the headstart button with its
// count at thumb height.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::ui::Place;

namespace {

void set_scale(GameObject& o, float s) {
  if (auto* r = o.get<engine::UIRect>()) r->scale = glm::vec2(s);
}
void set_alpha(GameObject& o, float a) {
  if (auto* r = o.get<engine::UIRect>()) r->alpha = a;
}

// The headstart button's answer to a tap: it swells under the finger, then shrinks away as the
// flight takes off, and stays gone until the button is offered again ("clic" back to false).
std::shared_ptr<const engine::AnimatorController> headstart_controller() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto rest = std::make_shared<engine::Clip>("idle", true);
    rest->value("btnitemfly", {{0.0f, 1.0f}, {1.0f, 1.0f}}, set_scale)
        .value("btnitemfly", {{0.0f, 1.0f}, {1.0f, 1.0f}}, set_alpha);
    auto clic = std::make_shared<engine::Clip>("clic", false);
    clic->value("btnitemfly", {{0.0f, 1.0f}, {0.12f, 1.25f}, {0.45f, 0.0f}}, set_scale, engine::Interp::smooth)
        .value("btnitemfly", {{0.0f, 1.0f}, {0.15f, 1.0f}, {0.45f, 0.0f}}, set_alpha);
    engine::AnimLayer layer;
    layer.states.resize(2);
    layer.states[0].name = "idle";
    layer.states[0].clip = rest;
    layer.states[1].name = "clic";
    layer.states[1].clip = clic;
    layer.entry = "idle";
    layer.transitions.push_back({.from = "idle", .to = "clic", .when = {{"clic", true}}, .blend = 0});
    layer.transitions.push_back({.from = "clic", .to = "idle", .when = {{"clic", false}}, .blend = 0});
    auto c = std::make_shared<engine::AnimatorController>();
    c->layers.push_back(std::move(layer));
    c->flags = {{"clic", false}};
    return c;
  }();
  return controller;
}

}  // namespace

GameObject* build_timer_panels(ScreensContext& s, GameObject* hud) {
  UImanager* ui = s.ui;
  // Top of the stack, then one pill every 110 units down.
  constexpr float kTop = 330, kStep = 110;
  auto bar = [&](const char* panel_name, const char* bar_name, const char* icon, int row,
                 engine::Ref<GameObject>& panel) {
    GameObject* pill =
        engine::ui::panel(hud, panel_name, Place::at({0, 0.5f}, {30, kTop - row * kStep}, {430, 96}, {0, 0.5f}),
                          glm::vec4(0, 0, 0, 0.45f), 48);
    engine::ui::icon(pill, "Icon", Place::at({0, 0.5f}, {50, 0}, {84, 84}), icon);
    engine::Slider* slider =
        engine::ui::slider(pill, bar_name, Place::at({0, 0.5f}, {105, 0}, {300, 34}, {0, 0.5f}), 0, 100, 0, kGold);
    // Only the clock moves a bar; a finger on it would change nothing.
    slider->interactable = false;
    if (GameObject* handle = slider->game_object()->find_child("Handle")) handle->set_active(false);
    panel = pill;
    return slider;
  };
  ui->timeriteam = bar("panelslidervan", "timeriteam", "hoverboard", 0, ui->panelslidervan);
  ui->timeriteamhut = bar("panelsliderhut", "timeriteamhut", "magnet", 1, ui->panelsliderhut);
  ui->timeriteamx2 = bar("panelsliderx2", "timeriteamx2", "double_coins", 2, ui->panelsliderx2);
  ui->timeritemgun = bar("panelslidergun", "timeritemgun", "gun", 3, ui->panelslidergun);
  ui->timeriteamgiay = bar("panelslidergiay", "timeriteamgiay", "sneakers", 4, ui->panelslidergiay);
  ui->timeriteambay = bar("panelsliderbay", "timeriteambay", "long_flight", 5, ui->panelsliderbay);

  GameObject* fly = engine::ui::widget(hud, "panelshowitem", Place::at({0, 0}, {40, 260}, {200, 200}, {0, 0}));
  fly->add<engine::Animator>(headstart_controller());
  engine::Button* flybtn = engine::ui::button(fly, "btnitemfly", Place::fill(), "", kOrange);
  engine::ui::icon(flybtn->game_object(), "Icon", Place::fill(20), "long_flight");
  engine::Text* count =
      text(flybtn->game_object(), "Count", Place::at({1, 0}, {-10, 10}, {90, 60}, {1, 0}), "0", 44, glm::vec4(1), true);
  on_tap(flybtn, "ClicOnFly", [u = s.u] {
    if (u) u->ClicOnFly();
  });
  ui->btnitemfly = flybtn->game_object();
  ui->CountItemFly = count;
  ui->panelshowitem = fly;
  return fly;
}

}  // namespace game::level
