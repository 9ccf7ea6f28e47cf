// What the run looks like through the camera: drawn on a real GL context while the built-in
// player runs, in portrait and landscape and through both flights, no picture is mostly one flat
// colour (the inside of a sign, a wall, a hill or a train pressed against the lens), and in no
// frame does the lens cut into solid scenery.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/driver.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/hooks.h"
#include "game/chase/ViewClear.h"
#include "game/class_state.h"
#include "game/game.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/track/Makesupway.h"
#include "tests/engine/render/gl_support.h"
#include "tests/support/support.h"

namespace {

// Drawn into the shared 540×960 window: landscape is a 16:9 strip of it.
struct Shape {
  int width, height;
  uint64_t seed;
};

class PicturesOfTheRun : public ::testing::TestWithParam<Shape> {
 protected:
  void TearDown() override { game::reset_class_state(); }
};

bool press(const std::string& name) {
  engine::GameObject* o = game::autoplay::field_object(name);
  if (engine::Button* b = o ? o->get<engine::Button>() : nullptr) return b->click();
  return engine::click_button(name);
}

// The share of the picture's pixels that lie within 8/255 of one colour, at most: pixels are
// counted in cubes 16 levels wide, on two grids half a cube apart.
float flattest_share(const engine::Picture& pic) {
  int most = 0, total = 0;
  for (int offset : {0, 8}) {
    static std::array<int, 17 * 17 * 17> bins;
    bins.fill(0);
    total = 0;
    for (int y = 0; y < pic.height; y += 2) {
      for (int x = 0; x < pic.width; x += 2) {
        const uint8_t* p = pic.at_bottom_left(x, y);
        const int i = (p[0] + offset) / 16 * 289 + (p[1] + offset) / 16 * 17 + (p[2] + offset) / 16;
        most = std::max(most, ++bins[static_cast<size_t>(i)]);
        ++total;
      }
    }
  }
  return total > 0 ? static_cast<float>(most) / static_cast<float>(total) : 0;
}

// An item put just ahead of the runner, in his lane and at his height.
bool give(engine::Template game::Makesupway::*item) {
  game::Makesupway* track = game::Makesupway::makemap.get();
  game::Playermuving* p = game::Playermuving::player.get();
  if (!track || !p) return false;
  return engine::instantiate(track->*item, p->transform().position() + glm::vec3(0, 0, 3)) != nullptr;
}

TEST_P(PicturesOfTheRun, NoFrameIsMostlyOneColourNorCutByTheLensFlightsIncluded) {
  const Shape shape = GetParam();
  engine::Window* window = gl_support::shared_window();
  ASSERT_NE(window, nullptr);
  window->make_current();
  game::reset_class_state();
  testing_support::TempDir dir;
  engine::EngineConfig cfg;
  cfg.seed = shape.seed;
  cfg.width = shape.width;
  cfg.height = shape.height;
  engine::Engine eng(cfg);
  eng.add_system<engine::Store>((dir.path() / "progress.db").string());
  game::register_game(eng, engine::AudioOutput::null);
  engine::store().set_int("hd", 1);  // past the first game's slow start
  ASSERT_TRUE(engine::renderer().attach_gl());
  engine::renderer().set_enabled(false);
  engine::GameHooks hooks;
  game::autoplay::install_hooks(hooks);
  eng.load_scene_now("mainlv");
  auto bot = hooks.make_autoplayer();
  const engine::Camera* cam = nullptr;
  const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
  int drawn = 0, flight_pictures = 0, cut_frames = 0, worst_frame = -1;
  float worst = 0;
  // 0: before the jetpack, 1: given, 2: flown and over, 3: the long flight given.
  int phase = 0;
  float over_at = 0;
  bool jetpack_flown = false, long_flown = false;
  std::vector<engine::MeshRenderer*> cut;
  for (int f = 0; f < 75 * 60; ++f) {
    bot->before_frame(eng, press);
    const game::Playermuving* p = game::Playermuving::player.get();
    const bool flying = game::ManageritemFlags::baycoin || game::ManageritemFlags::baylongcoin;
    jetpack_flown = jetpack_flown || (phase == 1 && game::ManageritemFlags::baycoin);
    long_flown = long_flown || (phase == 3 && game::ManageritemFlags::baylongcoin);
    // Some way in, among trains, bridges and poles: a jetpack; a while after it, a long flight.
    if (p && game::Playermuving::isplay) {
      const float z = p->transform().position().z;
      if (phase == 0 && z > 150 && give(&game::Makesupway::makeitembay)) {
        phase = 1;
      } else if (phase == 1 && jetpack_flown && !flying) {
        phase = 2;
        over_at = z;
      } else if (phase == 2 && z > over_at + 150 && give(&game::Makesupway::makeitembaylong)) {
        phase = 3;
      }
    }
    const bool draw = game::Playermuving::isplay && (f % 20 == 0 || (flying && f % 5 == 0));
    engine::renderer().set_enabled(draw);
    eng.frame(1.0 / 60.0);
    if (!cam) cam = engine::renderer().main_camera();
    if (!cam) continue;
    // Whatever the lens reaches into is see-through by the time the frame is drawn.
    game::ViewClear::cut_by_lens(*cam, aspect, 0, cut);
    std::erase_if(cut,
                  [](const engine::MeshRenderer* r) { return r->material.kind != engine::Material::Kind::opaque; });
    if (!cut.empty() && cut_frames++ < 3) {
      ADD_FAILURE() << "frame " << f << ": the lens cuts " << cut.front()->game_object()->name() << " under "
                    << (cut.front()->game_object()->parent() ? cut.front()->game_object()->parent()->name() : "");
    }
    if (!draw) continue;
    ++drawn;
    if (flying) ++flight_pictures;
    const engine::Picture pic = engine::renderer().read_pixels();
    const float share = flattest_share(pic);
    if (share > worst) {
      worst = share;
      worst_frame = f;
      // QUILLO_VIEW_PICTURES=DIR keeps the flattest picture for a look.
      if (const char* keep = std::getenv("QUILLO_VIEW_PICTURES"))
        engine::write_png(std::string(keep) + "/flattest_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png", pic);
    }
  }
  engine::renderer().set_enabled(false);
  EXPECT_TRUE(jetpack_flown && long_flown) << "jetpack " << jetpack_flown << ", long flight " << long_flown;
  EXPECT_GT(drawn, 150);
  EXPECT_GT(flight_pictures, 100);
  EXPECT_EQ(cut_frames, 0);
  EXPECT_LE(worst, 0.5f) << "frame " << worst_frame;
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, PicturesOfTheRun,
                         ::testing::Values(Shape{540, 960, 1}, Shape{540, 304, 2}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
