#pragma once
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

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

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
