// The level's cost to draw: the whole game on the level with the built-in player, and every
// frame held to the triangle and draw-call budget of a phone (and of a CPU rasteriser at 60
// frames a second). The renderer counts what it would draw without GL: the same culling, levels
// of detail and batching as a drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/platform/driver.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/autoplay/hooks.h"
#include "game/class_state.h"
#include "game/game.h"
#include "game/level/kit_detail.h"
#include "game/level/model_kit.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"
#include "game/track/Makesupway.h"
#include "tests/support/support.h"

namespace {

constexpr int kTriangleBudget = 120000;
constexpr int kDrawCallBudget = 150;

bool press(const std::string& name) {
  engine::GameObject* o = game::autoplay::field_object(name);
  if (engine::Button* b = o ? o->get<engine::Button>() : nullptr) return b->click();
  return engine::click_button(name);
}

// The meshes that cost the most in the frame just counted, for the failure message.
std::string costliest(const engine::Renderer& r) {
  std::vector<engine::DrawRecord> draws = r.last_draws();
  std::sort(draws.begin(), draws.end(), [](const engine::DrawRecord& a, const engine::DrawRecord& b) {
    return a.mesh->triangle_count() * static_cast<size_t>(a.instances) >
           b.mesh->triangle_count() * static_cast<size_t>(b.instances);
  });
  std::ostringstream out;
  for (size_t i = 0; i < std::min<size_t>(draws.size(), 8); ++i) {
    out << "\n  " << draws[i].mesh->triangle_count() * static_cast<size_t>(draws[i].instances)
        << " triangles: " << draws[i].instances << " x " << draws[i].mesh->name();
  }
  return out.str();
}

TEST(DrawBudget, EveryFrameOfARunOnTheLevelStaysWithinBudget) {
  game::reset_class_state();
  testing_support::TempDir dir;
  engine::EngineConfig cfg;
  cfg.seed = 1;
  cfg.width = 540;
  cfg.height = 960;
  {
    engine::Engine eng(cfg);
    eng.add_system<engine::Store>((dir.path() / "progress.db").string());
    game::register_game(eng, engine::AudioOutput::null);
    engine::Renderer& renderer = engine::renderer();
    renderer.set_count_without_gl(true);
    engine::GameHooks hooks;
    game::autoplay::install_hooks(hooks);
    eng.load_scene_now("mainlv");
    auto bot = hooks.make_autoplayer();

    // Three minutes: the menu, the start and every kind of section, trains and all.
    int worst_triangles = 0, worst_calls = 0, frames_in_runs = 0, over = 0;
    for (int frame = 0; frame < 180 * 60; ++frame) {
      bot->before_frame(eng, press);
      eng.frame(1.0 / 60.0);
      const engine::RenderStats& s = renderer.stats();
      if (game::PlayermuvingShared::isplay) ++frames_in_runs;
      worst_triangles = std::max(worst_triangles, s.triangles);
      worst_calls = std::max(worst_calls, s.draw_calls);
      if ((s.triangles > kTriangleBudget || s.draw_calls > kDrawCallBudget) && over++ < 3) {
        ADD_FAILURE() << "frame " << frame << " at " << eng.time().time << " s: " << s.triangles << " triangles, "
                      << s.draw_calls << " draw calls" << costliest(renderer);
      }
    }
    EXPECT_EQ(over, 0) << "frames over the budget";
    // The run was on and drawn for most of it: the counts are not those of an empty view.
    EXPECT_GT(frames_in_runs, 150 * 60);
    EXPECT_GT(worst_triangles, 20000);
    EXPECT_GT(worst_calls, 20);
  }
  game::reset_class_state();
}

// The coins in the frame just counted, and the draws they took.
struct Coins {
  int drawn = 0, draws = 0;
};
Coins coins_drawn(const engine::Renderer& r) {
  Coins c;
  for (const engine::DrawRecord& d : r.last_draws()) {
    if (d.mesh->name() != "coin") continue;
    c.drawn += d.instances;
    ++c.draws;
  }
  return c;
}

// The most coins a run puts in view at once: a jetpack flight over its trail, then a long flight
// (its longest trail, at level 2) taken over it before the jetpack's rows are passed, with coin
// layouts below twice as thick as the track lays them (two to a section). However many there
// are, the coins go out in one instanced draw per level of detail.
TEST(DrawBudget, AFlightOverItsCoinTrailsStaysWithinBudget) {
  game::reset_class_state();
  testing_support::TempDir dir;
  engine::EngineConfig cfg;
  cfg.seed = 3;
  cfg.width = 540;
  cfg.height = 960;
  {
    engine::Engine eng(cfg);
    eng.add_system<engine::Store>((dir.path() / "progress.db").string());
    game::register_game(eng, engine::AudioOutput::null);
    engine::store().set_int("hd", 1);  // no first-game tutorial track
    engine::store().set_int("itemfly", 2);
    engine::Renderer& renderer = engine::renderer();
    renderer.set_count_without_gl(true);
    engine::GameHooks hooks;
    game::autoplay::install_hooks(hooks);
    eng.load_scene_now("mainlv");
    auto bot = hooks.make_autoplayer();

    // An item put just ahead of the runner, in his lane and at his height.
    auto give = [](engine::Template game::Makesupway::*item) {
      game::Makesupway* track = game::Makesupway::makemap.get();
      game::Playermuving* p = game::PlayermuvingShared::player.get();
      if (!track || !p) return false;
      const glm::vec3 at = p->transform().position() + glm::vec3(0, 0, 3);
      return engine::instantiate(track->*item, at) != nullptr;
    };
    int jetpack_at = -1, long_at = -1, worst_triangles = 0, worst_calls = 0, most_coins = 0, most_coin_draws = 0,
        over = 0;
    bool jetpack = false, long_flight = false;
    for (int frame = 0; frame < 90 * 60; ++frame) {
      bot->before_frame(eng, press);
      eng.frame(1.0 / 60.0);
      const bool playing = game::PlayermuvingShared::isplay;
      const game::Playermuving* p = game::PlayermuvingShared::player.get();
      // Some way into the run, with sections and trains all round: the jetpack; once he is up,
      // the long flight.
      if (jetpack_at < 0 && playing && p && p->transform().position().z > 200 && give(&game::Makesupway::makeitembay))
        jetpack_at = frame;
      if (jetpack_at >= 0 && long_at < 0 && game::ManageritemFlags::baycoin && p &&
          p->transform().position().y >= 14.8f && give(&game::Makesupway::makeitembaylong)) {
        long_at = frame;
        // And below, every coin layout of the track one after another.
        game::Makesupway* track = game::Makesupway::makemap.get();
        for (int m = 1; m <= 17; ++m)
          track->start_routine(track->Createcoinformap(m, p->transform().position().z + 20 + 40.0f * m));
      }
      jetpack = jetpack || game::ManageritemFlags::baycoin;
      long_flight = long_flight || game::ManageritemFlags::baylongcoin;
      if (jetpack_at < 0) continue;
      const engine::RenderStats& s = renderer.stats();
      worst_triangles = std::max(worst_triangles, s.triangles);
      worst_calls = std::max(worst_calls, s.draw_calls);
      const Coins c = coins_drawn(renderer);
      most_coins = std::max(most_coins, c.drawn);
      most_coin_draws = std::max(most_coin_draws, c.draws);
      if ((s.triangles > kTriangleBudget || s.draw_calls > kDrawCallBudget) && over++ < 3) {
        ADD_FAILURE() << "frame " << frame << " at " << eng.time().time << " s: " << s.triangles << " triangles, "
                      << s.draw_calls << " draw calls, " << c.drawn << " coins" << costliest(renderer);
      }
    }
    ASSERT_GE(jetpack_at, 0) << "the run never got going";
    EXPECT_TRUE(jetpack) << "the jetpack was not taken";
    EXPECT_TRUE(long_flight) << "the long flight was not taken";
    EXPECT_EQ(over, 0) << "frames over the budget";
    // Both trails and the layouts were in view together: more than twice what a run on the track
    // alone puts in sight (about 130 at most, a flight included).
    EXPECT_GT(most_coins, 300) << "worst frame " << worst_triangles << " triangles, " << worst_calls << " calls";
    EXPECT_LE(most_coin_draws, 3);
  }
  game::reset_class_state();
}

// The kit cuts round shapes by their size: a pebble gets a handful of segments, a tree's crown
// the most, and a far look of a model has fewer triangles than its near one.
TEST(DrawBudget, RoundShapesAreCutByTheirSize) {
  struct Case {
    float radius;
    int at_least, at_most;
  };
  for (const Case& c : {Case{0.02f, 6, 6}, Case{0.12f, 8, 12}, Case{0.5f, 14, 22}, Case{1.5f, 24, 32}}) {
    const int n = engine::mesh::segments_for(c.radius, 0.006f);
    EXPECT_GE(n, c.at_least) << c.radius;
    EXPECT_LE(n, c.at_most) << c.radius;
    EXPECT_EQ(n % 2, 0) << c.radius;
  }
  EXPECT_EQ(engine::mesh::bevel_steps_for(0.01f, 0.006f), 0) << "a bevel under the tolerance is a sharp edge";
  EXPECT_GE(engine::mesh::bevel_steps_for(0.2f, 0.006f), 2);

  // A crown of leaves and a pebble: near, both drawn; far, the crown coarser and no pebble.
  namespace kit = game::level::kit;
  const std::vector<engine::mesh::Part> parts{kit::ball({0, 3, 0}, 1.5f, glm::vec4(1)),
                                              kit::ball({1, 0, 0}, 0.02f, glm::vec4(1))};
  const engine::MeshHandle m = kit::merged_with_detail(parts, "tree");
  ASSERT_TRUE(m->lod());
  EXPECT_EQ(m->triangle_count(), kit::sphere_for(1.5f)->triangle_count() + kit::sphere_for(0.02f)->triangle_count());
  const engine::Mesh* far = m.get();
  while (far->lod()) {
    EXPECT_LT(far->lod()->triangle_count(), far->triangle_count());
    EXPECT_GT(far->lod_distance(), 0.0f);
    far = far->lod().get();
  }
  EXPECT_LT(far->bounds().min.x, 0.0f) << "the crown stays";
  EXPECT_LT(far->bounds().max.x, 1.6f) << "the pebble is gone";
  EXPECT_GT(far->triangle_count(), 0u);
}

}  // namespace
