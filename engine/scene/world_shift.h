#pragma once
// Moving the whole world at once. A long run carries everything far from the origin, where 32-bit
// positions grow coarse (at z = 32 768 a float steps by 1/256); the game now and then moves the
// world back by a whole amount. Every root object moves, its children with it, and whatever holds
// a world position outside a transform (physics bodies, particles, a camera's smoothing, a z kept
// in a member or in a routine) hears of the move and applies the same offset. It all happens at
// one point between two steps, so nothing ever sees a half-moved world.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// Whatever keeps world positions of its own. It hears of every shift while it exists, in the
// order the listeners were made.
class WorldShiftListener {
 public:
  WorldShiftListener();
  WorldShiftListener(const WorldShiftListener&);
  WorldShiftListener& operator=(const WorldShiftListener&) { return *this; }
  virtual ~WorldShiftListener();

  // Everything else has already moved by `offset`; move what is yours by the same.
  virtual void on_world_shift(const glm::vec3& offset) = 0;
};

// Moves every root object of the current engine by `offset` (all but those `stays` picks, such as
// screen canvases), then tells every listener. Never call it inside a physics step or a pass over
// the objects: between frames, or at one fixed place of the frame.
void shift_world(const glm::vec3& offset, const std::function<bool(const GameObject&)>& stays = {});

// Shifts made in this process, and their sum: a position seen before a shift and one seen after it
// compare once the difference of the sums is taken out.
uint64_t world_shift_count();
glm::dvec3 world_shift_total();

// A world z held for a while (by a routine across its waits, say) that stays right through shifts.
class HeldZ {
 public:
  HeldZ() = default;
  explicit HeldZ(float z) : z_(static_cast<double>(z) - world_shift_total().z) {}
  float get() const { return static_cast<float>(z_ + world_shift_total().z); }

 private:
  double z_ = 0;
};

}  // namespace engine
