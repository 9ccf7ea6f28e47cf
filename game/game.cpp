#include "game/game.h"

#include "engine/core/engine.h"
#include "game/level/sandbox.h"
#include "game/data/managerdata.h"

namespace game {

void register_game(engine::Engine& eng) { register_sandbox(eng); }

std::string first_scene() { return {}; }

bool is_store_key(const std::string& key) { return managerdata::is_known_key(key); }

}  // namespace game
