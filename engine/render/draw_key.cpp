/*
 * Hands out increasing draw numbers from 1, atomically across threads.
 */
#include "engine/render/draw_key.h"

#include <atomic>

namespace engine {

std::uint64_t NextDrawSequence() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace engine
