#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "framework/date_time.h"
#include "framework/time_source.h"

class INamedDataPool;

// Whole minutes since 2020-01-01 00:00 UTC, and the stored stamp of the last
// count at "Game.Player.Ticks".
class DateTimeManager {
 public:
  static constexpr DateTime _MinDateTime = DateTime::FromCalendar(2020, 1, 1);
  static constexpr std::string_view _TickNS = "Game.Player.Ticks";

  // Keeps the pool (not owned; it outlives the manager). `source` defaults to
  // the system clock; tests inject theirs.
  explicit DateTimeManager(INamedDataPool* pool, TimeSource source = TimeSource::System());

  DateTime Current() const;

  // Truncated toward zero; dates before 2020 give negative stamps. Beyond the
  // signed 32-bit range (from about the year 6100) the stamp saturates.
  static std::int32_t GetMinutesTimestamp(DateTime forDateTime);
  std::int32_t GetCurrentMinutesTimestamp() const;

  // The int at "Game.Player.Ticks"; writing it dispatches the key's signal.
  std::int32_t GetTicks() const;
  void SetTicks(std::int32_t value);

  // Minutes since the stored stamp, storing the new stamp (see TickDifference).
  std::int32_t GetTickDifference();

  // The counting step over any `store` with GetTicks() and SetTicks(int32);
  // `nowStamp()` gives the current minute stamp.
  //   1. A stored stamp of 0 or less is first replaced by the stamp of now.
  //   2. a = the stored stamp, b = the stamp of now.
  //   3. b - a <= 0 (also a stamp in the future): answers 0, stores nothing.
  //   4. Otherwise stores b and answers b - a.
  // The difference is taken in 64 bits and saturates, so extreme stamps
  // cannot overflow.
  template <class Store, class NowStamp>
  static std::int32_t TickDifference(Store& store, NowStamp nowStamp);

 private:
  INamedDataPool* _Pool;
  TimeSource _Source;
};

template <class Store, class NowStamp>
std::int32_t DateTimeManager::TickDifference(Store& store, NowStamp nowStamp) {
  if (store.GetTicks() <= 0) store.SetTicks(nowStamp());
  const std::int64_t a = store.GetTicks();
  const std::int32_t b = nowStamp();
  const std::int64_t difference = std::int64_t{b} - a;
  if (difference <= 0) return 0;
  store.SetTicks(b);
  return static_cast<std::int32_t>(std::min<std::int64_t>(difference, std::numeric_limits<std::int32_t>::max()));
}
