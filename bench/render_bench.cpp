// Frames per second and draw calls of a busy scene on the CPU rasteriser (llvmpipe): 300 boxes,
// 500 coins of one mesh, and a full UI canvas, at the phone's 540x960. The counters are the
// figures to watch: draw calls must stay low (instancing), frames per second above 60.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/icons.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/level/icons.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::ui::Place;

// Construction runs in a fixed order: window, engine, UI, renderer, GL, then the objects. A step
// that fails returns early and leaves ok false, which BM_BusyFrame turns into a skipped benchmark.
struct Scene {
  engine::Window window;
  // Declared after the window, so it is destroyed first, while the window still exists.
  std::unique_ptr<engine::Engine> engine;
  bool ok = false;

  Scene() {
    // The last argument 0 keeps a value already in the environment, so a run can choose another
    // video driver. It has to be set before the window is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowConfig wc;
    wc.hidden = true;
    wc.samples = 0;  // what the game plays with on a CPU rasteriser
    if (!window.open(wc)) {
      std::cerr << "render_bench: " << window.error() << "\n";
      return;
    }
    engine::EngineConfig cfg;
    // The engine takes the size the window really got in pixels, not the one asked for.
    cfg.width = window.drawable_size().x;
    cfg.height = window.drawable_size().y;
    engine = std::make_unique<engine::Engine>(cfg);
    game::level::register_icons();  // the game's own, as a HUD shows them
    // The UI system is added before the renderer because the renderer is handed a pointer to it as
    // its overlay.
    auto& ui = engine->add_system<engine::UISystem>();
    engine->add_system<engine::Renderer>().set_overlay(&ui);
    if (!engine::renderer().attach_gl()) return;
    build();
    ok = true;
  }

  // Called once, by the constructor after GL is attached; a second call would add the whole scene
  // again and double the load.
  void build() {
    GameObject* cam = GameObject::create("Camera");
    cam->transform.set_position({0, 5, -8});
    cam->transform.look_at({0, 1, 20});
    cam->add<engine::Camera>()->far_plane = 200;
    GameObject::create("Ground")->add<engine::MeshRenderer>(engine::mesh::plane({60, 300}),
                                                            Material::opaque({0.5f, 0.7f, 0.3f, 1}));

    // 300 boxes: one bevelled mesh in many colours, a plain box once far away.
    const auto crate = engine::mesh::with_lod(engine::mesh::bevelled_box({1.6f, 1.6f, 1.6f}, 0.15f, glm::vec4(1), 2),
                                              engine::mesh::box(glm::vec3(1.6f)), 30.0f);
    // Ten columns 3 units apart, centred on x = 0 (-13.5 to 13.5), and thirty rows 5 units apart.
    // Box 299 is column 9 of row 29, at x 13.5 and z 145, within the camera's far plane of 200.
    for (int i = 0; i < 300; ++i) {
      GameObject* o = GameObject::create("Box");
      o->transform.set_position({static_cast<float>(i % 10) * 3.0f - 13.5f, 0.8f, static_cast<float>(i / 10) * 5.0f});
      // Spreads the headings over 0 to 89 degrees without a random source, so each run draws the
      // same picture: box 3 gets 111 % 90 = 21 degrees.
      o->transform.set_euler_angles({0, static_cast<float>(i * 37 % 90), 0});
      // Seven tints, t from 0 to 6/7, so the boxes share a mesh but not a colour.
      const float t = static_cast<float>(i % 7) / 7.0f;
      auto* r = o->add<engine::MeshRenderer>(crate, Material::opaque({0.4f + 0.5f * t, 0.3f, 0.9f - 0.6f * t, 1}));
      // Every third box casts a shadow, 100 of the 300, which keeps the shadow work at a fixed
      // share.
      r->cast_shadow = i % 3 == 0;
    }
    // 500 coins down three lanes: rim and face up close, a plain eight-sided disc far away.
    const auto coin = engine::mesh::with_lod(
        engine::mesh::merge({{engine::mesh::cylinder(0.42f, 0.09f, glm::vec4(1), 16),
                              {},
                              {90, 0, 0},
                              glm::vec3(1),
                              {1, 0.76f, 0.03f, 1}},
                             {engine::mesh::cylinder(0.28f, 0.11f, glm::vec4(1), 16),
                              {},
                              {90, 0, 0},
                              glm::vec3(1),
                              {1, 0.88f, 0.5f, 1}}},
                            "coin"),
        engine::mesh::merge(
            {{engine::mesh::cylinder(0.42f, 0.09f, glm::vec4(1), 8), {}, {90, 0, 0}, glm::vec3(1), {1, 0.8f, 0.1f, 1}}},
            "far_coin"),
        25.0f);
    // Three coins to a row at x -2.6, 0 and 2.6, the rows 1 unit apart. Coin 499 is in the middle
    // lane (499 % 3 = 1) of row 166, so the last row has two coins.
    for (int i = 0; i < 500; ++i) {
      GameObject* o = GameObject::create("Coin");
      o->transform.set_position({static_cast<float>(i % 3 - 1) * 2.6f, 1.0f, static_cast<float>(i / 3) * 1.0f});
      o->add<engine::MeshRenderer>(coin, Material::emissive(glm::vec4(1), 0.3f));
    }

    // A full HUD and a shop strip: bars, counters, icons, buttons, a slider, a carousel.
    GameObject* canvas = engine::ui::canvas("Canvas");
    GameObject* top =
        engine::ui::panel(canvas, "Top", {{0, 1}, {1, 1}, {0, -20}, {-40, 180}, {0.5f, 1}}, {0, 0, 0, 0.5f}, 40);
    const char* counters[] = {"coin", "key", "hoverboard", "mystery_box"};
    for (int i = 0; i < 4; ++i) {
      // The centres of four equal columns: 0.125, 0.375, 0.625 and 0.875 of the bar's width.
      const float a = 0.125f + 0.25f * static_cast<float>(i);
      engine::ui::icon(top, counters[i], Place::at({a, 0.5f}, {-60, 0}, {90, 90}), counters[i]);
      engine::ui::label(top, "Count", Place::at({a, 0.5f}, {40, 0}, {140, 80}), std::to_string(1234 * (i + 1)), 48)
          ->outline = 3;
    }
    engine::ui::label(canvas, "Score", Place::at({0.5f, 1}, {0, -260}, {900, 120}), "0004521", 110)->outline = 5;
    const auto& names = engine::icon_names();
    // One slot per icon name, so the UI load grows with that list. The anchors step by a tenth of
    // the canvas width from 0.05; the tenth slot sits at 0.95, and further ones would be centred
    // past the right edge.
    for (size_t i = 0; i < names.size(); ++i) {
      GameObject* slot = engine::ui::panel(canvas, "PowerUp",
                                           Place::at({0.05f + 0.1f * static_cast<float>(i), 0.7f}, {0, 0}, {96, 140}),
                                           {1, 1, 1, 0.4f}, 24);
      engine::ui::icon(slot, names[i], Place::at({0.5f, 0.6f}, {0, 0}, {80, 80}), names[i]);
      engine::ui::slider(slot, "Timer", Place::at({0.5f, 0.15f}, {0, 0}, {80, 20}), 0, 1, 0.6f, {0.3f, 0.9f, 0.3f, 1});
    }
    engine::ScrollView* shop = engine::ui::scroll_view(canvas, "Shop", {{0, 0}, {1, 0}, {0, 360}, {0, 420}, {0.5f, 0}});
    // Cards are 320 wide and 360 apart, which leaves gaps of 40. The eighth is offset by 2520, so
    // the strip is much wider than the view and part of it lies outside.
    for (int i = 0; i < 8; ++i) {
      GameObject* card = engine::ui::panel(shop->content->game_object(), "Card",
                                           Place::at({0.5f, 0.5f}, {static_cast<float>(i) * 360.0f, 0}, {320, 400}),
                                           {0.2f, 0.25f, 0.5f, 0.9f}, 30);
      engine::ui::label(card, "Name", {{0, 1}, {1, 1}, {0, -40}, {-20, 60}}, "Runner " + std::to_string(i + 1), 40);
      engine::ui::button(card, "Buy", Place::at({0.5f, 0}, {0, 70}, {240, 90}), "25,000", {0.2f, 0.7f, 0.2f, 1});
    }
    engine::ui::button(canvas, "Play", Place::at({0.5f, 0}, {0, 200}, {500, 130}), "Play", {0.95f, 0.55f, 0.1f, 1});
    engine::ui::button(canvas, "Pause", Place::at({1, 1}, {-80, -290}, {110, 110}), "II", {0.2f, 0.2f, 0.2f, 0.7f});
    engine::ui::slider(canvas, "Volume", Place::at({0.5f, 0}, {0, 80}, {800, 60}), 0, 1, 0.8f, {1, 0.7f, 0.1f, 1});
  }
};

// Built on the first call and then shared. The benchmark library may call BM_BusyFrame several
// times while it looks for an iteration count, and those calls reuse this scene instead of opening
// a window each time.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_BusyFrame(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("no GL context (llvmpipe with SDL_VIDEODRIVER=offscreen)");
    return;
  }
  // Game time moves by a fixed 1/60 s per iteration however long the drawing takes, so a slow
  // machine simulates the same steps as a fast one.
  for (auto _ : state) {
    s.engine->frame(1.0 / 60.0);
    glFinish();  // the rasteriser's work belongs to the frame
    s.window.swap();
  }
  // Read once after the loop. The four figures below go in as plain counters, not divided by
  // iterations or time.
  const engine::RenderStats& st = engine::renderer().stats();
  // kIsRate divides the count by the measured time: 240 iterations in 2 s are reported as 120.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = st.draw_calls;
  state.counters["instances"] = st.instances;
  state.counters["triangles"] = st.triangles;
  state.counters["ui_quads"] = st.ui_quads;
}
// Wall time, because llvmpipe rasterises on its own threads and the main thread's CPU time would
// leave their work out.
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the log level can be raised first; messages below
// a warning would otherwise mix with the results.
int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::warn);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
