#pragma once
// Runs the program: settings, log, store, the engine, the first scene, and the frame loop in a
// window or headless.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio.h"
#include "engine/input/gamepad.h"
#include "engine/platform/options.h"

namespace engine {

class Engine;
class GameObject;

// A player inside the program (--autoplay). It acts only between frames, as a person's input
// arrives between frames: it pushes pointer and key events into the engine's input and presses
// buttons through `press`, so a recording of its run replays without it.
class Autoplayer {
 public:
  using Press = std::function<bool(const std::string&)>;
  virtual ~Autoplayer() = default;
  virtual void before_frame(Engine& eng, const Press& press) = 0;
  // One line for the end of the run (score, coins, distance, deaths).
  virtual void report(std::ostream& out) = 0;
};

struct GameHooks {
  // Adds the game's subsystems and registers its scenes and templates on a fresh engine, whose
  // store is already there. The sound goes to `audio` (headless runs: the null output).
  std::function<void(Engine&, AudioOutput audio)> setup;
  // Checks a --set KEY before it is written; returns false to refuse it.
  std::function<bool(const std::string&)> valid_store_key;
  // True for a KEY that holds text; every other takes only a whole number that fits an int.
  // Without it a value that reads as a number is stored as one.
  std::function<bool(const std::string&)> text_store_key;
  // Why a whole number cannot go under a number KEY (a setting out of its range), or nothing.
  std::function<std::optional<std::string>(const std::string&, int)> store_value_problem;
  std::string first_scene;
  // The object held in a behaviour field of that name (`btnplay`, `Map1`), or null: for
  // `button NAME` in an events script and for --dump-object.
  std::function<GameObject*(const std::string&)> field_object;
  // Adds the game's own values to the end-of-run state (--dump, and the replay's state hash).
  std::function<void(nlohmann::json&)> dump_state;
  std::function<std::unique_ptr<Autoplayer>()> make_autoplayer;
  // Adds the game's values of the frame just run to its --trace line.
  std::function<void(nlohmann::json&)> trace_state;
  // The on-screen buttons a game controller's start, A and B press (a windowed run).
  PadMenu pad_menu;
};

// Returns the process exit code.
int run(const Options& options, const GameHooks& hooks);

// Where the game's files live: $QUILLO_ASSETS, then assets/ beside the executable's parent
// folder, then ./assets.
std::string asset_path(const std::string& relative);

}  // namespace engine
