#include "game/game.h"

#include "engine/core/engine.h"

namespace game {

void register_game(engine::Engine&) {}

std::string first_scene() { return {}; }

bool is_store_key(const std::string&) { return true; }

}  // namespace game
