#include "engine/anim/ik.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"

namespace engine {

namespace {

float angle_between(const glm::vec3& u, const glm::vec3& v) {
  return std::acos(std::clamp(glm::dot(glm::normalize(u), glm::normalize(v)), -1.0f, 1.0f));
}

// The shortest rotation taking direction u onto direction v.
glm::quat from_to(const glm::vec3& u, const glm::vec3& v) {
  const glm::vec3 a = glm::normalize(u), b = glm::normalize(v);
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return {1, 0, 0, 0};
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(glm::vec3(0, 1, 0), a);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(a, b);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

bool solve_two_bone(GameObject& upper, GameObject& lower, GameObject& end, const glm::vec3& target, float weight,
                    const glm::vec3& pole) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return true;  // the pose stands exactly as it was
  const glm::vec3 a = upper.transform.position();
  const glm::vec3 b = lower.transform.position();
  const glm::vec3 c = end.transform.position();
  const glm::vec3 t = glm::mix(c, target, weight);
  const float lab = glm::length(b - a), lcb = glm::length(c - b);
  if (lab < 1e-5f || lcb < 1e-5f) return false;
  constexpr float kEps = 1e-4f;
  const float lat = std::clamp(glm::length(t - a), std::fabs(lab - lcb) + kEps, lab + lcb - kEps);

  // The plane of the bend: the chain's own, or the pole's when the chain is straight.
  glm::vec3 axis = glm::cross(c - a, b - a);
  if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(c - a, pole);
  if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(c - a, glm::vec3(0, 0, 1));
  if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(c - a, glm::vec3(1, 0, 0));
  axis = glm::normalize(axis);

  // Elbow first: the angle at the middle joint that makes the end lie `lat` from the shoulder.
  const float elbow_now = angle_between(a - b, c - b);
  const float elbow_want = std::acos(std::clamp((lab * lab + lcb * lcb - lat * lat) / (2 * lab * lcb), -1.0f, 1.0f));
  const glm::quat bend = glm::angleAxis(elbow_want - elbow_now, axis);
  const glm::vec3 c_bent = b + bend * (c - b);
  // Then swing the whole chain about the shoulder so the end points at the target.
  const glm::quat swing = t - a == glm::vec3(0.0f) ? glm::quat(1, 0, 0, 0) : from_to(c_bent - a, t - a);

  const glm::quat upper_world = upper.transform.rotation();
  const glm::quat lower_world = lower.transform.rotation();
  const glm::quat lower_local = lower.transform.local_rotation();
  const glm::quat parent_world = upper.parent() ? upper.parent()->transform.rotation() : glm::quat(1, 0, 0, 0);
  upper.transform.set_local_rotation(glm::inverse(parent_world) * swing * upper_world);
  lower.transform.set_local_rotation(lower_local * (glm::inverse(lower_world) * bend * lower_world));
  return true;
}

}  // namespace engine
