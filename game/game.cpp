#include "game/game.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/data/managerdata.h"
#include "game/level/mainlv.h"
#include "game/level/sandbox.h"
#include "game/level/testground.h"
#include "game/level/testground_scene.h"

namespace game {

void register_game(engine::Engine& eng) {
  eng.add_system<engine::PhysicsWorld>();
  eng.add_system<engine::Animation>();
  // A driver or a benchmark may have chosen the sound output already (headless runs have none).
  if (!eng.system<engine::Audio>()) eng.add_system<engine::Audio>();
  level::register_sandbox(eng);
  level::register_level_scenes(eng);
  level::register_testground(eng);
  level::register_mainlv(eng);
}

std::string first_scene() { return "Splash"; }

bool is_store_key(const std::string& key) { return managerdata::is_known_key(key); }

}  // namespace game
