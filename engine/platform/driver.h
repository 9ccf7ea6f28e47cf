#pragma once
// Runs the program: settings, log, store, the engine, the first scene, and the frame loop in a
// window or headless.
#include <functional>
#include <string>

#include "engine/platform/options.h"

namespace engine {

class Engine;

struct GameHooks {
  // Registers the game's scenes, templates and subsystems on a fresh engine.
  std::function<void(Engine&)> setup;
  // Checks a --set KEY before it is written; returns false to refuse it.
  std::function<bool(const std::string&)> valid_store_key;
  std::string first_scene;
};

// Returns the process exit code.
int run(const Options& options, const GameHooks& hooks);

// Where the game's files live: $QUILLO_ASSETS, then assets/ beside the executable's parent
// folder, then ./assets.
std::string asset_path(const std::string& relative);

}  // namespace engine
