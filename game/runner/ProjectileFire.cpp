/*
 * Flies a shot down the track and removes the obstacles it meets. A repeating step re-aims it
 * around a turning circle, and the frame update moves it along the latest direction. A trigger
 * contact then ends it, after a short delay or at once depending on the tag, and a lifetime set at
 * the start removes shots that meet nothing.
 */
#include "game/runner/ProjectileFire.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/physics.h"
#include "game/data/Soundmanager.h"
#include "game/runner/run_state.h"

namespace game {

namespace {
void impact_sound() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlaySoundGunShooter();
}
}  // namespace

void ProjectileFire::start() {
  startPoint = transform().position();
  SpiralFireShapeDir();
  invoke_repeating([this] { SpiralFireShapeDir(); }, 0.01f, 0.01f);
  if (auto* eng = engine::Engine::current()) eng->destroy_after(game_object(), kLife);
}

void ProjectileFire::SpiralFireShapeDir() {
  const glm::vec3 p = transform().position();
  const float a = glm::radians(angle);
  const glm::vec3 q{p.x + std::sin(a), p.y + std::cos(a), 0.0f};
  // Far down the track these point almost straight back to z = 0, so the shot's own drift
  // across is small and the push ahead is nearly 5.
  const glm::vec3 u = glm::normalize(q - p);
  const glm::vec3 w = glm::normalize(p - q);
  // With w.z near 1 this z is about 5, which update() multiplies by 5 again: roughly 25 units a
  // second.
  directionFire = {u.x, u.y, 5.0f * w.z};
  if (auto* body = game_object()->get<engine::Rigidbody>()) body->add_force(transform().forward() * 10.0f);
  // Two degrees a step makes a full turn in 180 steps, about 1.8 s.
  angle += 2;
}

void ProjectileFire::update() {
  transform().translate(directionFire * static_cast<float>(engine::time::delta()) * 5.0f);
}

void ProjectileFire::on_trigger_enter(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  if (!o) return;
  const std::string& tag = o->tag();
  if (tag == tags::ship || tag == tags::headship || tag == tags::thanhchan || tag == tags::die) {
    impact_sound();
    if (EffectFire) {
      fire = engine::instantiate(EffectFire, transform().position());
      if (fire) {
        if (auto* eng = engine::Engine::current()) eng->destroy_after(fire.get(), kExplosionLife);
      }
    }
    // Hides the obstacle's parent, so sibling parts go too; an object without a parent stays
    // visible.
    if (engine::GameObject* whole = o->parent()) whole->set_active(false);
    // Further contacts during the 0.2 s wait still hide their obstacles, but removal is scheduled
    // once.
    if (!hit_) {
      hit_ = true;
      start_routine(remove_after_hit());
    }
  } else if (tag == tags::taucat || tag == tags::upcamera) {
    impact_sound();
    engine::destroy(game_object());
  }
}

engine::Routine ProjectileFire::remove_after_hit() {
  co_await engine::wait_seconds(0.2);
  engine::destroy(game_object());
}

}  // namespace game
