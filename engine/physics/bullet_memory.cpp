// Bullet's memory, from a block pool (engine/core/block_pool.h). Bullet frees and allocates
// small blocks all the time in steady play (the broadphase tree's nodes as colliders move
// between its two trees, contact algorithms as pairs come and go, the arrays of a compound's
// child algorithms), and grows its arrays whenever more pairs touch than ever before; reused
// blocks and the pool's reserve serve all of it, so a frame of steady play costs no heap
// allocation at all.
#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/block_pool.h"

namespace engine::detail {

namespace {

// A busy level's worth: the pair cache and manifold arrays, a few thousand tree nodes and pair
// algorithms. Measured peaks stay under a megabyte.
constexpr size_t kReserve = size_t{4} << 20;

BlockPool& pool() {
  // Never destroyed: Bullet objects freed during exit still find it.
  static BlockPool* p = new BlockPool("Bullet", kReserve);
  return *p;
}

void* take(size_t size) { return pool().take(size); }
void give_back(void* p) { pool().give_back(p); }

// Installed before main, before any Bullet object exists, so that every block Bullet frees
// came from here.
const bool kInstalled = [] {
  btAlignedAllocSetCustom(take, give_back);
  return true;
}();

}  // namespace

bool bullet_memory_pooled() { return kInstalled; }

}  // namespace engine::detail
