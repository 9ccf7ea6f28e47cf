/*
 * Wires the game into an engine: subsystems first, then the scenes and templates of each level
 * module. The store questions are passed straight on to managerdata and preferences, so the rules
 * for keys and ranges stay there.
 */
#include "game/game.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/ui/ui_system.h"
#include "game/data/managerdata.h"
#include "game/data/preferences.h"
#include "game/level/icons.h"
#include "game/level/mainlv.h"
#include "game/level/sandbox.h"
#include "game/level/testground.h"
#include "game/level/testground_scene.h"
#include "game/track/recentre.h"

namespace game {

void add_subsystems(engine::Engine& eng, std::optional<engine::AudioOutput> audio) {
  level::register_icons();
  // Added ahead of physics, so its frame hooks run first.
  eng.add_system<Recentre>();
  eng.add_system<engine::PhysicsWorld>();
  eng.add_system<engine::Animation>();
  if (audio) eng.add_system<engine::Audio>(*audio);
  auto& ui = eng.add_system<engine::UISystem>();
  // The UI has to exist before the renderer, which is given its address as the overlay.
  eng.add_system<engine::Renderer>().set_overlay(&ui);
  eng.add_system<engine::Services>();
}

void register_game(engine::Engine& eng, engine::AudioOutput audio) {
  // The plain AudioOutput becomes a filled optional, so sound is added on this path.
  add_subsystems(eng, audio);
  level::register_sandbox(eng);
  level::register_level_scenes(eng);
  level::register_testground(eng);
  level::register_mainlv(eng);
}

std::string first_scene() { return "Splash"; }

bool is_store_key(const std::string& key) { return managerdata::is_known_key(key); }
bool is_text_store_key(const std::string& key) { return managerdata::is_text_key(key); }
std::optional<std::string> store_value_problem(const std::string& key, int value) {
  return preferences::value_problem(key, value);
}

}  // namespace game
