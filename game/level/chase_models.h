#pragma once
// The inspector and his dog as rigs of primitives, and the controller that poses both.
#include <memory>

#include "engine/anim/animator.h"

namespace engine {
class GameObject;
}

namespace game::level {

// "police" under `parent`: the inspector (humanoid joints, navy uniform and cap) with his dog
// beside him. Both face +z with their feet at y = 0.
engine::GameObject* build_police(engine::GameObject* parent);

// Flags: "play" (the chase is on), "jump" (copy the runner's jump), "cut" (the catch). One
// controller drives both rigs: the dog's joints carry their own names.
std::shared_ptr<const engine::AnimatorController> chaser_controller();

// The dog's own poses.
void dog_run(engine::PoseContext& c);
void dog_jump(engine::PoseContext& c);
void dog_catch(engine::PoseContext& c);

}  // namespace game::level
