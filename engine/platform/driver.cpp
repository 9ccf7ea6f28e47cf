#include "engine/platform/driver.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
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

  bool headless = o.headless;
  if (!headless) {
    log::warn("no window support in this build yet; running headless");
    headless = true;
  }

  eng.load_scene_now(scene);
  int64_t frames = 3600;
  if (o.frames) {
    frames = *o.frames;
  } else if (o.seconds) {
    frames = static_cast<int64_t>(*o.seconds * 60.0 + 0.5);
  }
  for (int64_t i = 0; i < frames && !eng.quit_requested(); ++i) eng.frame(1.0 / 60.0);
  log::info("ran {} frames, {:.2f} s of game time", eng.time().frame, eng.time().time);
  return 0;
}

}  // namespace engine
