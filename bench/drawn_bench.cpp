// The whole game as a player sees it: the level drawn every frame into a hidden 540x960 window
// (SDL's offscreen driver, Mesa's llvmpipe where there is no GPU), played by the built-in player
// at seed 1 with every system on, and glFinish after each frame so that the time of a frame is
// the time of its picture. Game time runs at a fixed 1/60 s a frame, so every run plays the same
// game however fast the machine draws.
//
//   bench_drawn_bench [--seconds S] [--width W] [--height H] [--seed N] [--top N] [--slowest N] [--count-only]
//                     [--memory]
//
// --top N also lists the N meshes that cost the most triangles in the frame with the most;
// --slowest N lists the N slowest frames measured, with their split; --count-only opens no
// window and only counts what each frame would draw (fast: for looking at the figures of a
// whole run); --memory prints the process's memory (resident, anonymous, files, the C heap) at
// points of the load and every ten seconds of the run.
//
// The figures cover the same frames in every run: from two seconds after the run starts (the
// loading, the menu and the first pictures of each new kind, when the rasteriser compiles its
// shaders, are left out) to the end. The machine is shared, so the benchmark also times a fixed
// piece of work on this thread before, during and after the run: when that "machine probe" is
// slower than usual, other programs were taking the cores' time (or their caches) and the
// frame rate of that run says more about them than about the game.
//
// Reports frames per second (mean and 1 % low, from the wall time of each frame), triangles and
// draw calls per frame (mean and worst), the CPU time of a frame split into simulation (the
// engine's frame up to the draw) and submission (building and sending the draw), the time spent
// waiting for the rasteriser, the process's peak memory while drawing, and the heap allocations
// per frame (all of them, the driver's included: there is no target for those here).
#include <sched.h>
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

#include <SDL2/SDL.h>

#include "bench/alloc_count.h"
#include "bench/whole_game.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/driver.h"
#include "engine/platform/window.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/autoplay/hooks.h"
#include "game/game.h"
#include "game/runner/run_state.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_between(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Marks the start of the renderer's step: everything before it in the frame is simulation.
struct Probe : engine::Subsystem {
  clock_type::time_point begin, render_begin;
  void frame_begin() override { begin = clock_type::now(); }
  void render() override { render_begin = clock_type::now(); }
};

volatile double probe_sink;  // keeps the probe's loop from being optimised away

// A fixed amount of arithmetic, in milliseconds: the same on a quiet machine every time.
double machine_probe_ms() {
  const auto t0 = clock_type::now();
  uint64_t x = 0x9e3779b97f4a7c15ull;
  double acc = 0;
  for (int i = 0; i < 4000000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    acc += static_cast<double>(x & 1023u) * 1e-3;
  }
  probe_sink = acc;
  return seconds_between(t0, clock_type::now()) * 1e3;
}

std::string load_average() {
  FILE* f = std::fopen("/proc/loadavg", "r");
  if (!f) return "?";
  char buf[64] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string s(buf, n);
  // The three averages only.
  size_t cut = 0;
  for (int k = 0; k < 3 && cut != std::string::npos; ++k) cut = s.find(' ', cut + 1);
  return s.substr(0, cut);
}

// Busy time of the cores this process may run on, in seconds since boot, from /proc/stat.
double cores_busy_seconds() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
  FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return 0;
  double busy = 0;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    int cpu = -1;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    if (std::sscanf(line, "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &user, &nice, &system, &idle, &iowait,
                    &irq, &softirq, &steal) != 9 ||
        cpu < 0 || !CPU_ISSET(cpu, &mask))
      continue;
    busy += static_cast<double>(user + nice + system + irq + softirq + steal);
  }
  std::fclose(f);
  return busy / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double own_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The process's memory now, from /proc/self/status and the C heap: resident (and its peak so
// far), its anonymous and file-backed parts, and the heap's bytes in use and free.
void print_memory(const char* when) {
  long rss = 0, hwm = 0, anon = 0, file = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "VmRSS: %ld", &rss);
      std::sscanf(line, "VmHWM: %ld", &hwm);
      std::sscanf(line, "RssAnon: %ld", &anon);
      std::sscanf(line, "RssFile: %ld", &file);
    }
    std::fclose(f);
  }
  const struct mallinfo2 mi = mallinfo2();
  std::printf(
      "memory %-28s resident %6.1f MB (peak %6.1f): anonymous %6.1f, files %5.1f; heap in use %6.1f MB, free %5.1f MB, "
      "mapped %5.1f MB\n",
      when, rss / 1024.0, hwm / 1024.0, anon / 1024.0, file / 1024.0, static_cast<double>(mi.uordblks) / 1048576.0,
      static_cast<double>(mi.fordblks) / 1048576.0, static_cast<double>(mi.hblkhd) / 1048576.0);
}

double mean_of(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 300.0;
  int width = 540, height = 960, top = 0, slowest = 0;
  bool count_only = false, memory = false;
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--count-only") count_only = true;
    if (std::string(argv[i]) == "--memory") memory = true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    if (a == "--width") width = std::atoi(argv[i + 1]);
    if (a == "--height") height = std::atoi(argv[i + 1]);
    if (a == "--top") top = std::atoi(argv[i + 1]);
    if (a == "--slowest") slowest = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  engine::log::init("");
  const std::string load_before = load_average();
  std::vector<double> probes{machine_probe_ms()};
  spdlog::set_level(spdlog::level::warn);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quillo_drawn_bench_" + std::to_string(getpid()));

  // The window outlives the engine: the renderer frees its GL objects in the window's context.
  if (memory) print_memory("at the start");
  engine::Window window;
  engine::WindowConfig wc;
  wc.width = width;
  wc.height = height;
  wc.hidden = true;
  wc.samples = 0;  // what the game plays with on a CPU rasteriser
  if (!count_only && !window.open(wc)) {
    std::cerr << "drawn bench: " << window.error() << "\n";
    return 1;
  }
  if (!count_only) SDL_GL_SetSwapInterval(0);
  if (memory) print_memory("with the window open");
  engine::EngineConfig cfg;
  cfg.seed = seed;
  cfg.width = count_only ? width : window.drawable_size().x;
  cfg.height = count_only ? height : window.drawable_size().y;
  int code = 0;
  {
    engine::Engine eng(cfg);
    eng.add_system<engine::Store>((data / "progress.db").string());
    // Before the game's systems, so that its render() marks the start of the renderer's.
    Probe& probe = eng.add_system<Probe>();
    game::register_game(eng, engine::AudioOutput::null);
    if (count_only) {
      engine::renderer().set_count_without_gl(true);
    } else if (!engine::renderer().attach_gl()) {
      std::cerr << "drawn bench: the renderer found no GL to draw with\n";
      return 1;
    }
    engine::GameHooks hooks;
    game::autoplay::install_hooks(hooks);
    if (memory) print_memory("with the game's systems");
    eng.load_scene_now("mainlv");
    if (memory) print_memory("with the level loaded");
    auto bot = hooks.make_autoplayer();
    const engine::Autoplayer::Press pressing = bench::press;
    constexpr double dt = 1.0 / 60.0;

    std::vector<double> wall, simulation, submission, finish;
    std::vector<int> triangles, draw_calls;
    uint64_t frames = 0, allocations = 0;
    long rss_before_drawing = 0;
    struct Cost {
      std::string mesh;
      int instances, triangles;
    };
    std::vector<Cost> worst_frame;
    int worst_triangles = -1;
    constexpr uint64_t kWarmFrames = 120;  // of the run, before the figures start
    uint64_t run_frames = 0;
    struct Slow {
      uint64_t frame;
      double wall, simulation, submission, finish;
      int triangles;
    };
    std::vector<Slow> slow;
    double busy_from = 0, own_from = 0;
    clock_type::time_point wall_from{};
    while (eng.time().time < seconds) {
      bot->before_frame(eng, pressing);
      const uint64_t a0 = bench::allocations();
      const auto t0 = clock_type::now();
      eng.frame(dt);
      const auto t1 = clock_type::now();
      if (!count_only) {
        window.swap();
        glFinish();
      }
      const auto t2 = clock_type::now();
      const uint64_t a1 = bench::allocations();
      ++frames;
      if (frames == 1) rss_before_drawing = bench::peak_rss_kb();
      if (memory && (frames == 1 || frames == 2 || frames % 600 == 0)) {
        char when[48];
        std::snprintf(when, sizeof when, "after frame %llu", static_cast<unsigned long long>(frames));
        print_memory(when);
      }
      if (frames % 600 == 0) probes.push_back(machine_probe_ms());  // between frames: not in their times
      if (!game::PlayermuvingShared::isplay || ++run_frames <= kWarmFrames) continue;
      if (run_frames == kWarmFrames + 1) {
        busy_from = cores_busy_seconds();
        own_from = own_cpu_seconds();
        wall_from = clock_type::now();
      }
      const engine::RenderStats& st = engine::renderer().stats();
      wall.push_back(seconds_between(t0, t2));
      simulation.push_back(seconds_between(t0, probe.render_begin));
      submission.push_back(seconds_between(probe.render_begin, t1));
      finish.push_back(seconds_between(t1, t2));
      triangles.push_back(st.triangles);
      if (top > 0 && st.triangles > worst_triangles) {
        worst_triangles = st.triangles;
        worst_frame.clear();
        for (const engine::DrawRecord& d : engine::renderer().last_draws()) {
          worst_frame.push_back(
              {d.mesh->name(), d.instances, static_cast<int>(d.mesh->triangle_count()) * d.instances});
        }
      }
      draw_calls.push_back(st.draw_calls);
      if (slowest > 0) {
        slow.push_back({frames, wall.back(), simulation.back(), submission.back(), finish.back(), st.triangles});
      }
      allocations += a1 - a0;
    }
    std::printf("drawn bench: %dx%d on %s, LP_NUM_THREADS=%s, %llu frames, %.0f s of game time, %zu frames measured\n",
                cfg.width, cfg.height, count_only ? "nothing (counting only)" : window.gpu().c_str(),
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(default)",
                static_cast<unsigned long long>(frames), eng.time().time, wall.size());
    // What the other programs took of this process's cores while the figures were taken.
    const double others = std::max(0.0, (cores_busy_seconds() - busy_from) - (own_cpu_seconds() - own_from));
    const double measured_wall = seconds_between(wall_from, clock_type::now());
    cpu_set_t mask;
    CPU_ZERO(&mask);
    const int cores = sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
    bot->report(std::cout);
    probes.push_back(machine_probe_ms());
    if (wall.empty()) {
      code = 1;
    } else {
      std::vector<double> fps;
      fps.reserve(wall.size());
      for (double w : wall) fps.push_back(1.0 / w);
      std::sort(fps.begin(), fps.end());
      // 1 % low: the mean rate over the slowest 1 % of frames.
      const size_t low_n = std::max<size_t>(1, fps.size() / 100);
      double low_sum = 0;
      for (size_t i = 0; i < low_n; ++i) low_sum += 1.0 / fps[i];
      const double low = static_cast<double>(low_n) / low_sum;
      const double mean_fps = static_cast<double>(wall.size()) / (mean_of(wall) * static_cast<double>(wall.size()));
      double tri_sum = 0, dc_sum = 0;
      for (size_t i = 0; i < triangles.size(); ++i) {
        tri_sum += triangles[i];
        dc_sum += draw_calls[i];
      }
      const double n = static_cast<double>(wall.size());
      std::printf("fps: mean %.1f, 1%% low %.1f (frame mean %.2f ms, slowest %.2f ms)\n", mean_fps, low,
                  mean_of(wall) * 1e3, 1e3 / fps.front());
      std::printf("triangles per frame: mean %.0f, worst %d; draw calls per frame: mean %.1f, worst %d\n", tri_sum / n,
                  *std::max_element(triangles.begin(), triangles.end()), dc_sum / n,
                  *std::max_element(draw_calls.begin(), draw_calls.end()));
      std::printf("CPU per frame: simulation %.2f ms, submission %.2f ms; swap and glFinish %.2f ms\n",
                  mean_of(simulation) * 1e3, mean_of(submission) * 1e3, mean_of(finish) * 1e3);
      std::printf("peak memory: %.1f MB (%.1f MB before the first frame was drawn)\n",
                  static_cast<double>(bench::peak_rss_kb()) / 1024.0, static_cast<double>(rss_before_drawing) / 1024.0);
      std::printf("heap allocations per frame, the driver's included: %.2f\n", static_cast<double>(allocations) / n);
      std::vector<double> sorted_probes = probes;
      std::sort(sorted_probes.begin(), sorted_probes.end());
      std::printf(
          "machine probe: %.1f ms before, %.1f ms after, %.1f / %.1f / %.1f ms min / median / max of %zu (the same "
          "work each time: slower means a busier machine); load average %s before, %s after\n",
          probes.front(), probes.back(), sorted_probes.front(), sorted_probes[sorted_probes.size() / 2],
          sorted_probes.back(), probes.size(), load_before.c_str(), load_average().c_str());
      std::printf("other programs on this process's %d cores while measuring: %.0f %% of their time\n", cores,
                  measured_wall > 0 ? 100.0 * others / (measured_wall * cores) : 0.0);
      std::sort(slow.begin(), slow.end(), [](const Slow& a, const Slow& b) { return a.wall > b.wall; });
      if (slowest > 0) std::printf("the slowest frames:\n");
      for (size_t i = 0; i < slow.size() && static_cast<int>(i) < slowest; ++i) {
        const Slow& f = slow[i];
        std::printf("  frame %6llu  %6.2f ms: simulation %.2f, submission %.2f, swap and glFinish %.2f; %d triangles\n",
                    static_cast<unsigned long long>(f.frame), f.wall * 1e3, f.simulation * 1e3, f.submission * 1e3,
                    f.finish * 1e3, f.triangles);
      }
      std::sort(worst_frame.begin(), worst_frame.end(),
                [](const Cost& a, const Cost& b) { return a.triangles > b.triangles; });
      if (top > 0) std::printf("the frame with the most triangles (%d), by mesh:\n", worst_triangles);
      for (size_t i = 0; i < worst_frame.size() && static_cast<int>(i) < top; ++i) {
        std::printf("  %8d  %3d x %s\n", worst_frame[i].triangles, worst_frame[i].instances,
                    worst_frame[i].mesh.c_str());
      }
    }
  }
  std::filesystem::remove_all(data);
  return code;
}
