#pragma once
// Memory for the libraries that allocate small blocks all through play (Bullet's pair
// algorithms and arrays, SQLite's statements and pages): blocks of a few dozen sizes, kept on
// free lists when given back and handed out again. New blocks are cut from memory reserved once
// when the pool is made, so play that needs more blocks than ever before (more pairs touching,
// a save that meets a bigger page) takes them from that reserve instead of the C allocator.
// Only when the reserve runs out does the pool ask malloc for another piece of the same size,
// which the stats count. Thread-safe. The game's pools live until the process ends; a pool that is
// destroyed (in a test) gives its reserve back, and the blocks cut from it with it.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class BlockPool {
 public:
  struct Stats {
    const char* name = "";
    size_t reserved = 0;      // bytes taken from malloc for cutting blocks from
    size_t cut = 0;           // of which cut into blocks so far
    size_t in_use = 0;        // bytes in blocks handed out now (capacity, not request)
    size_t peak_in_use = 0;   // the most ever handed out at once
    size_t extra_pieces = 0;  // pieces of reserve asked of malloc after the first
    size_t direct = 0;        // blocks too large for any size, taken from malloc one by one
  };

  // Keeps `reserve_bytes` from the start (malloc'd now; the system maps its pages as they are
  // used, so an unused reserve costs address space, not memory).
  BlockPool(const char* name, size_t reserve_bytes);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // At least `size` bytes, 16-byte aligned; null only when the system is out of memory.
  void* take(size_t size);
  void give_back(void* p);
  // Like realloc: the block stays where it is when it is already large enough.
  void* resize(void* p, size_t size);
  // What a block can hold (at least what was asked for).
  static size_t capacity(const void* p);
  // What a block taken for `size` can hold.
  static size_t rounded(size_t size);

  Stats stats() const;
  // Every pool made so far, for the benchmarks' figures (at most kMaxPools are listed).
  static constexpr int kMaxPools = 8;
  static int pool_count();
  static const BlockPool* pool(int i);

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kSmallGrain = 16, kSmallTop = 1024;  // 64 sizes
  static constexpr size_t kMidGrain = 256, kMidTop = 8192;     // 28 sizes
  static constexpr size_t kLargeTop = size_t{1} << 20;         // powers of two up to 1 MiB
  static constexpr uint32_t kClasses = 64 + 28 + 7;
  static constexpr uint32_t kDirect = kClasses;
  static uint32_t class_of(size_t size);
  static size_t class_size(uint32_t c);

  void* cut(size_t bytes);
  char* add_piece(size_t bytes);
  static constexpr size_t kPieceLink = 16;

  const char* name_;
  size_t piece_bytes_;
  mutable std::mutex guard_;
  FreeBlock* free_[kClasses] = {};
  char* pieces_ = nullptr;  // the pieces of reserve, each starting with the one before it
  char* next_ = nullptr;    // where the current piece of reserve is cut from
  char* end_ = nullptr;
  Stats stats_;
};

}  // namespace engine
