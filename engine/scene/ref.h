#pragma once
// Generational references: a Ref to an object reads empty once the object is destroyed, so
// "if the object no longer exists" is simply `if (!ref)`.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Slot {
  uint32_t generation = 1;
  Object* ptr = nullptr;
};
class Registry {
 public:
  static Registry& get();
  uint32_t acquire(Object* o);
  void release(uint32_t slot);
  bool alive(uint32_t slot, uint32_t gen) const {
    return slot < slots_.size() && slots_[slot].generation == gen && slots_[slot].ptr;
  }
  uint32_t generation(uint32_t slot) const { return slots_[slot].generation; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};
}  // namespace detail

// Base of everything a Ref can point at (objects and their components).
class Object {
 public:
  Object() : slot_(detail::Registry::get().acquire(this)), generation_(detail::Registry::get().generation(slot_)) {}
  virtual ~Object() { detail::Registry::get().release(slot_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // Every Ref taken so far reads empty from now on, as if the object had been destroyed; Refs
  // taken afterwards see it again. Recycled objects come back this way.
  void reissue() {
    detail::Registry::get().release(slot_);
    slot_ = detail::Registry::get().acquire(this);
    generation_ = detail::Registry::get().generation(slot_);
  }

 private:
  uint32_t slot_;
  uint32_t generation_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }

  void reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      const Object* o = p;
      slot_ = o->slot();
      gen_ = o->generation();
    } else {
      slot_ = 0;
      gen_ = 0;
    }
  }
  T* get() const { return (ptr_ && detail::Registry::get().alive(slot_, gen_)) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace engine
