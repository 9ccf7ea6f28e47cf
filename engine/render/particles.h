#pragma once
// Short bursts of little glowing shapes: sparkles when a coin is taken, a blast when something
// breaks. A burst simulates on scaled time (it freezes with the game) and removes its object
// when the last particle has gone.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/world_shift.h"

namespace engine {

class GameObject;

struct BurstSettings {
  enum class Shape : uint8_t { diamond, cube, sphere };
  Shape shape = Shape::diamond;
  int count = 24;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spread = 1.0f;  // 0: along `direction` only, 1: every way
  float speed_min = 2.0f, speed_max = 5.0f;
  float gravity = -9.81f;
  float drag = 1.5f;  // share of speed lost per second
  float life_min = 0.35f, life_max = 0.7f;
  float size_start = 0.15f, size_end = 0.0f;
  glm::vec4 color_start{1.0f}, color_end{1.0f};
  float emission = 1.0f;
  float spin = 360.0f;  // degrees per second

  static BurstSettings sparkles(glm::vec4 color = {1.0f, 0.85f, 0.25f, 1.0f});
  static BurstSettings explosion();
};

struct Particle {
  glm::vec3 position, velocity, axis;
  float age, life, angle;
};

class ParticleBurst : public Component, public WorldShiftListener {
 public:
  explicit ParticleBurst(BurstSettings s = {}, bool destroy_when_done = true)
      : settings(s), destroy_when_done_(destroy_when_done) {
    // Its room from the start: a pooled effect built ahead emits for the first time in play.
    particles_.reserve(static_cast<size_t>(s.count > 0 ? s.count : 0));
  }
  ~ParticleBurst() override;

  BurstSettings settings;
  // Starts again from the object's position (pooled effects call this instead of spawning).
  void restart() { emitted_ = false; }
  bool finished() const { return emitted_ && particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void step(float dt, uint32_t& random_state);
  // Its particles fly in world space: they move with the world.
  void on_world_shift(const glm::vec3& offset) override;

  void on_activated() override;
  void on_deactivated() override;
  int slot = -1;

 private:
  void emit(uint32_t& random_state);
  std::vector<Particle> particles_;
  bool emitted_ = false;
  bool destroy_when_done_;
};

// Makes an object with a burst at `at`; it is destroyed when the burst has died out.
GameObject* spawn_burst(const BurstSettings& s, const glm::vec3& at, GameObject* parent = nullptr);

}  // namespace engine
