/*
 * Builds date-times from two replaceable functions, one for the instant and one for the zone
 * offset. The system versions are the defaults, and both public readers go through FromInstant,
 * which turns an instant plus an offset into a DateTime.
 */
#include "framework/time_source.h"

#include <time.h>

#include <algorithm>

namespace {
std::chrono::system_clock::time_point SystemNow() { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemUtcOffset(std::chrono::system_clock::time_point at) {
  const time_t t = std::chrono::system_clock::to_time_t(at);
  struct tm local {};
  // When the conversion fails, local time falls back to UTC.
  if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

DateTime FromInstant(std::chrono::system_clock::time_point at, std::chrono::seconds offset, DateTimeKind kind) {
  using namespace std::chrono;
  // floor rounds downwards before 1970 too, where a plain cast would round towards zero.
  const auto sinceEpoch = floor<TimeSpan>(at.time_since_epoch());
  const DateTime utc(DateTime::CalendarValue{sinceEpoch}, kind);
  // Real zones lie within a day of UTC; the clamp keeps a broken offset from
  // overflowing the conversion.
  return utc + duration_cast<TimeSpan>(std::clamp<seconds>(offset, -hours{48}, hours{48}));
}
}  // namespace

TimeSource TimeSource::System() { return TimeSource{SystemNow, SystemUtcOffset}; }

TimeSource TimeSource::OrSystem(TimeSource source) {
  if (!source.Now) source.Now = SystemNow;
  if (!source.UtcOffset) source.UtcOffset = SystemUtcOffset;
  return source;
}

DateTime TimeSource::CurrentUtc() const { return FromInstant(Now(), std::chrono::seconds{0}, DateTimeKind::Utc); }

DateTime TimeSource::CurrentLocal() const {
  // Read once, so that the offset belongs to the very instant being converted, even at a
  // daylight-saving change.
  const auto now = Now();
  return FromInstant(now, UtcOffset(now), DateTimeKind::Local);
}
