#pragma once
// The game's entry: everything the engine needs to know of it.
#include <string>

namespace engine {
class Engine;
}

namespace game {

// Registers the scenes, templates and subsystems of the game on a fresh engine.
void register_game(engine::Engine& eng);
// The scene the executable opens first.
std::string first_scene();
// Whether KEY is one of the saved values of the game (for --set).
bool is_store_key(const std::string& key);

}  // namespace game
