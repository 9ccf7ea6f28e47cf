#include "engine/platform/driver.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"

namespace engine {

namespace fs = std::filesystem;

std::string asset_path(const std::string& relative) {
  std::vector<fs::path> bases;
  if (const char* env = std::getenv("QUILLO_ASSETS"); env && *env) bases.emplace_back(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    bases.push_back(exe.parent_path().parent_path() / "assets");
    bases.push_back(exe.parent_path() / "assets");
  }
  bases.emplace_back("assets");
  for (const auto& b : bases) {
    if (fs::exists(b / relative, ec)) return (b / relative).string();
  }
  return (bases.back() / relative).string();
}

namespace {

void apply_sets(Engine& eng, const Options& o) {
  for (const auto& [key, value] : o.sets) {
    int n = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), n);
    if (!value.empty() && r.ec == std::errc() && r.ptr == value.data() + value.size()) {
      eng.store().set_int(key, n);
    } else {
      eng.store().set_string(key, value);
    }
  }
  if (!o.sets.empty()) eng.store().flush();
}

// The windowed loop: real frame times, paced to the target frame rate, idle while suspended.
void run_windowed(Engine& eng, Window& window, const Options& o) {
  using clock = std::chrono::steady_clock;
  const int64_t frame_limit = o.frames ? *o.frames : -1;
  auto last = clock::now();
  auto next = last;
  for (int64_t ran = 0; (frame_limit < 0 || ran < frame_limit) && !eng.quit_requested();) {
    if (o.seconds && eng.time().unscaled_time >= *o.seconds) break;
    const bool was_suspended = window.suspended();
    const auto now = clock::now();
    // Nothing of the time spent suspended reaches the game.
    const double dt = was_suspended ? 0.0 : std::chrono::duration<double>(now - last).count();
    last = now;
    if (!window.step(eng, dt)) {
      if (eng.quit_requested()) break;
      SDL_WaitEventTimeout(nullptr, 100);  // wake on the next event; no frames meanwhile
      next = last = clock::now();
      continue;
    }
    ++ran;
    window.swap();
    // Vsync at the target rate paces by itself; anything else sleeps to the next frame's time.
    const int fps = eng.target_frame_rate();
    const int hz = window.refresh_rate();
    if (fps > 0 && !(window.vsync() && hz > 0 && std::abs(hz - fps) <= 1)) {
      next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
      const auto after = clock::now();
      if (next < after - std::chrono::milliseconds(100)) next = after;  // far behind: do not race to catch up
      std::this_thread::sleep_until(next);
    }
  }
}

}  // namespace

int run(const Options& o, const GameHooks& hooks) {
  log::init(log::default_file_path());
  const std::string settings_file = o.settings_file.empty() ? asset_path("settings.json") : o.settings_file;
  settings().load_file(settings_file);

  // Parsed for the command line's sake, but not built yet: say so rather than ignore them.
  for (const auto& [given, flag] : {std::pair{o.autoplay, "--autoplay"}, std::pair{!o.record.empty(), "--record"},
                                     std::pair{!o.replay.empty(), "--replay"}, std::pair{!o.events.empty(), "--events"},
                                     std::pair{!o.dump.empty(), "--dump"}}) {
    if (given) {
      std::cerr << "quillo: " << flag << " is not available in this build yet\n";
      return 2;
    }
  }

  for (const auto& kv : o.sets) {
    if (hooks.valid_store_key && !hooks.valid_store_key(kv.first)) {
      std::cerr << "quillo: --set " << kv.first << ": not a saved value of the game\n";
      return 2;
    }
  }

  EngineConfig cfg;
  cfg.seed = o.seed;
  cfg.width = o.width;
  cfg.height = o.height;
  cfg.store_path = o.data_dir.empty() ? Store::default_path() : Store::path_in(o.data_dir);
  // The window outlives the engine: the renderer frees its GL objects in the window's context.
  Window window;
  Engine eng(cfg);
  eng.set_target_frame_rate(settings().get_int("target_frame_rate", 60));
  if (hooks.setup) hooks.setup(eng);
  apply_sets(eng, o);

  std::string scene = o.scene.empty() ? hooks.first_scene : o.scene;
  if (scene.empty() || !eng.has_scene(scene)) {
    if (!scene.empty()) {
      std::cerr << "quillo: no scene named '" << scene << "'\n";
      return 2;
    }
    eng.register_scene("empty", [] {});
    scene = "empty";
  }

  // A headless run needs GL only for a screenshot, and then draws offscreen.
  bool headless = o.headless;
  bool gl = false;
  if (!headless || !o.screenshot.empty()) {
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig wc;
    wc.width = o.width;
    wc.height = o.height;
    wc.fullscreen = o.fullscreen && !headless;
    wc.hidden = headless;
    // Smooth edges, except when playing on a CPU rasteriser, where they would halve the frame
    // rate (a screenshot is one frame: it keeps them). The "msaa" setting decides otherwise.
    const int msaa = settings().get_int("msaa", -1);
    wc.samples = msaa >= 0 ? msaa : 4;
    bool opened = window.open(wc);
    if (opened && msaa < 0 && !headless && window.samples() > 0 && window.software()) {
      log::info("software rendering: multisampling off for speed");
      wc.samples = 0;
      opened = window.open(wc);
    }
    if (opened) {
      gl = Renderer::get().attach_gl();
      const glm::ivec2 d = window.drawable_size();
      if (d.x > 0 && d.y > 0) eng.set_screen_size(d.x, d.y);
    } else {
      log::warn("{}; running headless", window.error());
      headless = true;
    }
  }
  // Headless frames are all alike to the game, so only the picture at the end is drawn.
  if (gl && headless) Renderer::get().set_enabled(false);

  eng.load_scene_now(scene);
  if (headless) {
    int64_t frames = 3600;
    if (o.frames) {
      frames = *o.frames;
    } else if (o.seconds) {
      frames = static_cast<int64_t>(*o.seconds * 60.0 + 0.5);
    }
    for (int64_t i = 0; i < frames && !eng.quit_requested(); ++i) eng.frame(1.0 / 60.0);
  } else {
    run_windowed(eng, window, o);
  }
  log::info("ran {} frames, {:.2f} s of game time", eng.time().frame, eng.time().time);

  if (!o.screenshot.empty()) {
    if (!gl) {
      log::error("screenshot '{}' not written: no OpenGL to draw with", o.screenshot);
      return 1;
    }
    Renderer& r = Renderer::get();
    r.set_enabled(true);
    r.render();
    if (!r.write_screenshot(o.screenshot)) return 1;
    log::info("screenshot written to '{}'", o.screenshot);
  }
  return 0;
}

}  // namespace engine
