/*
 * Answers integer draws from the generator given at construction, or else from the engine's, which
 * is looked up on each call so the service can exist before the engine runs.
 */
#include "framework/random_service_default_impl.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"

RandomServiceDefaultImpl::RandomServiceDefaultImpl(engine::Random* generator) : _Generator(generator) {}

std::int32_t RandomServiceDefaultImpl::RandRange(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  engine::Random* generator = _Generator;
  if (generator == nullptr) {
    if (!engine::Engine::Exists()) {
      engine::Console::Error("RandomServiceDefaultImpl: no engine is running, answering the minimum");
      return min;
    }
    generator = &engine::Rand();
  }
  return generator->Range(min, max);
}
