// The runtime's random source: reproducible draws, inclusive ranges.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/time/random.h"
#include "harness/harness.h"

using engine::Random;

namespace {

// Equality is exact on the raw 64-bit draws, so a change to the seeding or to the order of the
// generator's steps shows here even when its output would still look random.
TEST(RandomTest, SeedGivesTheDocumentedSequence) {
  // SplitMix64 seeding then xoshiro256**; values from an independent implementation.
  struct Case {
    std::uint64_t seed;
    std::uint64_t first[3];
  };
  const Case cases[] = {
      {1, {0xb3f2af6d0fc710c5ull, 0x853b559647364ceaull, 0x92f89756082a4514ull}},
      {12345, {0xbe6a36374160d49bull, 0x214aaa0637a688c6ull, 0xf69d16de9954d388ull}},
  };
  for (const Case& c : cases) {
    Random r(c.seed);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.next(), c.first[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RandomTest, ReseedingRepeatsAndOtherSeedsDiffer) {
  Random a(99), b(7);

  std::vector<int> first, again, other;
  for (int i = 0; i < 20; ++i) first.push_back(a.range(0, 1000));
  // Twenty draws have already moved the state on, so the match needs seed() to reset the whole
  // state.
  a.seed(99);
  for (int i = 0; i < 20; ++i) again.push_back(a.range(0, 1000));
  for (int i = 0; i < 20; ++i) other.push_back(b.range(0, 1000));

  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(RandomTest, IntegerRangesIncludeBothBounds) {
  struct Case {
    int a, b, lo, hi;
  };
  // {3, 1} gives the bounds in reverse and must still draw from 1 to 3; {5, 5} leaves a single
  // possible value.
  const Case cases[] = {{1, 3, 1, 3}, {0, 3, 0, 3}, {-2, 2, -2, 2}, {5, 5, 5, 5}, {3, 1, 1, 3}, {0, 24, 0, 24}};
  Random r(2024);
  for (const Case& c : cases) {
    std::map<int, int> seen;
    // The widest case has 25 values, so 4000 draws give about 160 apiece and a reachable value is
    // not missed by chance.
    for (int i = 0; i < 4000; ++i) {
      int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.lo) << "range(" << c.a << ", " << c.b << ")";
      ASSERT_LE(v, c.hi) << "range(" << c.a << ", " << c.b << ")";
      ++seen[v];
    }
    // The size is read before the lookups below, because operator[] on a missing key inserts it
    // with 0 and would raise the count.
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << "range(" << c.a << ", " << c.b << ") missed values";
    EXPECT_GT(seen[c.lo], 0) << "range(" << c.a << ", " << c.b << ") never drew " << c.lo;
    EXPECT_GT(seen[c.hi], 0) << "range(" << c.a << ", " << c.b << ") never drew " << c.hi;
  }
}

TEST(RandomTest, IntegerRangeIsUniform) {
  Random r(5);
  int counts[3] = {};

  for (int i = 0; i < 30000; ++i) ++counts[r.range(1, 3) - 1];

  // The standard deviation of a count is about 82, from sqrt(30000 * 1/3 * 2/3), so 400 is nearly
  // five of them.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(counts[k], 10000, 400) << "value " << k + 1;
}

TEST(RandomTest, FullIntegerRangeIsAccepted) {
  Random r(3);
  bool negative = false, positive = false;

  for (int i = 0; i < 100; ++i) {
    // This span holds 2^32 values: INT_MAX - INT_MIN overflows int, and the number of values wraps
    // to 0 in 32 bits.
    int v = r.range(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }

  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatDrawsReachBothEnds) {
  EXPECT_EQ(Random::unitFromBits(0), 0.f);
  // The largest 24-bit input, 16777215, must give exactly 1, while 16777214 must stay below it. A
  // float can tell them apart, as its neighbour under 1 is 1 - 2^-24.
  EXPECT_EQ(Random::unitFromBits((1u << 24) - 1), 1.f);
  EXPECT_GT(Random::unitFromBits(1), 0.f);
  EXPECT_LT(Random::unitFromBits((1u << 24) - 2), 1.f);
}

TEST(RandomTest, FloatRangeStaysInsideAndSpreads) {
  Random r(11);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  float lo = 10, hi = -10;

  for (int i = 0; i < 10000; ++i) {
    float v = r.range(2.f, 5.f);
    ASSERT_GE(v, 2.f);
    ASSERT_LE(v, 5.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }

  // 0.01 is 1/300 of the width, so about 33 of the 10000 draws should land this close to either
  // end.
  EXPECT_LT(lo, 2.01f);
  EXPECT_GT(hi, 4.99f);
}

TEST(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
  Random r(8);
  int inner = 0;
  double sx = 0, sy = 0;
  const int n = 20000;

  for (int i = 0; i < n; ++i) {
    engine::Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.f + 1e-6f);
    // A radius drawn evenly from 0 to 1 would put half of the points here, crowding the centre.
    if (p.length() <= 0.5f) ++inner;
    sx += p.x;
    sy += p.y;
  }

  // A quarter of the area lies within half the radius.
  EXPECT_NEAR(static_cast<double>(inner) / n, 0.25, 0.015);
  EXPECT_NEAR(sx / n, 0, 0.02);
  EXPECT_NEAR(sy / n, 0, 0.02);
}

TEST(RandomTest, RuntimeSourceFollowsTheConfiguredSeed) {
  harness::HarnessConfig config;
  config.seed = 42;
  harness::Harness h(config);
  Random expected(42);

  // The first draws are compared, so this also requires that setting up the harness took nothing
  // from the runtime's source.
  EXPECT_EQ(h->random().next(), expected.next());
}

}  // namespace
