#include "engine/scene/template_pool.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

TemplatePool::TemplatePool(std::string name, Build build, Reset reset)
    : name_(std::move(name)), build_(std::move(build)), reset_(std::move(reset)) {}

TemplatePool::~TemplatePool() = default;

void TemplatePool::replace(Build build, Reset reset) {
  build_ = std::move(build);
  reset_ = std::move(reset);
  // Copies of the old builder are not handed out again; the new builder's first copy gives
  // the shape to recycle by.
  for (size_t i = 0; i < idle_count_; ++i) {
    idle_[i].owned.clear();
    idle_[i].root = nullptr;
  }
  idle_count_ = 0;
  shape_.clear();
}

void TemplatePool::take_shape(GameObject* root) {
  shape_.clear();
  walk_.clear();
  walk_.push_back(root);
  while (!walk_.empty()) {
    GameObject* o = walk_.back();
    walk_.pop_back();
    Node n;
    n.name = o->name_;
    n.tag = o->tag_;
    n.layer = o->layer_;
    n.active = o->active_self_;
    n.position = o->transform.local_position();
    n.rotation = o->transform.local_rotation();
    n.scale = o->transform.local_scale();
    n.children = o->children_.size();
    n.components = o->components_.size();
    for (const auto& c : o->components_) {
      const auto* b = dynamic_cast<const Behaviour*>(c.get());
      n.enabled.push_back(b ? b->enabled_ : true);
    }
    shape_.push_back(std::move(n));
    for (size_t i = o->children_.size(); i-- > 0;) walk_.push_back(o->children_[i]);
  }
}

GameObject* TemplatePool::build_copy() {
  GameObject* o = build_ ? build_() : nullptr;
  if (!o) return nullptr;
  o->pool_ = this;
  if (shape_.empty()) take_shape(o);
  ++built_;
  return o;
}

GameObject* TemplatePool::acquire() {
  Engine* eng = Engine::current();
  if (!eng) return nullptr;
  if (idle_count_ == 0) return build_copy();
  Idle& e = idle_[--idle_count_];
  GameObject* root = e.root;
  e.root = nullptr;
  if (reset_) reset_(root);
  eng->begin_batch();
  for (auto& o : e.owned) eng->adopt(std::move(o));
  e.owned.clear();
  // The behaviours join the engine's lists again, in the order the builder made them.
  walk_.clear();
  walk_.push_back(root);
  while (!walk_.empty()) {
    GameObject* o = walk_.back();
    walk_.pop_back();
    for (const auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) eng->behaviour_attached(b);
    }
    for (size_t i = o->children_.size(); i-- > 0;) walk_.push_back(o->children_[i]);
  }
  root->refresh_active(true);
  eng->end_batch();
  ++recycled_;
  return root;
}

bool TemplatePool::claim(GameObject* root) {
  if (root->retiring_to_ || shape_.empty()) {
    ++freed_;
    return false;
  }
  // Same objects, same nesting, and at least the components it was built with.
  walk_.clear();
  walk_.push_back(root);
  size_t k = 0;
  bool same = true;
  while (!walk_.empty() && same) {
    GameObject* o = walk_.back();
    walk_.pop_back();
    same = k < shape_.size() && o->children_.size() == shape_[k].children &&
           o->components_.size() >= shape_[k].components && !o->retiring_to_ && (k == 0 || !o->pool_);
    ++k;
    for (size_t i = o->children_.size(); i-- > 0;) walk_.push_back(o->children_[i]);
  }
  if (!same || k != shape_.size()) {
    ++freed_;
    return false;
  }
  const size_t slot = idle_count_ + claimed_;
  if (idle_.size() <= slot) idle_.resize(slot + 1);
  Idle& e = idle_[slot];
  e.root = root;
  e.owned.clear();
  ++claimed_;
  walk_.clear();
  walk_.push_back(root);
  while (!walk_.empty()) {
    GameObject* o = walk_.back();
    walk_.pop_back();
    o->retiring_to_ = this;
    o->retire_slot_ = static_cast<uint32_t>(slot);
    for (GameObject* c : o->children_) walk_.push_back(c);
  }
  return true;
}

void TemplatePool::retire(std::unique_ptr<GameObject> o) {
  const uint32_t slot = o->retire_slot_;
  idle_[slot].owned.push_back(std::move(o));
}

void TemplatePool::finish_claims() {
  for (size_t k = idle_count_; k < idle_count_ + claimed_; ++k) settle(idle_[k]);
  idle_count_ += claimed_;
  claimed_ = 0;
}

void TemplatePool::settle(Idle& e) {
  GameObject* root = e.root;
  // A copy destroyed with its parent leaves it behind.
  if (GameObject* p = root->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    root->parent_ = nullptr;
  }
  walk_.clear();
  walk_.push_back(root);
  size_t k = 0;
  while (!walk_.empty()) {
    GameObject* o = walk_.back();
    walk_.pop_back();
    const Node& n = shape_[k++];
    o->retiring_to_ = nullptr;
    o->destroying_ = false;
    o->active_in_hierarchy_ = false;
    o->active_self_ = n.active;
    o->keep_ = false;
    if (o->name_ != n.name) o->name_ = n.name;
    if (o->tag_ != n.tag) o->tag_ = n.tag;
    o->layer_ = n.layer;
    o->transform.set_local_position(n.position);
    o->transform.set_local_rotation(n.rotation);
    o->transform.set_local_scale(n.scale);
    // Components added since the copy was built go; the builder's own start over.
    while (o->components_.size() > n.components) o->components_.pop_back();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->enabled_ = n.enabled[i];
        b->awoken_ = b->started_ = b->live_ = b->start_queued_ = false;
        b->routines_ = 0;
      }
      c->reissue();
    }
    o->reissue();
    for (size_t i = o->children_.size(); i-- > 0;) walk_.push_back(o->children_[i]);
  }
}

void Engine::reserve_copies(const std::string& name, size_t n) {
  TemplatePool* p = pool(name);
  if (!p) {
    log::warn("no pooled template '{}' to keep copies of", name);
    return;
  }
  p->reserve_ = n;
  if (p->idle_count_ < n) pools_short_ = true;
}

void Engine::fill_pools() {
  if (!pools_short_ || batch_depth_ > 0) return;
  pools_short_ = false;
  // Built as one batch and destroyed before it ends, so that nothing of them wakes: the usual
  // destroy then hands them to their pools, where they wait as recycled copies do.
  std::vector<GameObject*> made;
  begin_batch();
  for (auto& [name, p] : pools_) {
    for (size_t k = p->idle_count_; k < p->reserve_; ++k) {
      GameObject* o = p->build_copy();
      if (!o) break;
      made.push_back(o);
    }
  }
  for (GameObject* o : made) destroy(o);
  end_batch();
  flush_destroys();
  // Room in the engine's lists for every kept copy to be out at once (with a behaviour or two
  // on each object), so that handing them out never grows a list in play.
  size_t held = 0;
  for (auto& [name, p] : pools_) {
    for (size_t i = 0; i < p->idle_count_; ++i) held += p->idle_[i].owned.size();
  }
  const auto room = [](auto& list, size_t extra) { list.reserve(list.size() + extra); };
  room(objects_, held);
  room(dying_, held);
  room(destroy_queue_, held);
  for (auto* list : {&behaviours_, &update_list_, &fixed_list_, &late_list_, &batch_}) room(*list, 2 * held);
  room(pending_start_, 2 * held);
  room(start_work_, 2 * held);
  detail::reserve_routine_frames();
}

}  // namespace engine
