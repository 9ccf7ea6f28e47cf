/*
 * Simulates bursts of particles in world space. The renderer lists a burst while its object is
 * active and steps it; the first step after creation or a restart emits the particles from the
 * object's position, and later steps move, age and drop them. When none are left, a burst made to
 * do so destroys its object. The random state belongs to the caller and advances with each number
 * drawn.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// The effects' own numbers: a burst must not draw from the game's seeded generator, or a run
// with effects would play differently from one without.
float next01(uint32_t& s) {
  // The state must not start at zero, which these shifts would keep at zero. The top 24 bits fit a
  // float exactly, so the result stays below 1.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
}
glm::vec3 random_unit(uint32_t& s) {
  // An even height and an even angle spread the points evenly over the sphere, without bunching at
  // the poles.
  const float z = next01(s) * 2.0f - 1.0f;
  const float a = next01(s) * 6.2831853f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

BurstSettings BurstSettings::sparkles(glm::vec4 color) {
  BurstSettings s;
  s.shape = Shape::diamond;
  s.count = 18;
  s.spread = 0.8f;
  s.speed_min = 1.5f;
  s.speed_max = 4.0f;
  s.gravity = -4.0f;
  s.life_min = 0.3f;
  s.life_max = 0.6f;
  s.size_start = 0.16f;
  s.color_start = color;
  s.color_end = glm::mix(color, glm::vec4(1.0f), 0.6f);
  return s;
}

BurstSettings BurstSettings::explosion() {
  BurstSettings s;
  s.shape = Shape::sphere;
  s.count = 28;
  s.spread = 1.0f;
  s.speed_min = 2.0f;
  s.speed_max = 7.0f;
  s.gravity = -2.0f;
  s.drag = 3.0f;
  s.life_min = 0.4f;
  s.life_max = 0.9f;
  s.size_start = 0.5f;
  s.size_end = 0.05f;
  s.color_start = {1.0f, 0.9f, 0.35f, 1.0f};
  s.color_end = {0.55f, 0.12f, 0.05f, 1.0f};
  s.emission = 0.9f;
  s.spin = 90.0f;
  return s;
}

ParticleBurst::~ParticleBurst() { on_deactivated(); }

void ParticleBurst::on_world_shift(const glm::vec3& offset) {
  for (Particle& p : particles_) p.position += offset;
}

void ParticleBurst::on_activated() {
  if (slot >= 0) return;
  if (Renderer* r = Renderer::find()) r->add_burst(this);
}

void ParticleBurst::on_deactivated() {
  if (slot < 0) return;
  if (Renderer* r = Renderer::find()) r->remove_burst(this);
  slot = -1;
}

void ParticleBurst::emit(uint32_t& rs) {
  emitted_ = true;
  particles_.clear();
  particles_.reserve(static_cast<size_t>(std::max(settings.count, 0)));
  const glm::vec3 origin = transform().position();
  const glm::vec3 dir =
      glm::length(settings.direction) > 1e-6f ? glm::normalize(settings.direction) : glm::vec3(0, 1, 0);
  for (int i = 0; i < settings.count; ++i) {
    Particle p;
    p.position = origin;
    glm::vec3 d = glm::mix(dir, random_unit(rs), std::clamp(settings.spread, 0.0f, 1.0f));
    // The mix can cancel out, as when spread is 0.5 and the random direction is opposite to `dir`;
    // normalising that would divide by zero.
    d = glm::length(d) > 1e-6f ? glm::normalize(d) : dir;
    p.velocity = d * (settings.speed_min + (settings.speed_max - settings.speed_min) * next01(rs));
    p.axis = random_unit(rs);
    p.age = 0.0f;
    p.life = settings.life_min + (settings.life_max - settings.life_min) * next01(rs);
    p.angle = next01(rs) * 360.0f;
    particles_.push_back(p);
  }
}

void ParticleBurst::step(float dt, uint32_t& rs) {
  // Comes before the check on `dt`, so a burst started while time stands still already has its
  // particles.
  if (!emitted_) emit(rs);
  if (dt <= 0.0f) return;
  // Clamped so that a long step stops a particle instead of turning it round: drag 3 over 0.5 s
  // would give -0.5.
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  for (Particle& p : particles_) {
    p.velocity.y += settings.gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.angle += settings.spin * dt;
    p.age += dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (particles_.empty() && destroy_when_done_) destroy(game_object());
}

GameObject* spawn_burst(const BurstSettings& s, const glm::vec3& at, GameObject* parent) {
  GameObject* o = GameObject::create("burst", parent);
  if (!o) return nullptr;
  o->transform.set_position(at);
  o->add<ParticleBurst>(s, true);
  return o;
}

}  // namespace engine
