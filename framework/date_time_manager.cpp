/*
 * Counts whole minutes from a fixed start and keeps the last counted stamp in the named data pool.
 * GetTickDifference passes this object to TickDifference as the store, so the stamp is read and
 * written through GetTicks and SetTicks.
 */
#include "framework/date_time_manager.h"

#include "framework/i_named_data_pool.h"

#include <chrono>
#include <utility>

#include "engine/core/console.h"

DateTimeManager::DateTimeManager(INamedDataPool* pool, TimeSource source)
    : _Pool(pool), _Source(TimeSource::OrSystem(std::move(source))) {}

DateTime DateTimeManager::Current() const { return _Source.CurrentUtc(); }

std::int32_t DateTimeManager::GetMinutesTimestamp(DateTime forDateTime) {
  // 01:30:59 on the first day gives 90; 59 seconds before the start gives 0, not -1.
  const std::int64_t minutes =
      std::chrono::duration_cast<std::chrono::minutes>(forDateTime - _MinDateTime).count();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(minutes, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int32_t DateTimeManager::GetCurrentMinutesTimestamp() const { return GetMinutesTimestamp(Current()); }

std::int32_t DateTimeManager::GetTickDifference() {
  // With 100 stored and 130 now, this answers 30 and stores 130.
  return TickDifference(*this, [this] { return GetCurrentMinutesTimestamp(); });
}

// The stamp lives in the loaded profile; with no pool nothing is stored.
std::int32_t DateTimeManager::GetTicks() const { return _Pool ? _Pool->Get<std::int32_t>(_TickNS) : 0; }

void DateTimeManager::SetTicks(std::int32_t value) {
  if (_Pool) _Pool->Set<std::int32_t>(value, _TickNS);
}
