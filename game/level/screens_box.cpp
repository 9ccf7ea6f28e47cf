// The mystery box: a box that wobbles until it is tapped, then jumps open over spinning rays and
// shows its prize; Continue takes the player on. The animation is the controller's own ("box",
// "open", the opening state "mian"), reaching the box's widgets from the controller's object.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/level/screens_parts.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;
using engine::Interp;
using engine::Text;
using engine::ui::Place;

namespace {

using Setter = engine::Clip::ValueSetter;

// The setter ignores the object the clip hands it and writes to the widget it captured, which is
// why the tracks below can leave their path empty. The captured Ref is tested on each call, so a
// track does nothing once its widget is gone.
Setter rotation_of(engine::Ref<GameObject> o) {
  return [o](GameObject&, float v) {
    if (o) o->get<engine::UIRect>()->rotation = v;
  };
}
Setter scale_of(engine::Ref<GameObject> o) {
  return [o](GameObject&, float v) {
    if (o) o->get<engine::UIRect>()->scale = glm::vec2(v);
  };
}
Setter alpha_of(engine::Ref<GameObject> o) {
  return [o](GameObject&, float v) {
    if (o) o->get<engine::UIRect>()->alpha = v;
  };
}

// With both flags false the box rests in "hidden". Raising "box" moves it to "shown", raising
// "open" then plays "mian", and "opened" follows without a flag. Transitions have no blend to
// smooth a jump, so each clip's last values have to match the first values of the clip after it.
std::shared_ptr<const engine::AnimatorController> box_controller(GameObject* box, GameObject* rays) {
  const engine::Ref<GameObject> b = box, r = rays;
  auto state = [](const char* name, std::shared_ptr<engine::Clip> clip) {
    engine::AnimState st;
    st.name = name;
    st.clip = std::move(clip);
    return st;
  };
  auto hidden = std::make_shared<engine::Clip>("hidden");
  // Scale, rotation and ray alpha are all put back here, so a box shown a second time doesn't keep
  // the enlarged scale or visible rays of the last opening.
  hidden->value("", {{0.0f, 1.0f}}, scale_of(b)).value("", {{0.0f, 0.0f}}, rotation_of(b));
  hidden->value("", {{0.0f, 0.0f}}, alpha_of(r)).set_length(0.1f);
  // Closed, it rocks on the spot to be tapped.
  auto shown = std::make_shared<engine::Clip>("shown", true);
  // First and last keys are equal, here and in the scale track, so the rocking repeats without a
  // jerk.
  shown->value("", {{0.0f, 0.0f}, {0.4f, -7.0f}, {1.2f, 7.0f}, {1.6f, 0.0f}}, rotation_of(b), Interp::smooth);
  shown->value("", {{0.0f, 1.0f}, {0.8f, 1.05f}, {1.6f, 1.0f}}, scale_of(b), Interp::smooth);
  shown->value("", {{0.0f, 0.0f}}, alpha_of(r));
  // Opening: a squash, a jump to full size and the rays fading in.
  auto mian = std::make_shared<engine::Clip>("mian");
  // The end values, scale 1.12, box rotation 0, ray alpha 1 and ray rotation 30, are the ones
  // "opened" starts from. Change them in both clips together.
  mian->value("", {{0.0f, 1.0f}, {0.15f, 0.85f}, {0.45f, 1.3f}, {0.9f, 1.12f}}, scale_of(b), Interp::smooth);
  mian->value("", {{0.0f, 0.0f}, {0.2f, -14.0f}, {0.45f, 10.0f}, {0.9f, 0.0f}}, rotation_of(b), Interp::smooth);
  mian->value("", {{0.0f, 0.0f}, {0.9f, 1.0f}}, alpha_of(r));
  mian->value("", {{0.0f, 0.0f}, {0.9f, 30.0f}}, rotation_of(r));
  auto opened = std::make_shared<engine::Clip>("opened", true);
  opened->value("", {{0.0f, 1.12f}}, scale_of(b)).value("", {{0.0f, 0.0f}}, rotation_of(b));
  opened->value("", {{0.0f, 1.0f}}, alpha_of(r));
  // From 30 to 390 is one full turn in 12 seconds, so the repeat lands on the same angle and the
  // seam can't be seen.
  opened->value("", {{0.0f, 30.0f}, {12.0f, 390.0f}}, rotation_of(r));

  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  layer.states = {state("hidden", hidden), state("shown", shown), state("mian", mian), state("opened", opened)};
  layer.entry = "hidden";
  layer.transitions.push_back({"hidden", "shown", {{"box", true}}, 0.0f});
  layer.transitions.push_back({"shown", "mian", {{"open", true}}, 0.0f});
  layer.transitions.push_back({"mian", "opened", {}, 0.0f, 1.0f});
  // Dropping "box" leads back to "hidden" from whichever state is playing, so the box can be
  // closed halfway through its opening.
  layer.transitions.push_back({"*", "hidden", {{"box", false}}, 0.0f});
  c->layers.push_back(std::move(layer));
  c->flags = {{"box", false}, {"open", false}};
  return c;
}

}  // namespace

void build_box(ScreensContext& s) {
  UImanager* ui = s.ui;
  engine::Ref<UImanager> u = s.u;
  GameObject* panel = engine::ui::panel(s.canvas, "panelbox", Place::fill(), glm::vec4(0.02f, 0.03f, 0.1f, 0.93f));
  panel->get<engine::Image>()->blocks_pointer = true;
  ui->panelbox = panel;

  // The rays behind the opened box: eight bars through its middle, turning slowly.
  GameObject* rays = engine::ui::widget(panel, "showieffcts", Place::at({0.5f, 0.5f}, {0, 60}, {880, 880}));
  // Each bar crosses the middle and shows as two opposite rays, so half a circle of steps is
  // enough: 8 bars times 22.5 degrees is 180, giving 16 evenly spaced rays.
  for (int i = 0; i < 8; ++i) {
    GameObject* ray = engine::ui::panel(rays, "Ray", Place::at({0.5f, 0.5f}, {0, 0}, {70, 880}),
                                        glm::vec4(1.0f, 0.85f, 0.3f, 0.28f), 35);
    ray->get<engine::UIRect>()->rotation = 22.5f * static_cast<float>(i);
  }
  GameObject* glow = engine::ui::panel(rays, "Glow", Place::at({0.5f, 0.5f}, {0, 0}, {520, 520}),
                                       glm::vec4(1, 0.9f, 0.5f, 0.22f), 260);
  (void)glow;
  ui->showieffcts = rays;

  Text* hint =
      text(panel, "TapHint", Place::at({0.5f, 1}, {0, -330}, {940, 110}), "Tap the box to open it", 66, kGold, true);
  (void)hint;
  ui->showtexbox = text(panel, "showtexbox", Place::at({0.5f, 1}, {0, -230}, {900, 100}), "You won", 70, kSoft, true);
  // The prize: its picture and its words.
  GameObject* prize = engine::ui::widget(panel, "Prize", Place::at({0.5f, 1}, {0, -380}, {960, 170}));
  // Only the first entry spells out std::pair; it fixes the element type for the braced ones after
  // it. The three icons share one spot and start inactive, so just one should be active at a time.
  for (const auto& [name, icon] :
       {std::pair{"PrizeCoins", "coin"}, {"PrizeBoards", "hoverboard"}, {"PrizeKey", "key"}}) {
    engine::ui::icon(prize, name, Place::at({0, 0.5f}, {90, 0}, {150, 150}), icon)->set_active(false);
  }
  ui->yourrandumitembox =
      text(prize, "yourrandumitembox", Place::at({0, 0.5f}, {190, 0}, {740, 150}, {0, 0.5f}), "", 92, kGold, true);
  ui->yourrandumitembox->align = Text::Align::left;

  // The button itself is transparent, and its Icon child is what the player sees. The clips move
  // the button, and the icon follows as its child. It is built after the rays so that it draws
  // over them.
  engine::Button* box =
      engine::ui::button(panel, "btnbox", Place::at({0.5f, 0.5f}, {0, 60}, {500, 500}), "", glm::vec4(1, 1, 1, 0));
  box->pressed_tint = glm::vec4(1);
  engine::ui::icon(box->game_object(), "Icon", Place::fill(10), "mystery_box");
  on_tap(box, "tabtothebox", [u] {
    if (u) u->tabtothebox();
  });
  engine::Button* close = engine::ui::button(panel, "btnclosebox",
                                             Place::at({0.5f, 0}, {0, 220}, {600, 170}, {0.5f, 0}), "Continue", kGreen);
  on_tap(close, "tabtoclosebox", [u] {
    if (u) u->tabtoclosebox();
  });
  ui->btnclosebox = close->game_object();

  // The animator sits on the UImanager's object, outside the panel, so switching the panel off
  // doesn't switch it off too. It starts disabled: the flags alone won't move the box until it is
  // enabled.
  auto* anim = ui->game_object()->add<engine::Animator>(box_controller(box->game_object(), rays));
  anim->set_enabled(false);
  // The panel is switched off by build_game_screens after the last builder has run, so later
  // builders still find it active.
  s.hidden.push_back(panel);
}

}  // namespace game::level
