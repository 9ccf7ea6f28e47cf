// SQLite's memory, from a block pool (engine/core/block_pool.h): a save in the middle of a run
// (a key or a hoverboard taken) prepares nothing and allocates nothing from the C allocator.
// SQLite's statements, its page cache and the lookaside memory of each connection (also of
// the connection that writes the last good copy once a minute) are blocks of a few sizes that
// come back at every close, finalize or cache shrink, and are handed out again.
#include <sqlite3.h>

#include <climits>

#include "engine/core/block_pool.h"

namespace engine::detail {

namespace {

// The store's page cache, two connections' lookaside and a few statements fit with room to
// spare.
constexpr size_t kReserve = size_t{2} << 20;

BlockPool& pool() {
  // Never destroyed: SQLite may free memory during exit.
  static BlockPool* p = new BlockPool("SQLite", kReserve);
  return *p;
}

void* take(int n) { return n <= 0 ? nullptr : pool().take(static_cast<size_t>(n)); }
void give_back(void* p) { pool().give_back(p); }
void* resize(void* p, int n) { return n <= 0 ? nullptr : pool().resize(p, static_cast<size_t>(n)); }
int size_of(void* p) {
  const size_t n = p ? BlockPool::capacity(p) : 0;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}
int round_up(int n) {
  const size_t r = BlockPool::rounded(static_cast<size_t>(n < 0 ? 0 : n));
  return r > INT_MAX ? INT_MAX : static_cast<int>(r);
}
int init(void*) { return SQLITE_OK; }
void shutdown(void*) {}

// Before main, before anything opens a database: SQLite takes its memory methods only before
// it initialises. A process that initialised SQLite earlier keeps SQLite's own allocator.
const int kInstalled = [] {
  static const sqlite3_mem_methods methods = {take, give_back, resize, size_of, round_up, init, shutdown, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}();

}  // namespace

bool sqlite_memory_pooled() { return kInstalled == SQLITE_OK; }

}  // namespace engine::detail
