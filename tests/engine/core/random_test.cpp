/*
 * Checks the bounds of integer and float ranges and that equal seeds replay equal sequences, with
 * fixed seeds to keep the draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

using engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheTopAndCollapsesWhenEmpty) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // All of 3, 4, 5 and 6 must turn up, not merely stay in bounds.
  EXPECT_EQ(seen.size(), 4u);
  struct Case {
    int a, b, want;
  };
  for (Case c : {Case{5, 5, 5}, Case{5, 2, 5}, Case{-3, -2, -3}}) EXPECT_EQ(r.range(c.a, c.b), c.want);
  // The width of this range, 2^32 - 1, does not fit in an int.
  EXPECT_GE(r.range(-2147483647 - 1, 2147483647), -2147483647 - 1);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random r(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // `c` is drawn on every pass, and one differing value is enough.
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}
