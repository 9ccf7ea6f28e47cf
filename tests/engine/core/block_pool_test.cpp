// The block pool under Bullet's and SQLite's memory: blocks of the right size and alignment,
// handed out again once given back, contents kept by a resize, and a spent reserve counted.
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using engine::BlockPool;

TEST(BlockPool, BlocksHoldWhatWasAskedAlignedAndAreHandedOutAgain) {
  BlockPool pool("test sizes", 4 << 20);
  for (size_t size : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{1000}, size_t{1024}, size_t{1025},
                      size_t{4360}, size_t{8192}, size_t{8193}, size_t{100000}, size_t{1} << 20}) {
    void* p = pool.take(size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
    EXPECT_GE(BlockPool::capacity(p), size) << size;
    EXPECT_EQ(BlockPool::capacity(p), BlockPool::rounded(size)) << size;
    std::memset(p, 0xab, size);  // the whole block is ours (a sanitizer build checks the bounds)
    pool.give_back(p);
    // The same size comes back from the free list, not from fresh reserve.
    const size_t cut = pool.stats().cut;
    void* again = pool.take(size);
    EXPECT_EQ(again, p) << size;
    EXPECT_EQ(pool.stats().cut, cut) << size;
    pool.give_back(again);
  }
  EXPECT_EQ(pool.stats().in_use, 0u);
  EXPECT_EQ(pool.stats().extra_pieces, 0u);
}

TEST(BlockPool, LiveBlocksNeverOverlap) {
  BlockPool pool("test overlap", 64 << 10);
  std::vector<unsigned char*> live;
  for (int i = 0; i < 200; ++i) {
    const size_t size = 8 + static_cast<size_t>(i) * 37 % 3000;
    auto* p = static_cast<unsigned char*>(pool.take(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, i & 0xff, size);
    live.push_back(p);
  }
  for (int i = 0; i < 200; ++i) {
    const size_t size = 8 + static_cast<size_t>(i) * 37 % 3000;
    for (size_t k = 0; k < size; ++k) ASSERT_EQ(live[i][k], i & 0xff) << "block " << i << " byte " << k;
  }
  for (unsigned char* p : live) pool.give_back(p);
}

TEST(BlockPool, ResizeKeepsTheContentsAndStaysPutWhenTheBlockIsLargeEnough) {
  BlockPool pool("test resize", 1 << 20);
  auto* p = static_cast<char*>(pool.resize(nullptr, 100));  // like realloc(nullptr, n)
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) p[i] = static_cast<char>(i);
  EXPECT_EQ(pool.resize(p, 90), p);
  EXPECT_EQ(pool.resize(p, BlockPool::capacity(p)), p);
  auto* q = static_cast<char*>(pool.resize(p, 5000));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 90; ++i) ASSERT_EQ(q[i], static_cast<char>(i)) << i;
  pool.give_back(q);
  EXPECT_EQ(pool.stats().in_use, 0u);
}

TEST(BlockPool, ASpentReserveAndOversizedBlocksAreCounted) {
  BlockPool pool("test reserve", 4096);
  std::vector<void*> blocks;
  for (int i = 0; i < 8; ++i) blocks.push_back(pool.take(1000));  // 8 KB with headers: past 4 KB
  EXPECT_GE(pool.stats().extra_pieces, 1u);
  EXPECT_EQ(pool.stats().direct, 0u);
  void* big = pool.take((size_t{1} << 20) + 1);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(pool.stats().direct, 1u);
  EXPECT_GE(BlockPool::capacity(big), (size_t{1} << 20) + 1);
  pool.give_back(big);
  for (void* b : blocks) pool.give_back(b);
  EXPECT_EQ(pool.stats().in_use, 0u);
  EXPECT_GE(pool.stats().peak_in_use, 8u * 1000);
}
