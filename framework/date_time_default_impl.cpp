/*
 * Reads the clock through one TimeSource and converts between date-times and unsigned 32-bit Unix
 * seconds. Time differences are taken against the UTC reading, so targets have to be UTC values
 * too.
 */
#include "framework/date_time_default_impl.h"

#include <chrono>
#include <limits>
#include <utility>

DateTimeDefaultImpl::DateTimeDefaultImpl(TimeSource source) : _Source(TimeSource::OrSystem(std::move(source))) {}

DateTime DateTimeDefaultImpl::Current() const { return _Source.CurrentUtc(); }

DateTime DateTimeDefaultImpl::Local() const { return _Source.CurrentLocal(); }

// Positive once the target has passed; TimeLeftUntil is the same difference with its sign turned.
TimeSpan DateTimeDefaultImpl::TimeSince(DateTime targetServerTime) const { return Current() - targetServerTime; }

TimeSpan DateTimeDefaultImpl::TimeLeftUntil(DateTime targetServerTime) const { return targetServerTime - Current(); }

std::uint32_t DateTimeDefaultImpl::GetUnixTimestamp(DateTime forDateTime) const {
  // Integer division truncates toward zero exactly; the difference of two
  // date-times always fits 64 bits.
  const std::int64_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(forDateTime - UnixMinDateTime).count();
  if (seconds > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) return std::numeric_limits<std::uint32_t>::max();
  if (seconds >= 0) return static_cast<std::uint32_t>(seconds);
  // The narrowing below needs a value inside int32: -1 stays and becomes 4294967295, while
  // -3000000000 is raised to -2147483648 and becomes 2147483648.
  const std::int64_t clamped = std::max<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min());
  // int32 to uint32 is defined as modulo 2^32: the two's complement bits.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
}

std::uint32_t DateTimeDefaultImpl::GetCurrentUnixTimestamp() const { return GetUnixTimestamp(Current()); }

DateTime DateTimeDefaultImpl::GetDateTimeFromUnixTimestamp(std::uint32_t ts) const {
  // The largest ts, 4294967295, lands in the year 2106, so the addition does not saturate.
  return UnixMinDateTime + std::chrono::seconds{ts};
}
