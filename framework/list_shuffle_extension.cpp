/*
 * Keeps one generator across calls, so a reseed carries into later shuffles.
 */
#include "framework/list_shuffle_extension.h"

#include <chrono>

engine::Random& ListShuffleExtension::rnd() {
  static engine::Random generator(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}
