/*
 * Sets up a demo scene in three steps: the lit world, then an animated rig in place of the capsule
 * runner, then the widgets. The steps find each other's objects by name, so "Runner" and "Torus"
 * must exist before the later steps look them up. The slider writes the ring's turning speed,
 * which its behaviour reads on each update, and the button plays a click and throws sparkles from
 * wherever the ring is.
 */
#include "game/level/sandbox.h"

#include "game/level/sandbox_extras.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/icons.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace game::level {

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::ui::Place;
namespace mesh = engine::mesh;

// Turns its object about y; the sandbox's slider sets the speed. Only the sandbox uses it.
class Spinner : public engine::Behaviour {
 public:
  // The ring keeps this default until the slider moves, so it has to agree with the slider's
  // starting value and the label's first text, both 90.
  float degrees_per_second = 90.0f;
  void update() override {
    // Scaling by the frame time keeps the speed the same at any frame rate: 90 degrees per second
    // over a 0.02 s frame is 1.8 degrees. World space matters for tilted objects, which would
    // otherwise turn about their own leaning axis.
    transform().rotate({0.0f, degrees_per_second * static_cast<float>(engine::time::delta()), 0.0f},
                       engine::Space::world);
  }
};

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xFFB300 gives 255, 179 and 0, so
// about (1.0, 0.70, 0.0).
glm::vec4 rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
          static_cast<float>(hex & 255) / 255.0f, 1.0f};
}

// Sets only the position; callers that need a rotation or a behaviour apply it to the returned
// object. Shadows are off unless asked for, which keeps the ground, sleepers, rails and houses
// from casting any.
GameObject* thing(const std::string& name, engine::MeshHandle m, Material mat, glm::vec3 at, bool shadow = false) {
  GameObject* o = GameObject::create(name);
  o->transform.set_position(at);
  auto* r = o->add<MeshRenderer>(std::move(m), mat);
  r->cast_shadow = shadow;
  return o;
}

void build_world() {
  engine::Environment& env = engine::renderer().environment();
  env.fog = true;
  env.fog_start = 25.0f;
  env.fog_end = 90.0f;
  // Shadows lie on the track bed (its sleepers' tops) between the houses, on the grass outside.
  engine::renderer().set_ground_probe([](const glm::vec3& p) { return std::abs(p.x) < 4.2f ? 0.19f : 0.0f; });

  GameObject* cam = GameObject::create("Camera");
  cam->transform.set_position({0.0f, 4.6f, -7.5f});
  cam->transform.look_at({0.0f, 1.2f, 8.0f});
  auto* c = cam->add<engine::Camera>();
  c->fov = 60.0f;
  // Well beyond the fog's end at 90, so distant things have faded out before the far plane cuts
  // them off.
  c->far_plane = 150.0f;

  // The ground and a railway bed with three lanes: what the game's track stands on.
  thing("Ground", mesh::plane({80.0f, 240.0f}), Material::opaque(rgb(0x7CB342)), {0.0f, 0.0f, 80.0f});
  // The bed is 8.4 wide, so its edges lie at x = -4.2 and 4.2, the same limit the ground probe
  // tests. Change one and the other must follow, or shadows near the edge float or sink.
  thing("TrackBed", mesh::box({8.4f, 0.1f, 240.0f}), Material::opaque(rgb(0xA1887F)), {0.0f, 0.05f, 80.0f});
  // Sleepers are 0.08 high and centred at y = 0.14, so they reach from the bed's top at 0.10 up to
  // 0.18. The probe answers 0.19, just above them.
  const auto sleeper = mesh::box({1.9f, 0.08f, 0.32f}, rgb(0x6D4C41));
  const auto rail = mesh::box({0.09f, 0.12f, 240.0f}, rgb(0xB0BEC5));
  for (int lane = -1; lane <= 1; ++lane) {
    // Lane centres fall at x = -2.6, 0 and 2.6; whatever stands on a lane uses the same numbers.
    const float x = static_cast<float>(lane) * 2.6f;
    // At 1.1 apart the sleepers run from z = -6 to 91.9. The last is over 99 units from the camera
    // at z = -7.5, past the fog's end, so the row has no visible stop.
    for (int k = 0; k < 90; ++k)
      thing("Sleeper", sleeper, Material::opaque(), {x, 0.14f, static_cast<float>(k) * 1.1f - 6.0f});
    thing("Rail", rail, Material::opaque(), {x - 0.7f, 0.2f, 80.0f});
    thing("Rail", rail, Material::opaque(), {x + 0.7f, 0.2f, 80.0f});
  }

  // A wagon on the left lane, one merged mesh: body, windows, roof, wheels.
  std::vector<mesh::Part> wagon{
      {mesh::bevelled_box({2.2f, 2.6f, 9.0f}, 0.25f), {0.0f, 1.75f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x1E88E5)},
      {mesh::bevelled_box({2.3f, 0.35f, 9.1f}, 0.15f), {0.0f, 3.1f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xECEFF1)},
      {mesh::box({2.25f, 0.7f, 7.6f}), {0.0f, 2.15f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xB3E5FC)},
      {mesh::box({2.26f, 0.18f, 9.0f}), {0.0f, 1.0f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xFDD835)},
  };
  // Each cylinder is laid on its side by the 90 degree turn about z and spans the wagon's width,
  // so one part serves as a pair of wheels.
  for (float z : {-3.2f, -2.2f, 2.2f, 3.2f}) {
    wagon.push_back(
        {mesh::cylinder(0.4f, 2.0f), {0.0f, 0.45f, z}, {0.0f, 0.0f, 90.0f}, glm::vec3(1.0f), rgb(0x37474F)});
  }
  // The window band is 2.25 wide against the body's 2.2, so it stands 0.025 proud on each side;
  // flush faces would flicker against each other.
  thing("Wagon", mesh::merge(wagon, "wagon"), Material::opaque(), {-2.6f, 0.0f, 14.0f}, true);

  thing("RedBox", mesh::bevelled_box({1.4f, 1.4f, 1.4f}, 0.12f), Material::opaque(rgb(0xE53935)), {2.6f, 0.9f, 6.0f},
        true)
      ->transform.set_euler_angles({0.0f, 25.0f, 0.0f});
  // The posts are 1.1 high and centred at 0.55, so their feet are at the mesh's y = 0. Placing the
  // object at y = 0.1 rests them on top of the bed.
  thing("Barrier",
        mesh::merge({{mesh::box({2.0f, 0.3f, 0.2f}), {0.0f, 1.0f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xFFFFFF)},
                     {mesh::box({2.0f, 0.3f, 0.21f}), {0.0f, 0.62f, 0.0f}, {}, glm::vec3(1.0f), rgb(0xE53935)},
                     {mesh::box({0.15f, 1.1f, 0.15f}), {-0.85f, 0.55f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x90A4AE)},
                     {mesh::box({0.15f, 1.1f, 0.15f}), {0.85f, 0.55f, 0.0f}, {}, glm::vec3(1.0f), rgb(0x90A4AE)}},
                    "barrier"),
        Material::opaque(), {0.0f, 0.1f, 20.0f}, true);
  thing("BlueSphere", mesh::sphere(0.8f), Material::opaque(rgb(0x3949AB)), {2.6f, 1.4f, 12.0f}, true);
  thing("GlassSphere", mesh::sphere(0.7f), Material::transparent({0.6f, 0.9f, 1.0f, 0.45f}), {-0.9f, 2.6f, 9.0f}, true);

  // The power-up ring: spins at the slider's speed; the button bursts sparkles out of it.
  GameObject* torus =
      thing("Torus", mesh::torus(0.8f, 0.2f), Material::emissive(rgb(0xFFB300), 0.35f), {0.0f, 3.3f, 9.0f}, true);
  // The tilt is what makes the spin visible: a ring whose own axis pointed along y would look
  // still while turning.
  torus->transform.set_euler_angles({90.0f, -60.0f, 0.0f});
  torus->add<Spinner>();

  // A row of coins down the middle lane: one mesh and one material, so one instanced draw.
  const auto coin = mesh::merge(
      {{mesh::cylinder(0.42f, 0.09f, glm::vec4(1.0f), 20), {}, {90.0f, 0.0f, 0.0f}, glm::vec3(1.0f), rgb(0xFFC107)},
       {mesh::cylinder(0.28f, 0.11f, glm::vec4(1.0f), 16), {}, {90.0f, 0.0f, 0.0f}, glm::vec3(1.0f), rgb(0xFFE082)}},
      "coin");
  // Coins sit 2.2 apart from z = 11 to 39.6. Each starts 25 degrees further round than the one
  // before, and since all turn at the same speed that offset lasts, so the turn seems to travel
  // down the row.
  for (int k = 0; k < 14; ++k) {
    GameObject* o = thing("Coin", coin, Material::emissive(glm::vec4(1.0f), 0.3f),
                          {0.0f, 0.9f, 11.0f + static_cast<float>(k) * 2.2f}, true);
    o->add<Spinner>()->degrees_per_second = 140.0f;
    o->transform.set_euler_angles({0.0f, static_cast<float>(k) * 25.0f, 0.0f});
  }

  // Stand-in for the hero until the running rig arrives: the animation engineer replaces this
  // object ("Runner") with the rig, standing on the middle lane just ahead of the camera.
  thing("Runner", mesh::capsule(0.38f, 1.6f), Material::opaque(rgb(0xFF7043)), {0.0f, 0.8f, 0.5f}, true);

  // Scenery at the sides fades into the fog.
  const auto house = mesh::bevelled_box({5.0f, 6.0f, 7.0f}, 0.3f);
  const int colours[] = {0xFFCC80, 0xEF9A9A, 0xB39DDB, 0x80CBC4, 0xFFF59D};
  for (int k = 0; k < 10; ++k) {
    const float z = static_cast<float>(k) * 12.0f + 4.0f;
    const glm::vec4 tint = rgb(colours[k % 5]);
    thing("House", house, Material::opaque(tint), {-10.0f, 3.0f, z});
    // The right-hand row is shifted by half the 12 unit spacing and two places in the palette, so
    // neighbours across the track differ: for k = 4 the left house takes colour 4 and the right
    // one colour 1.
    thing("House", house, Material::opaque(rgb(colours[(k + 2) % 5])), {10.0f, 3.0f, z + 6.0f});
  }
}

// The ring must carry a Spinner, because the slider's callback uses it without a check. The click
// may be empty, in which case the button works silently.
void build_ui(GameObject* torus, engine::Ref<engine::AudioSource> click) {
  GameObject* canvas = engine::ui::canvas("SandboxCanvas");

  GameObject* top = engine::ui::panel(canvas, "TopBar", {{0, 1}, {1, 1}, {0, -30}, {-60, 150}, {0.5f, 1}},
                                      {0.08f, 0.1f, 0.2f, 0.62f}, 40.0f);
  engine::ui::icon(top, "CoinIcon", Place::at({0, 0.5f}, {80, 0}, {100, 100}), "coin");
  engine::Text* title =
      engine::ui::label(top, "Title", {{0, 0}, {1, 1}, {50, 0}, {-260, 0}}, "Quillo Hero sandbox", 58.0f);
  title->bold = true;
  title->align = engine::Text::Align::left;
  title->outline = 3.0f;
  engine::ui::icon(top, "KeyIcon", Place::at({1, 0.5f}, {-80, 0}, {90, 90}), "key");

  // Every icon the game paints, so a glance shows that they read at HUD size.
  GameObject* shelf = engine::ui::panel(canvas, "IconShelf", {{0, 1}, {1, 1}, {0, -200}, {-60, 130}, {0.5f, 1}},
                                        {1.0f, 1.0f, 1.0f, 0.55f}, 40.0f);
  const auto& names = engine::icon_names();
  // Every icon is centred in its own equal slice of the shelf: with ten names the anchors would be
  // 0.05, 0.15 and so on up to 0.95. An empty list never reaches the loop, so the step goes
  // unused.
  const float step = 1.0f / static_cast<float>(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const float a = step * (static_cast<float>(i) + 0.5f);
    engine::ui::icon(shelf, names[i], Place::at({a, 0.5f}, {0, 0}, {88, 88}), names[i]);
  }

  GameObject* bottom = engine::ui::panel(canvas, "Controls", {{0, 0}, {1, 0}, {0, 30}, {-60, 420}, {0.5f, 0}},
                                         {0.08f, 0.1f, 0.2f, 0.62f}, 44.0f);
  engine::Text* speed =
      engine::ui::label(bottom, "SpinLabel", {{0, 1}, {1, 1}, {0, -60}, {-80, 70}}, "Spin 90°/s", 46.0f);
  speed->outline = 2.5f;
  engine::Slider* slider = engine::ui::slider(bottom, "SpinSlider", {{0, 1}, {1, 1}, {0, -150}, {-120, 70}}, 0.0f,
                                              360.0f, 90.0f, rgb(0xFFB300));
  slider->whole_numbers = true;
  // The callbacks hold a reference they can test instead of a bare pointer, since the ring may be
  // destroyed while the widgets remain. The slider then still updates its label.
  engine::Ref<GameObject> ring = torus;
  slider->on_value_changed.push_back([ring, speed](float v) {
    if (ring) ring->get<Spinner>()->degrees_per_second = v;
    // The slider moves in whole numbers, so the cast to int drops nothing.
    speed->text = "Spin " + std::to_string(static_cast<int>(v)) + "°/s";
  });

  engine::Button* sparkle = engine::ui::button(bottom, "SparkleButton", Place::at({0.5f, 0}, {0, 120}, {520, 150}),
                                               "Sparkle!", rgb(0x43A047));
  sparkle->add_listener([ring, click] {
    // The sound comes before the ring test, so a press still clicks when there is no ring left to
    // sparkle.
    if (auto* s = click.get()) s->play();
    if (!ring) return;
    engine::spawn_burst(engine::BurstSettings::sparkles(), ring->transform.position());
  });
}

void build_sandbox() {
  build_world();
  const SandboxExtras extras = sandbox_add_rig_and_sound(engine::find_object("Runner"));
  build_ui(engine::find_object("Torus"), extras.click);
}

}  // namespace

void register_sandbox(engine::Engine& eng) { eng.register_scene("sandbox", build_sandbox); }

}  // namespace game::level
