#pragma once
// Two-bone IK: an upper part (shoulder), a lower part (elbow) and an end (hand).
#include <glm/glm.hpp>

namespace engine {

class GameObject;

// Turns `upper` and `lower` so that `end` moves `weight` of the way to `target` (world space),
// bending at `lower` in the plane the chain already bends in or, when it is straight, toward
// `pole` (a world direction). Targets out of reach are met as far as the chain stretches.
// False when the chain is degenerate (zero-length parts) and nothing was changed.
bool solve_two_bone(GameObject& upper, GameObject& lower, GameObject& end, const glm::vec3& target, float weight,
                    const glm::vec3& pole);

}  // namespace engine
