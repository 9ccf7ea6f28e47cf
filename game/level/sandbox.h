#pragma once
// `quillo --scene sandbox`: a small lit scene with a few widgets, to see the renderer and the UI
// at work without the game around them.
namespace engine {
class Engine;
}

namespace game::level {

void register_sandbox(engine::Engine& eng);

}  // namespace game::level
