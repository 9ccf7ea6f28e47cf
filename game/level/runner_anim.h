#pragma once
// The runner's animation controller: which pose plays for which flags of the movement code.
#include <memory>

#include "engine/anim/animator.h"

namespace game::level {

std::shared_ptr<const engine::AnimatorController> runner_controller();

}  // namespace game::level
