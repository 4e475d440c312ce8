#pragma once
#include <cstdint>
#include <iterator>
#include <ranges>

#include "engine/core/random.h"

// In-place Fisher-Yates shuffles from the end of the list.
class ListShuffleExtension {
 public:
  // Draws from the shared generator, seeded from the clock on first use.
  template <std::ranges::random_access_range List>
  static void Shuffle(List&& list) {
    Shuffle(list, rnd());
  }
  // Draws from `generator`; tests pass a seeded one.
  template <std::ranges::random_access_range List>
  static void Shuffle(List&& list, engine::Random& generator);

  // Reseeds the shared generator, making the following shuffles repeatable.
  static void Seed(std::uint32_t seed) { rnd().Seed(seed); }

 private:
  // Main thread only: not guarded.
  static engine::Random& rnd();
};

template <std::ranges::random_access_range List>
void ListShuffleExtension::Shuffle(List&& list, engine::Random& generator) {
  const auto first = std::ranges::begin(list);
  auto n = std::ranges::distance(list);
  while (n > 1) {
    // k uniform in [0, n - 1], the items not yet placed.
    const auto k = generator.Range(0, static_cast<int>(n));
    --n;
    std::ranges::iter_swap(first + k, first + n);
  }
}
