#pragma once
#include <cstdint>

#include "framework/date_time.h"

// The game's clock: current UTC and local date-times and unsigned 32-bit Unix
// seconds.
class IDateTime {
 public:
  virtual ~IDateTime() = default;
  // The current date-time in UTC.
  virtual DateTime Current() const = 0;
  // The current local date-time.
  virtual DateTime Local() const = 0;
  // Current minus the target: positive when the target lies in the past.
  virtual TimeSpan TimeSince(DateTime targetServerTime) const = 0;
  // Whole seconds from 1970-01-01 00:00 to the calendar value (the kind is
  // ignored, so a local date-time gives the seconds of its wall-clock value).
  virtual std::uint32_t GetUnixTimestamp(DateTime forDateTime) const = 0;
  virtual std::uint32_t GetCurrentUnixTimestamp() const = 0;
  // 1970-01-01 00:00 plus `ts` seconds, kind UTC.
  virtual DateTime GetDateTimeFromUnixTimestamp(std::uint32_t ts) const = 0;
};
