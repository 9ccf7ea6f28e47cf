#pragma once
// What the command line reads of the game: the objects behind behaviour field names, the
// game's values for --dump, and the built-in player of --autoplay.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
struct GameHooks;
}  // namespace engine

namespace game::autoplay {

// Fills the driver's hooks that belong to the game (setup and the scene stay with game.h).
void install_hooks(engine::GameHooks& hooks);

// The object held in the field `name` of the live screen controller, track generator, runner
// or chaser (`btnplay`, `panelmain`, `Map1`, ...), or null.
engine::GameObject* field_object(const std::string& name);

// Adds `runner`, `isplay`, `speedmuving`, `flags`, `coinmuving`, `coin_`, `die`, `checkthedie`,
// `needkey` and `panels`, each only where the value exists; then what the trace adds last.
void dump_state(nlohmann::json& out);

// The game's part of a --trace line: `score` (as shown), `isplay`, `runner` with where the middle
// of his body is on the screen (0..1, y up) and what hides him (`blocked_by`), `camera`,
// `chaser_gap`, the `panels` shown, the `flags` on, the run's `coins`, the `powerups` on with
// the seconds left on each clock, and the `stock` of hoverboards, headstarts, keys and mystery boxes.
void trace_state(nlohmann::json& out);

}  // namespace game::autoplay
