#pragma once
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Behaviour;
class GameObject;

// Something attached to an object: a behaviour, a collider, a mesh, a widget...
class Component : public Object {
 public:
  ~Component() override = default;
  GameObject* game_object() const { return owner_; }
  Transform& transform() const;

  // Engine-side hooks for subsystems (physics, render, sound): the component's object became
  // active or inactive in the hierarchy; called before it is destroyed while still active.
  virtual void on_activated() {}
  virtual void on_deactivated() {}

  // The component as a behaviour, or null: what the contact events are handed to, found
  // without a dynamic_cast on every component of every receiver at every event.
  Behaviour* as_behaviour() const { return behaviour_; }

 protected:
  void set_behaviour(Behaviour* b) { behaviour_ = b; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;
};

}  // namespace engine
