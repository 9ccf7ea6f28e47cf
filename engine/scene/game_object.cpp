/*
 * Maintains the object tree and spreads activity through it. The engine owns the objects; parent_
 * and children_ are plain pointers that set_parent changes together. Both set_parent and
 * set_active lead to refresh_active, which recomputes the effective flag, notifies the components
 * and then descends into the children.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, GameObject* parent) {
  Engine* e = Engine::current();
  if (!e) {
    log::error("object '{}' created with no engine running", name);
    return nullptr;
  }
  GameObject* o = e->adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  if (parent) o->set_parent(parent, false);
  return o;
}

void GameObject::set_parent(GameObject* p, bool keep_world) {
  if (p == parent_) return;
  // A cycle in the parent links would keep root() from ever ending.
  if (p && (p == this || p->is_descendant_of(this))) {
    log::warn("object '{}' cannot become a child of its own descendant '{}'", name_, p->name_);
    return;
  }
  // The world pose has to be read while the old parent is still linked, since it depends on that
  // parent.
  const glm::vec3 wp = transform.position();
  const glm::quat wr = transform.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  transform.mark_dirty();
  if (keep_world) {
    transform.set_position(wp);
    transform.set_rotation(wr);
  }
  refresh_active(p ? p->active_in_hierarchy_ : true);
}

GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_) {
      if (c->name_ == part) {
        next = c;
        break;
      }
    }
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this object and gives null, as does a missing part; "a/" gives the
  // child a.
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::find_descendant(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
    if (GameObject* d = c->find_descendant(name)) return d;
  }
  return nullptr;
}

GameObject* GameObject::root() {
  GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

bool GameObject::is_descendant_of(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_) {
    if (p == ancestor) return true;
  }
  return false;
}

void GameObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
  // Under an inactive parent, set_active(true) stores the flag but this stays false, so no
  // callback runs until the parent is activated.
  const bool now = parent_active && active_self_ && !destroying_;
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  Engine* e = Engine::current();
  // Walk by index: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      if (now) {
        if (e) e->awake_if_needed(b);
        // Read after awake_if_needed, as game code it runs may switch the object or the behaviour
        // off; live_ keeps on_enable from running twice.
        if (active_in_hierarchy_ && b->awoken_ && b->enabled_ && !b->live_) {
          b->live_ = true;
          b->on_enable();
          if (!b->started_ && e) e->queue_start(b);
        }
      } else {
        if (b->live_) {
          b->live_ = false;
          b->on_disable();
        }
        // Outside the live_ test because disabling a behaviour does not stop its routines, while
        // deactivating its object must.
        if (e && b->routines_ > 0) e->scheduler().stop_owner(b);
      }
    } else if (now) {
      c->on_activated();
    } else {
      c->on_deactivated();
    }
    if (active_in_hierarchy_ != now) return;  // a callback flipped us back; that call finished the job
  }
  // A child whose own flag is off sees no change and returns early, so nothing below it is called
  // either.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(active_in_hierarchy_);
}

void GameObject::attach(Component* c, bool is_behaviour) {
  Engine* e = Engine::current();
  if (is_behaviour) {
    // A behaviour is handed over even on an inactive object; another component gets on_activated
    // now or, if the object is inactive, from a later refresh_active.
    if (e) e->behaviour_attached(static_cast<Behaviour*>(c));
  } else if (active_in_hierarchy_) {
    c->on_activated();
  }
}

void GameObject::keep_across_loads() {
  if (parent_) {
    log::warn("only root objects can be kept across scene loads; '{}' has a parent", name_);
    return;
  }
  keep_ = true;
}

void destroy(GameObject* o) {
  if (o && Engine::current()) Engine::current()->destroy(o);
}
void destroy(Ref<GameObject> o) { destroy(o.get()); }

GameObject* find_object(std::string_view name) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  for (const auto& o : e->objects()) {
    // Walks the engine's whole list; among objects sharing a name, the first one there wins.
    if (o->active_in_hierarchy() && !o->destroying() && o->name() == name) return o.get();
  }
  return nullptr;
}

}  // namespace engine
