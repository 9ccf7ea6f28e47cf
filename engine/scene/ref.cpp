#include "engine/scene/ref.h"

namespace engine::detail {

Registry& Registry::get() {
  static Registry r;
  return r;
}

uint32_t Registry::acquire(Object* o) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    // Every slot may be free at once: releasing one must never grow the free list.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  slots_[slot].ptr = o;
  return slot;
}

void Registry::release(uint32_t slot) {
  Slot& s = slots_[slot];
  s.ptr = nullptr;
  // Generations are never reused, so a Ref kept in a class-level field across scene loads or
  // across engines reads empty forever rather than seeing a stranger in its slot.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(slot);
}

}  // namespace engine::detail
