#pragma once
#include <cstdint>

#include "framework/i_random.h"

namespace engine {
class Random;
}

class RandomServiceDefaultImpl : public IRandom {
 public:
  // Draws from `generator` when one is given (tests seed their own), else from
  // the running engine's generator. The generator must outlive the service.
  explicit RandomServiceDefaultImpl(engine::Random* generator = nullptr);

  // max below min is an empty range like max == min: it answers min and draws
  // nothing, so the generator's sequence is not disturbed. The full range
  // (INT32_MIN, INT32_MAX) is drawn without overflow or modulo bias.
  std::int32_t RandRange(std::int32_t min, std::int32_t max) override;

 private:
  engine::Random* _Generator;
};
