// The whole game, headless and without drawing, played by the built-in player: 5 minutes of
// game time on the level, and the cost of its frames.
//
//   bench_game_bench                  the figures (mean and p99 frame cost, shares, allocations, memory)
//   bench_game_bench --seed N --seconds S   another seed, another length of game time
//   bench_game_bench --frames N       N frames at seed 1 and nothing timed: for callgrind, whose
//                                     instruction count is then the same run after run
//   bench_game_bench --trace-allocations N   prints where the first N allocations of steady
//                                     play come from (stderr)
//
// Heap allocations are counted at the C allocator (see alloc_count.h): malloc, calloc,
// realloc, memalign, aligned_alloc, posix_memalign, valloc; operator new and aligned new reach
// them from inside libstdc++.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/alloc_count.h"
#include "bench/whole_game.h"
#include "engine/audio/audio.h"
#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/driver.h"
#include "engine/platform/state_dump.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/autoplay/hooks.h"
#include "game/game.h"
#include "game/level/coins_level.h"
#include "game/level/items_level.h"
#include "game/runner/run_state.h"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

// Marks the fixed points of the frame that a subsystem sees: after the physics steps, after the
// updates and routines (the animation pass comes next), after the late updates.
struct Probe : engine::Subsystem {
  clock_type::time_point begin, physics_done, updates_done;
  bool stepped = false;
  void frame_begin() override {
    begin = clock_type::now();
    stepped = false;
  }
  void physics_step(float) override {
    physics_done = clock_type::now();
    stepped = true;
  }
  void animation_pass(float, float) override { updates_done = clock_type::now(); }
};

}  // namespace

int main(int argc, char** argv) {
  int64_t fixed_frames = -1;
  int trace = 0;
  uint64_t seed = 1;
  double seconds = 300.0;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames") fixed_frames = std::atoll(argv[i + 1]);
    if (a == "--trace-allocations") trace = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  engine::log::init("");
  spdlog::set_level(spdlog::level::warn);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quillo_bench_" + std::to_string(getpid()));

  engine::EngineConfig cfg;
  cfg.seed = seed;
  engine::Engine eng(cfg);
  // The callgrind run keeps the store in memory: file paths and disk waits would vary its count.
  if (fixed_frames < 0) {
    eng.add_system<engine::Store>((data / "progress.db").string());
  } else {
    eng.add_system<engine::Store>();
  }
  // No sound device: a real or null OpenAL device mixes on its own thread in real time, which
  // would make the instruction count differ from run to run.
  game::register_game(eng, engine::AudioOutput::null);
  Probe& probe = eng.add_system<Probe>();
  engine::GameHooks hooks;
  game::autoplay::install_hooks(hooks);
  eng.load_scene_now("mainlv");
  auto bot = hooks.make_autoplayer();
  const engine::Autoplayer::Press pressing = bench::press;
  constexpr double dt = 1.0 / 60.0;

  if (fixed_frames >= 0) {
    for (int64_t i = 0; i < fixed_frames; ++i) {
      bot->before_frame(eng, pressing);
      eng.frame(dt);
    }
    nlohmann::json game_state = nlohmann::json::object();
    game::autoplay::dump_state(game_state);
    std::printf("%lld frames, state hash %s\n", static_cast<long long>(fixed_frames),
                engine::hash_text(engine::state_hash(eng, game_state)).c_str());
    std::filesystem::remove_all(data);
    return 0;
  }

  // The loading bar and the menu are not the game: the figures start with the first run.
  std::vector<double> cost, physics, updates;
  uint64_t frames = 0, allocs_steady = 0, steady_frames = 0;
  const double warm_until = 30.0;  // game seconds before allocations count as steady play
  const bool hooks_ok = bench::hooks_see_every_path();
  if (!hooks_ok) std::printf("FAIL: the allocation hooks miss some allocations; the count below is not the whole\n");
  cost.reserve(20000);
  physics.reserve(20000);
  updates.reserve(20000);
  bool tracing = false;
  while (eng.time().time < seconds) {
    // Traced are the frames past the warm-up; those that did not count as steady play (the
    // menus between runs) are marked so after their traces.
    if (trace > 0 && eng.time().time > warm_until) {
      if (!tracing) bench::trace_allocations(trace);
      tracing = true;
      bench::g_trace_left.store(trace);
    }
    // The built-in player's own work counts too: it plays like a part of the game.
    const uint64_t a0 = bench::allocations();
    bot->before_frame(eng, pressing);
    const auto t0 = clock_type::now();
    eng.frame(dt);
    const double total = since(t0);
    const uint64_t a1 = bench::allocations();
    if (tracing) {
      trace = std::max(0, bench::g_trace_left.exchange(0));
    }
    ++frames;
    if (tracing && a1 > a0 && !game::PlayermuvingShared::isplay) {
      static const char kNotCounted[] = "---- the allocations above were in a frame that is not steady play\n";
      ssize_t ignored = write(2, kNotCounted, sizeof kNotCounted - 1);
      (void)ignored;
    }
    if (!game::PlayermuvingShared::isplay) continue;
    cost.push_back(total);
    physics.push_back(probe.stepped ? std::chrono::duration<double>(probe.physics_done - probe.begin).count() : 0.0);
    updates.push_back(
        std::chrono::duration<double>(probe.updates_done - (probe.stepped ? probe.physics_done : probe.begin)).count());
    if (eng.time().time > warm_until) {
      allocs_steady += a1 - a0;
      ++steady_frames;
    }
  }
  std::printf("game bench: %llu frames, %.0f s of game time, %zu frames in runs\n",
              static_cast<unsigned long long>(frames), eng.time().time, cost.size());
  bot->report(std::cout);
  if (cost.empty()) return 1;
  std::vector<double> sorted = cost;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0, sum_p = 0, sum_u = 0;
  for (size_t i = 0; i < cost.size(); ++i) {
    sum += cost[i];
    sum_p += physics[i];
    sum_u += updates[i];
  }
  const double mean = sum / static_cast<double>(cost.size());
  const double p99 =
      sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
  std::printf("frame cost: mean %.3f ms, p99 %.3f ms, max %.3f ms\n", mean * 1e3, p99 * 1e3, sorted.back() * 1e3);
  std::printf("share: physics (fixed updates, Bullet, contacts) %.0f%%, updates and routines %.0f%%, the rest %.0f%%\n",
              100 * sum_p / sum, 100 * sum_u / sum, 100 * (sum - sum_p - sum_u) / sum);
  std::printf("heap allocations per frame in steady play: %.2f (%llu over %llu frames)\n",
              steady_frames ? static_cast<double>(allocs_steady) / static_cast<double>(steady_frames) : 0.0,
              static_cast<unsigned long long>(allocs_steady), static_cast<unsigned long long>(steady_frames));
  std::printf("peak memory: %.1f MB\n", static_cast<double>(bench::peak_rss_kb()) / 1024.0);
  // The libraries' block pools: how much of each reserve a run used, and whether any ran out.
  for (int i = 0; i < engine::BlockPool::pool_count(); ++i) {
    const engine::BlockPool* pool = engine::BlockPool::pool(i);
    if (!pool) continue;
    const engine::BlockPool::Stats st = pool->stats();
    std::printf(
        "block pool %s: %.0f of %.0f KB reserved cut into blocks, at most %.0f KB in use, %zu extra pieces, %zu too "
        "large\n",
        st.name, static_cast<double>(st.cut) / 1024.0, static_cast<double>(st.reserved) / 1024.0,
        static_cast<double>(st.peak_in_use) / 1024.0, st.extra_pieces, st.direct);
  }
  if (const engine::PhysicsWorld* w = engine::physics()) {
    const engine::PhysicsWorld::Stats st = w->stats();
    std::printf(
        "physics at the end: %zu objects (%zu active), %zu pairs looked at closely, %zu touching; at most %zu pairs "
        "touching and %zu contact events in a step\n",
        st.objects, st.active_objects, st.broadphase_pairs, st.touching_pairs, st.most_pairs, st.most_events);
  }
  // How far each pool grew: what a run needs of each, and so what the level makes at its load.
  std::vector<std::string> pooled = {game::level::coins::kCoin, game::level::coins::kSparkle};
  for (const std::string& d : game::level::item_draw_names()) pooled.push_back(game::level::item_template_name(d));
  std::printf("pooled copies (made / handed out again):");
  for (const std::string& n : pooled) {
    if (const engine::TemplatePool* p = eng.pool(n)) std::printf(" %s %zu/%zu", n.c_str(), p->built(), p->recycled());
  }
  std::printf("\n");
  std::filesystem::remove_all(data);
  // A frame of steady play that allocates is a fault to find (--trace-allocations), not noise.
  if (allocs_steady > 0 || !hooks_ok) {
    std::printf("FAIL: steady play allocated from the heap %llu times (target 0)\n",
                static_cast<unsigned long long>(allocs_steady));
    return 1;
  }
  std::printf("ok: no heap allocation in %llu frames of steady play\n", static_cast<unsigned long long>(steady_frames));
  return 0;
}
