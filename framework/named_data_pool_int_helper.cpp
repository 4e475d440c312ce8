/*
 * Reads and writes 32-bit integers in the named data pool through static calls that keep no state
 * of their own. Each call fetches the pool afresh, so a missing pool costs a logged error, a 0
 * from reads and a dropped write. The arithmetic runs on a local value that is stored once, so a
 * sum outside the bounds never reaches the pool.
 */
#include "framework/named_data_pool_int_helper.h"

#include "framework/cs.h"
#include "framework/i_named_data_pool.h"

namespace {

// Without a pool (before FillServices) nothing is read or written.
INamedDataPool* Pool() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool) CS::LE("NamedDataPoolIntHelper: there is no named data pool");
  return pool;
}

}  // namespace

std::int32_t NamedDataPoolIntHelper::Get(std::string_view ns) {
  INamedDataPool* pool = Pool();
  return pool ? pool->Get<std::int32_t>(ns) : 0;
}

void NamedDataPoolIntHelper::Set(std::string_view ns, std::int32_t i) {
  if (INamedDataPool* pool = Pool()) pool->Set<std::int32_t>(i, ns);
}

void NamedDataPoolIntHelper::Add(std::string_view ns, std::int32_t a) {
  INamedDataPool* pool = Pool();
  if (!pool) return;
  pool->Set<std::int32_t>(WrappingAdd(pool->Get<std::int32_t>(ns), a), ns);
}

void NamedDataPoolIntHelper::Add(std::string_view ns, std::int32_t a, std::int32_t min) {
  INamedDataPool* pool = Pool();
  if (!pool) return;
  std::int32_t v = WrappingAdd(pool->Get<std::int32_t>(ns), a);
  if (v < min) v = min;
  pool->Set<std::int32_t>(v, ns);
}

void NamedDataPoolIntHelper::Add(std::string_view ns, std::int32_t a, std::int32_t min, std::int32_t max) {
  INamedDataPool* pool = Pool();
  if (!pool) return;
  // With min 0 and max 100, 2147483647 plus 1 wraps to -2147483648 and ends at 0, not at 100.
  std::int32_t v = WrappingAdd(pool->Get<std::int32_t>(ns), a);
  if (v < min) v = min;
  if (v > max) v = max;
  pool->Set<std::int32_t>(v, ns);
}

void NamedDataPoolIntHelper::Sub(std::string_view ns, std::int32_t a) {
  INamedDataPool* pool = Pool();
  if (!pool) return;
  pool->Set<std::int32_t>(WrappingSub(pool->Get<std::int32_t>(ns), a), ns);
}
