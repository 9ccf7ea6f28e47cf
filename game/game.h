#pragma once
// The game's entry: everything the engine needs to know of it.
#include <optional>
#include <string>

#include "engine/audio/audio.h"

namespace engine {
class Engine;
}

namespace game {

// The game's subsystems in the order their frame hooks run: physics, animation, sound (none
// when `audio` is empty), the UI, the renderer, which draws the UI's list over the view, and the
// online services (ads, purchases, remote configuration, reminders, web access).
// The engine's store is added before this by whoever made the engine. The game's icons are
// registered with the engine here too.
void add_subsystems(engine::Engine& eng, std::optional<engine::AudioOutput> audio);
// Adds the subsystems and registers the scenes and templates of the game on a fresh engine.
void register_game(engine::Engine& eng, engine::AudioOutput audio);
// The scene the executable opens first.
std::string first_scene();
// Whether KEY is one of the saved values of the game (for --set).
bool is_store_key(const std::string& key);
// Whether KEY holds text rather than a number.
bool is_text_store_key(const std::string& key);
// Why VALUE cannot be stored under the number key KEY (a setting out of its range), or nothing.
std::optional<std::string> store_value_problem(const std::string& key, int value);

}  // namespace game
