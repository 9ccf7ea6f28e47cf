/*
 * Keeps an object's local position, rotation and scale as the source of truth and derives its
 * world matrix and world rotation on demand. The setters end in mark_dirty, which flags the object
 * and its descendants; the next world read calls refresh, which first brings the parents up to
 * date. World setters convert through the parent and store a local value, so a later move of the
 * parent carries the object along.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360 in a float, so the range needs this
  // second check; -30 simply gives 330.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

glm::quat quat_from_euler(const glm::vec3& e) {
  const glm::quat qx = glm::angleAxis(e.x * kDeg, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(e.y * kDeg, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(e.z * kDeg, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 euler_from_quat(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  float x, y, z;
  // Near 90 degrees of pitch the cosine factor in the other two terms vanishes and atan2 would
  // work on rounding noise.
  if (std::fabs(m12) < 0.999999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: yaw and roll share one axis, keep roll 0
    x = m12 < 0 ? 1.5707963f : -1.5707963f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

void Transform::mark_dirty() {
  // Refreshing a child cleans its parents first, so below a dirty object the children are still
  // dirty and the walk can stop.
  if (dirty_) {
    ++version_;
    return;
  }
  dirty_ = true;
  ++version_;
  for (GameObject* c : owner_->children()) c->transform.mark_dirty();
}

void Transform::refresh() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation: with no rotation, scale 2 and position x
  // = 5, local x = 1 lands at 7 in the parent.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_pos_) * glm::mat4_cast(local_rot_) *
                    glm::scale(glm::mat4(1.0f), local_scale_);
  if (GameObject* p = owner_->parent()) {
    world_ = p->transform.local_to_world() * local;
    // Rotation is chained apart from the matrix, whose columns also carry scale.
    world_rot_ = p->transform.rotation() * local_rot_;
  } else {
    world_ = local;
    world_rot_ = local_rot_;
  }
  dirty_ = false;
}

const glm::mat4& Transform::local_to_world() const {
  refresh();
  return world_;
}

glm::vec3 Transform::position() const {
  refresh();
  return glm::vec3(world_[3]);
}

void Transform::set_position(const glm::vec3& p) {
  if (GameObject* parent = owner_->parent()) {
    // With a parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    set_local_position(glm::vec3(parent->transform.world_to_local() * glm::vec4(p, 1)));
  } else {
    set_local_position(p);
  }
}

void Transform::set_local_position(const glm::vec3& p) {
  local_pos_ = p;
  mark_dirty();
}

glm::quat Transform::rotation() const {
  refresh();
  return world_rot_;
}

void Transform::set_rotation(const glm::quat& q) {
  if (GameObject* parent = owner_->parent()) {
    set_local_rotation(glm::inverse(parent->transform.rotation()) * q);
  } else {
    set_local_rotation(q);
  }
}

void Transform::set_local_rotation(const glm::quat& q) {
  local_rot_ = glm::normalize(q);
  mark_dirty();
}

void Transform::set_local_scale(const glm::vec3& s) {
  local_scale_ = s;
  mark_dirty();
}

glm::vec3 Transform::lossy_scale() const {
  glm::vec3 s = local_scale_;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) s *= p->transform.local_scale();
  return s;
}

void Transform::translate(const glm::vec3& v, Space space) {
  set_position(position() + (space == Space::self ? rotation() * v : v));
}

void Transform::rotate(const glm::vec3& euler, Space space) {
  const glm::quat r = quat_from_euler(euler);
  if (space == Space::self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    set_local_rotation(local_rot_ * r);
  } else {
    set_rotation(r * rotation());
  }
}

void Transform::rotate_around_axis(const glm::vec3& axis, float degrees, Space space) {
  const glm::quat r = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
  if (space == Space::self) {
    set_local_rotation(local_rot_ * r);
  } else {
    set_rotation(r * rotation());
  }
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
  const glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up = world_up;
  if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Columns are the object's right, up and forward axes in world space (left-handed: right = up x forward).
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  // f and r are perpendicular unit vectors, so u needs no normalising.
  const glm::vec3 u = glm::cross(f, r);
  set_rotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
