#pragma once
namespace engine {
class Engine;
}

namespace game::level {

// `quillo --scene testground`: the runner on a straight track with walls, no obstacles yet. The
// run starts by itself a moment after the scene opens; swipes or the arrow keys steer.
void register_testground(engine::Engine& eng);

}  // namespace game::level
