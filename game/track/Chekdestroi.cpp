#include "game/track/Chekdestroi.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/runner/Playermuving.h"

namespace game {

namespace {
// One axis of the pull: toward the runner's coordinate by at most `step`, never past it.
float toward(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  if (from > to) return std::max(from - step, to);
  return from;
}
}  // namespace

void Chekdestroi::start() {
  alow = true;
  if (!game_object()->compare_tag(tags::coin)) return;
  coin = game_object()->find_child("Coincon");
  // Each coin starts spinning at its own moment, so a line of them does not turn in step. A
  // countdown rather than a routine: hundreds of coins come and go, and none needs a frame.
  spin_in = engine::random().range(0.0f, 1.0f);
  spin_counting = false;
}

void Chekdestroi::update() {
  const float dt = static_cast<float>(engine::time::delta());
  // The countdown runs from the frame after start, and the spin from the frame after it ends,
  // as they would around a wait.
  const bool spinning = rotaychidcoi;
  if (spin_in >= 0) {
    if (spin_counting) {
      spin_in -= dt;
      if (spin_in <= 1e-6f) {
        spin_in = -1;
        rotaychidcoi = true;
      }
    } else {
      spin_counting = true;
    }
  }
  Playermuving* p = Playermuving::player.get();
  if (!p) return;
  engine::GameObject* o = game_object();
  if (!o->compare_tag(tags::coin)) return;
  glm::vec3 at = o->transform.position();
  const glm::vec3 runner = p->transform().position();

  const bool long_end = o->name() == tags::coinendtem2_name;
  const bool jet_end = o->name() == tags::coinend_name;
  if (long_end && at.z < runner.z) {
    p->start_routine(p->exitdelaydestroiitemlong());
    engine::destroy(o);
    return;
  }
  if (jet_end && at.z < runner.z) {
    p->start_routine(p->exitdelaydestroiitem());
    engine::destroy(o);
    return;
  }

  if (ManageritemFlags::hutcoin && !long_end && !jet_end && at.z <= runner.z + kPullAhead &&
      glm::distance(at, runner) < kPullRadius) {
    // During a long flight the pull grows by 30 % a frame it acts, up to a finite top speed;
    // the step on each axis stops at the runner's coordinate, so no coin overshoots him.
    speed = ManageritemFlags::baylongcoin ? std::min(speed * 1.3f, kMaxPullSpeed) : 10.0f;
    at.z = toward(at.z, runner.z, 2 * speed * dt);
    at.x = toward(at.x, runner.x, speed * dt);
    at.y = toward(at.y, runner.y, speed * dt);
    o->transform.set_position(at);
  }

  if (spinning && coin) coin->transform.rotate({0, kSpinDegreesPerSecond * dt, 0});
}

}  // namespace game
