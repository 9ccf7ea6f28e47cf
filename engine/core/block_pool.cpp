/*
 * Hands out memory blocks by size class: a request is rounded up to its class, served from that
 * class's free list, or cut from the current piece of reserve when the list is empty. The header
 * in front of each block records its class, so give_back and capacity need only the pointer.
 * Requests above the largest class go straight to malloc and free. One mutex guards the free
 * lists, the cutting and the stats.
 */
#include "engine/core/block_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// In front of every block: its size class, and for a block of no class its size; padded so that
// what the caller gets stays 16-byte aligned.
struct alignas(16) Header {
  uint32_t size_class;
  size_t size;
};
static_assert(sizeof(Header) == 16);

std::atomic<int> g_pool_count{0};
std::atomic<const BlockPool*> g_pools[BlockPool::kMaxPools];

}  // namespace

BlockPool::BlockPool(const char* name, size_t reserve_bytes) : name_(name), piece_bytes_(reserve_bytes) {
  stats_.name = name;
  if (reserve_bytes > 0) {
    if (char* p = add_piece(reserve_bytes)) {
      next_ = p;
      end_ = p + reserve_bytes;
      stats_.reserved = reserve_bytes;
    }
  }
  // A slot is claimed once and never reused; a pool beyond the eighth works the same but is not
  // listed.
  const int i = g_pool_count.fetch_add(1);
  if (i < kMaxPools) g_pools[i].store(this);
}

BlockPool::~BlockPool() {
  for (auto& slot : g_pools) {
    // Set afresh for each slot, because a failed exchange overwrites it with what the slot held.
    const BlockPool* self = this;
    slot.compare_exchange_strong(self, nullptr);
  }
  while (pieces_) {
    char* before;
    std::memcpy(&before, pieces_, sizeof before);
    std::free(pieces_);
    pieces_ = before;
  }
}

// A piece of reserve with room for `bytes` after its link to the piece before (16 bytes, so the
// blocks cut from it keep their alignment); null when the system is out of memory.
char* BlockPool::add_piece(size_t bytes) {
  auto* p = static_cast<char*>(std::malloc(kPieceLink + bytes));
  if (!p) return nullptr;
  std::memcpy(p, &pieces_, sizeof pieces_);
  pieces_ = p;
  return p + kPieceLink;
}

// 20 bytes give class 1 (32 bytes), 1040 give class 64 (1280), and 20000 give class 93 (32768).
uint32_t BlockPool::class_of(size_t size) {
  if (size <= kSmallTop) return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kSmallGrain);
  if (size <= kMidTop) return 64 + static_cast<uint32_t>((size - kSmallTop - 1) / kMidGrain);
  if (size > kLargeTop) return kDirect;
  uint32_t c = 64 + 28;
  for (size_t s = kMidTop * 2; s < size; s *= 2) ++c;
  return c;
}

size_t BlockPool::class_size(uint32_t c) {
  if (c < 64) return (c + 1) * kSmallGrain;
  if (c < 64 + 28) return kSmallTop + (c - 64 + 1) * kMidGrain;
  return kMidTop << (c - 64 - 28 + 1);
}

size_t BlockPool::rounded(size_t size) {
  const uint32_t c = class_of(size);
  return c == kDirect ? size : class_size(c);
}

size_t BlockPool::capacity(const void* p) {
  const Header* h = static_cast<const Header*>(p) - 1;
  return h->size_class == kDirect ? h->size : class_size(h->size_class);
}

// Called by take with guard_ held. When a new piece begins, whatever was left of the old one is no
// longer cut.
void* BlockPool::cut(size_t bytes) {
  if (static_cast<size_t>(end_ - next_) < bytes || !next_) {
    // The reserve is spent: another piece, as large as the first (or as the block).
    const size_t piece = std::max(piece_bytes_, bytes);
    char* p = add_piece(piece);
    if (!p) return nullptr;
    next_ = p;
    end_ = p + piece;
    stats_.reserved += piece;
    ++stats_.extra_pieces;
  }
  void* out = next_;
  next_ += bytes;
  stats_.cut += bytes;
  return out;
}

void* BlockPool::take(size_t size) {
  const uint32_t c = class_of(size);
  if (c == kDirect) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    h->size_class = kDirect;
    h->size = size;
    std::lock_guard lock(guard_);
    ++stats_.direct;
    return h + 1;
  }
  const size_t cap = class_size(c);
  std::lock_guard lock(guard_);
  stats_.in_use += cap;
  stats_.peak_in_use = std::max(stats_.peak_in_use, stats_.in_use);
  // The header still holds the right class: the free-list link was written behind it, in the
  // caller's part of the block.
  if (FreeBlock* b = free_[c]) {
    free_[c] = b->next;
    return b;
  }
  auto* h = static_cast<Header*>(cut(sizeof(Header) + cap));
  if (!h) {
    // The bytes were counted before the cut, so a failed cut takes them off again.
    stats_.in_use -= cap;
    return nullptr;
  }
  h->size_class = c;
  h->size = cap;
  return h + 1;
}

void BlockPool::give_back(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->size_class == kDirect) {
    std::free(h);
    return;
  }
  std::lock_guard lock(guard_);
  stats_.in_use -= class_size(h->size_class);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = free_[h->size_class];
  free_[h->size_class] = b;
}

// Never shrinks a block. When no larger one can be had, the result is null and the old block stays
// valid with its contents.
void* BlockPool::resize(void* p, size_t size) {
  if (!p) return take(size);
  const size_t have = capacity(p);
  if (size <= have) return p;
  void* q = take(size);
  if (!q) return nullptr;
  std::memcpy(q, p, std::min(have, size));
  give_back(p);
  return q;
}

BlockPool::Stats BlockPool::stats() const {
  std::lock_guard lock(guard_);
  return stats_;
}

int BlockPool::pool_count() { return std::min(g_pool_count.load(), kMaxPools); }

// Also null for a listed pool that has since been destroyed, so callers must check each index.
const BlockPool* BlockPool::pool(int i) { return i >= 0 && i < pool_count() ? g_pools[i].load() : nullptr; }

}  // namespace engine
