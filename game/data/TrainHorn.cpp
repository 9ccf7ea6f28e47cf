#include "game/data/TrainHorn.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/Soundmanager.h"
#include "game/runner/Playermuving.h"

namespace game {

void TrainHorn::start() {
  body_ = game_object()->find_child("tauchetdi");
  armed_at_ = transform().position();
  if (!body_) return;
  // The nearest drawn point of the carriage toward the runner (-z), wherever the model puts it.
  const float centre = body_->transform.position().z;
  float nearest = 0;
  bool any = false;
  std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
    if (auto* r = o->get<engine::MeshRenderer>(); r && r->mesh) {
      const glm::mat4 m = r->world_matrix();
      const engine::Bounds& b = r->mesh->bounds();
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 c{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
        const float z = (m * glm::vec4(c, 1.0f)).z - centre;
        nearest = any ? std::min(nearest, z) : z;
        any = true;
      }
    }
    for (engine::GameObject* c : o->children()) visit(c);
  };
  visit(body_.get());
  front_ = nearest;
}

float TrainHorn::seconds_to_meet(float front, float runner, float speed, float start, bool rolling) {
  if (speed <= 0) return -1;
  if (rolling) return (front - runner) / (speed + kRollSpeed);
  // Still standing: he runs alone until he sets it rolling, then they close together.
  const float trigger = start - kRollReach;
  const float alone = std::max(0.0f, trigger - runner);
  return alone / speed + (front - std::max(runner, trigger)) / (speed + kRollSpeed);
}

void TrainHorn::on_world_shift(const glm::vec3& offset) {
  // Moved as a whole, its place comes out to within rounding of the old one moved: the same
  // train, not another one coming.
  const glm::vec3 now = transform().position();
  if (glm::all(glm::lessThan(glm::abs(armed_at_ + offset - now), glm::vec3(1e-3f)))) armed_at_ = now;
}

void TrainHorn::update() {
  // A pattern used again further on is another train coming.
  if (transform().position() != armed_at_) {
    armed_at_ = transform().position();
    sounded_ = false;
  }
  Playermuving* p = PlayermuvingShared::player.get();
  if (sounded_ || !body_ || !p || !PlayermuvingShared::isplay) return;
  const float speed = PlayermuvingShared::speedmuving;
  if (speed <= 10) return;  // too slow to set it rolling
  const glm::vec3 runner = p->transform().position();
  const glm::vec3 train = body_->transform.position();
  if (std::abs(train.x - runner.x) > lanes::kWidth * 0.5f) return;
  const float start = transform().position().z;
  const bool rolling = runner.z > start - kRollReach;
  const float t = seconds_to_meet(train.z + front_, runner.z + kRunnerReach, speed, start, rolling);
  if (t < 0 || t > kWarning) return;
  sounded_ = true;
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayHorn();
}

}  // namespace game
