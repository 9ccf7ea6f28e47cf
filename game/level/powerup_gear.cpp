#include "game/level/powerup_gear.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "game/level/coins_level.h"
#include "game/level/effects_level.h"
#include "game/level/model_kit.h"
#include "game/runner/GunShooterControl.h"
#include "game/runner/Playermuving.h"
#include "game/runner/ProjectileFire.h"
#include "game/runner/ShapeSpiralControl.h"

namespace game::level {

using engine::GameObject;
using namespace kit;

namespace {

// A hot pellet with a short glowing tail; its trigger is generous so a shot down the middle of
// a lane cannot slip past a barrier's edge.
GameObject* projectile() {
  GameObject* o = GameObject::create("ProjectileGun");
  auto* body = o->add<engine::Rigidbody>();
  body->set_mass(1);
  body->set_use_gravity(false);
  // The push every 0.01 s only adds a little to the shot's own pace.
  body->set_damping(0.9f, 0);
  o->add<engine::SphereCollider>(0.35f)->set_trigger(true);
  Look l;
  l.glow.push_back(ball({0, 0, 0}, 0.16f, rgb(0xFFF1A8)));
  l.glow.push_back(ball({0, 0, -0.22f}, {0.1f, 0.1f, 0.28f}, rgb(0xFF8A1F)));
  l.glow.push_back(ball({0, 0, -0.55f}, {0.05f, 0.05f, 0.3f}, rgb(0xFF4A12, 0.8f)));
  l.glow_strength = 1.0f;
  dress(o, "pellet", "gun/pellet", l);
  auto* shot = o->add<ProjectileFire>();
  shot->EffectFire = engine::find_template(std::string(kExplosion));
  return o;
}

GameObject* fire_burst() {
  GameObject* o = GameObject::create("fire");
  // The explosion's own clock removes it; the burst must not go first and take the flash along.
  o->add<engine::ParticleBurst>(engine::BurstSettings::explosion(), false);
  Look l;
  l.glow.push_back(ball({0, 0, 0}, 0.7f, rgb(0xFFB347, 0.85f)));
  l.glow.push_back(ball({0, 0, 0}, 0.42f, rgb(0xFFF4C8)));
  l.glow_strength = 1.0f;
  dress(o, "flash", "gun/flash", l);
  add_blast_swell(o);
  return o;
}

// The flash rides on the explosion and goes with it. Built in, rather than made by the spiral
// control as it wakes, so that the pair is one pooled copy.
GameObject* explosion() {
  GameObject* o = GameObject::create("EffectFire");
  o->add<ShapeSpiralControl>();
  fire_burst()->set_parent(o, false);
  return o;
}

// A ring of light round the waist and a few stars over the head, for 0.6 s at each pickup.
GameObject* pickup_flash(GameObject* runner) {
  GameObject* o = GameObject::create("itemeffct", runner);
  Look l;
  l.glow.push_back({ring(0.75f, 0.035f), {0, -0.35f, 0}, {}, glm::vec3(1.0f), rgb(0xFFE45C)});
  l.glow.push_back({ring(0.55f, 0.025f), {0, 0.15f, 0}, {}, glm::vec3(1.0f), rgb(0xFFFFFF)});
  for (int k = 0; k < 5; ++k) {
    const float a = glm::radians(72.0f * static_cast<float>(k));
    l.glow.push_back({unit_star(),
                      {0.6f * std::sin(a), 0.9f + 0.08f * static_cast<float>(k % 2), 0.6f * std::cos(a)},
                      {90.0f, 0, 0},
                      glm::vec3(0.09f, 0.03f, 0.09f),
                      rgb(0xFFF1A8)});
  }
  l.glow_strength = 1.0f;
  dress(o, "flash", "fx/itemeffct", l);
  o->set_active(false);
  return o;
}

}  // namespace

void add_powerup_gear(Playermuving& p, GameObject* runner) {
  engine::Engine& eng = *engine::Engine::current();
  eng.register_template(std::string(kFireBurst), fire_burst);
  // Shots and their explosions come and go with every pull of the trigger: pooled, and a few
  // built ahead (a shot lives 2 s, its explosion 1 s), so that shooting allocates nothing.
  eng.register_pooled_template(std::string(kExplosion), explosion, [](GameObject* o) {
    if (GameObject* flash = o->find_child("fire")) {
      if (auto* b = flash->get<engine::ParticleBurst>()) b->restart();
    }
  });
  eng.register_pooled_template(std::string(kProjectile), projectile, [](GameObject* o) {
    if (auto* shot = o->get<ProjectileFire>()) shot->reset_for_reuse();
    if (auto* body = o->get<engine::Rigidbody>()) {
      body->set_velocity(glm::vec3(0));
      body->set_angular_velocity(glm::vec3(0));
    }
  });
  eng.reserve_copies(std::string(kExplosion), 8);
  eng.reserve_copies(std::string(kProjectile), 8);
  // The runner is built before the track: the sparkle's template is made here as well.
  register_coin_templates(eng);
  p.destroicoin = eng.find_template(coins::kSparkle);
  p.itemeffct = pickup_flash(runner);
  // Chest high and just ahead of the runner, so the shot clears his own body.
  GameObject* muzzle = GameObject::create("GunShooterControl", runner);
  muzzle->transform.set_local_position({0, 0.3f, 0.9f});
  auto* gun = muzzle->add<GunShooterControl>();
  gun->ProjectileGun = eng.find_template(std::string(kProjectile));
  gun->PositionFire = muzzle;
}

}  // namespace game::level
