#include "game/chase/ViewClear.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/chase/emty.h"
#include "game/runner/Playermuving.h"
#include "game/runner/run_state.h"

namespace game {

namespace {

bool carried_by_camera(const engine::GameObject* o) {
  for (; o; o = o->parent()) {
    if (o->get<engine::Camera>()) return true;
  }
  return false;
}

}  // namespace

glm::vec3 ViewClear::body_centre(const Playermuving& p) {
  glm::vec3 c = p.transform().position();
  if (p.capsule) c += p.capsule->center();
  return c;
}

glm::vec3 ViewClear::chest(const Playermuving& p) { return body_centre(p) + glm::vec3(0, 0.35f, 0); }

glm::vec3 ViewClear::body_half_size(const Playermuving& p) {
  if (!p.capsule) return {0.46f, 0.885f, 0.46f};
  const float r = p.capsule->radius();
  return {r, std::max(p.capsule->height() * 0.5f, r), r};
}

bool ViewClear::counts_as_blocking(const engine::MeshRenderer& r) {
  return (r.material.kind == engine::Material::Kind::opaque || is_coin(r)) && is_scenery(r);
}

bool ViewClear::is_coin(const engine::MeshRenderer& r) {
  const engine::GameObject* parent = r.game_object()->parent();
  return parent && parent->compare_tag(tags::coin);
}

bool ViewClear::is_scenery(const engine::MeshRenderer& r) {
  const engine::GameObject* o = r.game_object();
  if (Playermuving* p = Playermuving::player.get()) {
    if (o == p->game_object() || o->is_descendant_of(p->game_object())) return false;
  }
  return !carried_by_camera(o);
}

engine::MeshRenderer* ViewClear::first_blocking(const glm::vec3& eye, const Playermuving& p) {
  static thread_local std::vector<engine::LineHit> hits;
  engine::line_hits(eye, chest(p), hits, [](const engine::MeshRenderer& r) { return !counts_as_blocking(r); });
  return hits.empty() ? nullptr : hits.front().renderer;
}

void ViewClear::awake() {
  camera_ = game_object()->get<engine::Camera>();
  // Room for a crowded view from the start: a frame in a run allocates nothing.
  cut_.reserve(64);
  faded_.reserve(64);
}

void ViewClear::on_disable() { restore_all(); }

void ViewClear::late_update() {
  Playermuving* p = Playermuving::player.get();
  const float dt = static_cast<float>(engine::time::delta());
  for (Faded& f : faded_) f.seen = false;
  if (p && Playermuving::isplay) {
    const glm::vec3 eye = transform().position();
    // The chest and the head: a board that hides only his head still hides him.
    fade_along(eye, chest(*p));
    fade_along(eye, body_centre(*p) + glm::vec3(0, 0.75f, 0));
    fade_along(eye, body_centre(*p) - glm::vec3(0, 0.5f, 0));
  }
  // The menu's and the intro's views too: the lens never passes through a solid piece.
  if (camera_ && !camera_->orthographic) {
    const int h = engine::screen_height();
    cut_by_lens(*camera_, h > 0 ? static_cast<float>(engine::screen_width()) / static_cast<float>(h) : 1.0f,
                kLensMargin, cut_);
    for (engine::MeshRenderer* r : cut_) fade(r);
  }
  for (Faded& f : faded_) {
    f.clear_for = f.seen ? 0 : f.clear_for + dt;
    if (f.renderer && f.clear_for > kLinger) f.renderer->material = f.original;
  }
  std::erase_if(faded_, [](const Faded& f) { return !f.renderer || f.clear_for > kLinger; });
}

void ViewClear::fade_along(const glm::vec3& eye, const glm::vec3& to) {
  engine::line_hits(eye, to, hits_, [](const engine::MeshRenderer& r) {
    const engine::GameObject* o = r.game_object();
    if (Playermuving* p = Playermuving::player.get()) {
      if (o == p->game_object() || o->is_descendant_of(p->game_object())) return true;
    }
    // The inspector is kept out of the way by the framing, not by fading him.
    if (emty* e = emty::emtyplayer.get()) {
      if (o == e->game_object() || o->is_descendant_of(e->game_object())) return true;
    }
    return carried_by_camera(o);
  });
  const Playermuving* p = Playermuving::player.get();
  for (const engine::LineHit& h : hits_) {
    // A coin he has run past (too far behind to be taken) and that now floats between the lens
    // and him is put away; a coin is recycled with its look as built, so it is hidden, not faded.
    if (is_coin(*h.renderer)) {
      if (p && h.renderer->transform().position().z < p->transform().position().z - kPassedCoin)
        h.renderer->game_object()->set_active(false);
      continue;
    }
    fade(h.renderer);
  }
}

void ViewClear::fade(engine::MeshRenderer* r) {
  auto it = std::find_if(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.renderer.get() == r; });
  if (it != faded_.end()) {
    it->seen = true;
    return;
  }
  if (r->material.kind != engine::Material::Kind::opaque) return;
  Faded f;
  f.renderer = r;
  f.original = r->material;
  f.seen = true;
  faded_.push_back(f);
  engine::Material see_through = engine::Material::transparent(f.original.color * glm::vec4(1, 1, 1, kAlpha));
  see_through.fog = f.original.fog;
  r->material = see_through;
}

void ViewClear::restore_all() {
  for (Faded& f : faded_) {
    if (f.renderer) f.renderer->material = f.original;
  }
  faded_.clear();
}

}  // namespace game
