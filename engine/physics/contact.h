#pragma once
// What a collision handler learns about the touch: who it touches and where.
#include <array>
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points from the other collider toward this one: a body resting on the ground reads (0, 1, 0).
  glm::vec3 normal{0.0f};
  float separation = 0;  // negative while the two overlap
};

struct Contact {
  static constexpr int kMaxPoints = 4;

  Collider* collider = nullptr;       // the other collider
  GameObject* other = nullptr;        // the other collider's own object (tag, name, parent)
  Rigidbody* rigidbody = nullptr;     // the other collider's body; null for a static collider
  Collider* this_collider = nullptr;  // our own collider in this pair
  // Our body's velocity minus the other's, both as they were when the step began (so a landing
  // reads the speed of the impact, not the zero the solver left).
  glm::vec3 relative_velocity{0.0f};
  std::array<ContactPoint, kMaxPoints> points{};
  int point_count = 0;  // 0 for an exit

  std::span<const ContactPoint> contacts() const { return {points.data(), static_cast<size_t>(point_count)}; }
};

}  // namespace engine
