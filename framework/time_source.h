#pragma once
#include <chrono>
#include <functional>

#include "framework/date_time.h"

// Where the clock services read the time: the current instant and the local
// zone's offset from UTC at an instant. Tests give fixed or stepped sources;
// an empty function stands for the system's.
struct TimeSource {
  std::function<std::chrono::system_clock::time_point()> Now;
  std::function<std::chrono::seconds(std::chrono::system_clock::time_point)> UtcOffset;

  // The system clock and the process's local time zone.
  static TimeSource System();
  // Copies `source`, replacing empty functions by the system's.
  static TimeSource OrSystem(TimeSource source);

  // The current instant as a UTC date-time and as a local one. Both functions
  // must be set (see OrSystem).
  DateTime CurrentUtc() const;
  DateTime CurrentLocal() const;
};
