#pragma once
// The test ground: a straight three-lane railway with walls either side, to try the runner on
// without the track generator. Only the ground; the runner and the camera are added on top.
namespace engine {
class Engine;
}

namespace game::level {

// Lane centres at x = -2.5, 0 and 2.5; track from z = -20 to z = 2000.
inline constexpr float kTestgroundStart = -20.0f;
inline constexpr float kTestgroundEnd = 2000.0f;
inline constexpr float kTestgroundWallX = 4.5f;
// The floor collider's top, where the runner's capsule (centre 0.08 below the body, 1.77 tall)
// rests with the body at y = 0.8; the drawn ground sits just below the feet.
inline constexpr float kFloorTop = -0.165f;
inline constexpr float kGroundTop = -0.17f;

// Ballast, rails and sleepers in chunks (so the far ones are culled), a floor collider whose top
// is kFloorTop (tag "mai"), a low concrete wall at each side (tag "wall") and a sunny sky.
void build_testground();

// The scenes that live with the level data: "characters", the whole cast in a line-up with a
// camera, to look the models over (`quillo --scene characters`).
void register_level_scenes(engine::Engine& eng);

}  // namespace game::level
