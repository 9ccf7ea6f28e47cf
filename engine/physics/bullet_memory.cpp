// Bullet's memory, kept on free lists. Bullet frees and allocates small blocks all the time in
// steady play (the broadphase tree's nodes as colliders move between its two trees, contact
// algorithms as pairs come and go); on lists of blocks of a few sizes, reused, a frame of
// steady play costs no heap allocation at all once the lists have grown to what the level needs.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::detail {

namespace {

// Blocks up to this size are kept for reuse; larger ones (arrays Bullet grows once) are not.
constexpr size_t kGranule = 16;
constexpr size_t kLargestKept = 1024;
constexpr size_t kClasses = kLargestKept / kGranule;

// In front of every block: its size class (kClasses for a block not kept), padded so that what
// Bullet gets stays 16-byte aligned.
struct alignas(16) Header {
  size_t size_class;
};

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex guard;
  FreeBlock* free[kClasses] = {};
};

Lists& lists() {
  // Never destroyed: Bullet objects freed during exit still find it.
  static Lists* l = new Lists;
  return *l;
}

void* take(size_t size) {
  const size_t c = size == 0 ? 0 : (size - 1) / kGranule;
  if (c >= kClasses) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    h->size_class = kClasses;
    return h + 1;
  }
  Lists& l = lists();
  {
    std::lock_guard lock(l.guard);
    if (FreeBlock* b = l.free[c]) {
      l.free[c] = b->next;
      return b;
    }
  }
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + (c + 1) * kGranule));
  if (!h) return nullptr;
  h->size_class = c;
  return h + 1;
}

void give_back(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->size_class >= kClasses) {
    std::free(h);
    return;
  }
  Lists& l = lists();
  std::lock_guard lock(l.guard);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = l.free[h->size_class];
  l.free[h->size_class] = b;
}

// Installed before main, before any Bullet object exists, so that every block Bullet frees
// came from here.
const bool kInstalled = [] {
  btAlignedAllocSetCustom(take, give_back);
  return true;
}();

}  // namespace

bool bullet_memory_pooled() { return kInstalled; }

}  // namespace engine::detail
