#include "engine/core/random.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Random;

// A mixed sequence of draws, so a change in any conversion shows.
std::vector<double> Draws(Random& random) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random.Value());
    out.push_back(random.Range(-3.f, 7.f));
    out.push_back(random.Range(0, 1000));
  }
  return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(42), b(42), other(43);
  const auto expected = Draws(a);
  EXPECT_EQ(Draws(b), expected);
  EXPECT_NE(Draws(other), expected);

  // Seed restarts the sequence as construction does.
  other.Seed(42);
  EXPECT_EQ(Draws(other), expected);
}

// The generator's first output for the default seed is 3499211612; these pin
// our own conversions so every platform gives the same numbers.
TEST(RandomTest, ConversionsAreFixed) {
  EXPECT_EQ(Random().Value(), 0.8147236704826355f);
  EXPECT_EQ(Random().Range(10.f, 20.f), 18.14723777770996f);
  EXPECT_EQ(Random().Range(0, 10), 2);
  EXPECT_EQ(Random().Range(-1000, 1000), 612);
}

TEST(RandomTest, FloatRangesStayInsideBothEnds) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.f, 1.f},       {-5.f, 5.f},     {5.f, -5.f},          {100.f, 100.0001f},
                        {1e-7f, 1.1e-7f}, {-1e30f, 1e30f}, {-3.4e38f, 3.4e38f}, {0.1f, 0.3f}};
  Random random(7);
  for (const Case& c : cases) {
    const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
    for (int i = 0; i < 20000; ++i) {
      float value = random.Range(c.min, c.max);
      ASSERT_GE(value, low) << c.min << ".." << c.max;
      ASSERT_LE(value, high) << c.min << ".." << c.max;
    }
  }
  for (int i = 0; i < 20000; ++i) {
    float value = random.Value();
    ASSERT_GE(value, 0.f);
    ASSERT_LE(value, 1.f);
  }
}

TEST(RandomTest, IntRangesExcludeTheMaximumAndReachEveryValue) {
  struct Case {
    int min, maxExclusive;
    bool everyValue;  // small enough to expect each value in the draws
  };
  const Case cases[] = {{0, 1, true},          {0, 2, true},           {-3, 3, true},
                        {0, 10, true},         {INT_MAX - 2, INT_MAX, true},
                        {INT_MIN, INT_MIN + 3, true}, {INT_MIN, INT_MAX, false}};
  Random random(11);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int value = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.maxExclusive);
      seen.insert(value);
    }
    if (c.everyValue) {
      EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.maxExclusive) - c.min)
          << c.min << ".." << c.maxExclusive;
    }
  }
}

TEST(RandomTest, DegenerateRangesGiveMin) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);

  // Empty int ranges draw nothing: the sequence goes on as if never asked.
  Random fresh(3);
  fresh.Range(2.5f, 2.5f);  // a float range does draw
  EXPECT_EQ(random.Value(), fresh.Value());
}

}  // namespace
