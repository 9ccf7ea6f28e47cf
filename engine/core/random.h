#pragma once
// The game's one source of random numbers. Seeded once (--seed) so that a run can be replayed
// to the bit; every draw of the game comes from here.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t next_u32();
  // Integers on [a, b); a when b <= a.
  int range(int a, int b);
  // Floats on [a, b], both ends included.
  float range(float a, float b);
  // [0, 1].
  float value() { return range(0.0f, 1.0f); }
  uint64_t state_hash() const { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }

 private:
  uint64_t s_[4];
};

// The engine's generator (lives with the running Engine; a fallback exists before one is made).
Random& random();

}  // namespace engine
