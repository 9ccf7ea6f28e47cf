#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class GameObject;
class Engine;
class TemplatePool;

class GameObject : public Object {
 public:
  // Objects are made through create(); the engine owns them and destroy() removes them at the
  // end of the frame.
  static GameObject* create(std::string name = "GameObject", GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

  void set_active(bool on);
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  bool destroying() const { return destroying_; }

  Transform transform{this};

  GameObject* parent() const { return parent_; }
  // Keeps the world pose unless `keep_world` is false.
  void set_parent(GameObject* p, bool keep_world = true);
  const std::vector<GameObject*>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  // Room for `n` children, for an object that things are parented to in play (the runner's
  // sparkles): parenting them then allocates nothing.
  void reserve_children(size_t n) { children_.reserve(n); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, inactive ones included; "a/b" walks a path.
  GameObject* find_child(std::string_view path) const;
  // Depth-first search of every descendant by name.
  GameObject* find_descendant(std::string_view name) const;
  GameObject* root();
  bool is_descendant_of(const GameObject* ancestor) const;

  template <typename T, typename... Args>
  T* add(Args&&... args);
  template <typename T>
  T* get() const;
  template <typename T>
  T* get_in_children(bool include_inactive = false) const;
  template <typename T>
  T* get_in_parent() const;
  template <typename T>
  void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Root objects only: the object and its routines survive the next scene loads.
  void keep_across_loads();
  bool kept_across_loads() const { return keep_; }

 private:
  friend class Engine;
  friend class TemplatePool;
  explicit GameObject(std::string name);
  void attach(Component* c, bool is_behaviour);
  void refresh_active(bool parent_active);
  template <typename T>
  static constexpr uint8_t passes_of();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroying_ = false;
  bool keep_ = false;
  // The pool a copy goes back to when destroyed (set on a pooled copy's root only), and the
  // pool taking this object while a destroyed copy is being recycled.
  TemplatePool* pool_ = nullptr;
  TemplatePool* retiring_to_ = nullptr;
  uint32_t retire_slot_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Removes the object (and its children) at the end of the frame.
void destroy(GameObject* o);
void destroy(Ref<GameObject> o);
// A global search of active objects by name.
GameObject* find_object(std::string_view name);

template <typename T>
constexpr uint8_t GameObject::passes_of() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    uint8_t m = 0;
    // A class that does not override a pass keeps the base's member type; such behaviours are
    // left out of that pass, so hundreds of idle coins cost nothing per frame.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= Behaviour::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Behaviour::*)()>) m |= Behaviour::kFixed;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Behaviour::*)()>) m |= Behaviour::kLate;
    return m;
  } else {
    return 0;
  }
}

template <typename T, typename... Args>
T* GameObject::add(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  static_cast<Component*>(raw)->owner_ = this;
  components_.push_back(std::move(c));
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    static_cast<Behaviour*>(raw)->passes_ = passes_of<T>();
  }
  attach(raw, std::is_base_of_v<Behaviour, T>);
  return raw;
}

template <typename T>
T* GameObject::get() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = get<T>()) return t;
  for (GameObject* ch : children_) {
    if (T* t = ch->get_in_children<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::get_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->get<T>()) return t;
  }
  return nullptr;
}

template <typename T>
void GameObject::get_all_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (GameObject* ch : children_) ch->get_all_in_children<T>(out, include_inactive);
}

inline Transform& Component::transform() const { return owner_->transform; }

}  // namespace engine
