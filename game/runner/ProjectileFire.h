#pragma once
// A shot of the gun: it flies down the track with a slight spiral for at most 2 s, blows up
// the first train, roof, barrier or front it meets and takes the whole obstacle with it.
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace game {

class ProjectileFire : public engine::Behaviour {
 public:
  static constexpr float kLife = 2.0f;
  // The explosion outlives the shot that made it and goes by itself.
  static constexpr float kExplosionLife = 1.0f;

  // --- scene values ---
  engine::Template EffectFire;

  float angle = 0;
  glm::vec3 startPoint{0};
  glm::vec3 directionFire{0};
  engine::Ref<engine::GameObject> fire;

  void start() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;

  void SpiralFireShapeDir();
  // Back to how the builder left it, for a pooled copy handed out again.
  void reset_for_reuse() {
    angle = 0;
    startPoint = directionFire = glm::vec3(0);
    fire = nullptr;
    hit_ = false;
  }
  void UpdateDirectionFire(glm::vec3 direction) { directionFire = direction; }

 private:
  engine::Routine remove_after_hit();
  bool hit_ = false;
};

}  // namespace game
