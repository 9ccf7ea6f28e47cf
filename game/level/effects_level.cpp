#include "game/level/effects_level.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/effects/BollEffcts.h"
#include "game/effects/UiBoxEffct.h"
#include "game/effects/autoscale.h"
#include "game/effects/shader.h"
#include "game/screens/UImanager.h"

namespace game::level {

namespace {

using engine::GameObject;

constexpr const char* kConfettiPiece = "effects/bum";

// One piece of confetti: a small bright square, flung from the box's middle.
GameObject* confetti_piece() {
  static int n = 0;
  static const glm::vec4 kColours[] = {
      {1.0f, 0.85f, 0.3f, 1}, {0.3f, 0.8f, 1.0f, 1}, {1.0f, 0.4f, 0.6f, 1}, {0.5f, 1.0f, 0.5f, 1}};
  GameObject* o = GameObject::create("bum");
  o->set_tag("bum");
  o->add<engine::UIRect>(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(40.0f));
  o->add<engine::Image>(kColours[n++ % 4], 6.0f);
  o->add<UiBoxEffct>();
  return o;
}

}  // namespace

GameObject* build_runner_shadow(GameObject* runner) {
  GameObject* spot = GameObject::create("shader");
  spot->add<shader>()->playertaget = runner;
  // Shadows are drawn on the ground the renderer is told of; near the runner that is this spot.
  if (engine::Renderer* r = engine::Renderer::find()) {
    engine::Ref<GameObject> at = spot;
    r->set_ground_probe([at](const glm::vec3& p) {
      const GameObject* s = at.get();
      if (!s) return 0.0f;
      const glm::vec3 q = s->transform.position();
      const float dx = p.x - q.x, dz = p.z - q.z;
      return dx * dx + dz * dz < 1.5f * 1.5f ? q.y : 0.0f;
    });
  }
  return spot;
}

void build_counter_zero_fill(UImanager& ui) {
  if (!ui.panelcoin) return;
  // Its own object, made after the screen controller's: it pads what the controller wrote this frame.
  GameObject* o = GameObject::create("autoscale", ui.panelcoin.get());
  auto* a = o->add<autoscale>();
  a->distance = ui.cointxt;
  a->valuecointxt = ui.coinmain;
}

void build_box_confetti(UImanager& ui) {
  if (!ui.showieffcts) return;
  engine::Engine& eng = *engine::Engine::current();
  if (!eng.find_template(kConfettiPiece)) eng.register_template(kConfettiPiece, confetti_piece);
  GameObject* emitter =
      engine::ui::widget(ui.showieffcts.get(), "imgshow", engine::ui::Place::at({0.5f, 0.5f}, {0, 0}, {10, 10}));
  emitter->add<UiBoxEffct>()->intance = eng.find_template(kConfettiPiece);
}

void add_blast_swell(GameObject* flash) {
  // Slower than the effect's own default: the blast fills a lane, not the screen.
  if (flash) flash->add<BollEffcts>()->speed = 1.5f;
}

}  // namespace game::level
