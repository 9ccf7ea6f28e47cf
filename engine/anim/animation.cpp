#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

namespace {
uint64_t g_next_sequence = 1;
}

Animated::Animated() : sequence_(g_next_sequence++) { join(); }

Animated::~Animated() {
  if (system_) system_->remove(this);
}

void Animated::join() {
  if (system_) return;
  if (Animation* a = Animation::current()) a->add(this);
}

// A component made before the animation system existed joins when its object first shows.
void Animated::on_activated() { join(); }

Animation::~Animation() {
  for (Animated* a : list_) {
    if (a) a->system_ = nullptr;
  }
}

Animation* Animation::current() {
  Engine* e = Engine::current();
  return e ? e->system<Animation>() : nullptr;
}

void Animation::add(Animated* a) {
  if (a->system_ == this) return;
  a->system_ = this;
  if (!list_.empty() && list_.back() && list_.back()->sequence_ > a->sequence_) sorted_ = false;
  list_.push_back(a);
}

void Animation::remove(Animated* a) {
  auto it = std::find(list_.begin(), list_.end(), a);
  if (it == list_.end()) return;
  a->system_ = nullptr;
  if (in_pass_) {
    *it = nullptr;  // the pass walks by index; compacted when it ends
    holes_ = true;
  } else {
    list_.erase(it);
  }
}

size_t Animation::count() const {
  return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](Animated* a) { return a != nullptr; }));
}

void Animation::animation_pass(float scaled_dt, float real_dt) {
  if (!sorted_) {
    std::stable_sort(list_.begin(), list_.end(),
                     [](Animated* a, Animated* b) { return (a ? a->sequence_ : 0) < (b ? b->sequence_ : 0); });
    sorted_ = true;
  }
  in_pass_ = true;
  // By count: what is created during the pass first animates in the next one.
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    Animated* a = list_[i];
    if (!a) continue;
    GameObject* o = a->game_object();
    if (!o || o->destroying() || !o->active_in_hierarchy()) continue;
    a->advance(scaled_dt, real_dt);
  }
  in_pass_ = false;
  if (holes_) {
    list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    holes_ = false;
  }
}

}  // namespace engine
