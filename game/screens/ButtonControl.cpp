/*
 * Passes button actions straight to the engine: load the named scene, or quit.
 */
#include "game/screens/ButtonControl.h"

#include "engine/core/engine.h"

namespace game {

void ButtonControl::PlayGameBtn(const std::string& sceneName) { engine::load_scene(sceneName); }

void ButtonControl::ExitBtn() { engine::quit(); }

}  // namespace game
