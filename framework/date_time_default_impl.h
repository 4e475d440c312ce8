#pragma once
#include <cstdint>
#include <string>

#include "framework/i_date_time.h"
#include "framework/time_source.h"

class DateTimeDefaultImpl : public IDateTime {
 public:
  static constexpr DateTime UnixMinDateTime = DateTime::FromCalendar(1970, 1, 1);

  // `source` defaults to the system clock and time zone; tests inject theirs.
  explicit DateTimeDefaultImpl(TimeSource source = TimeSource::System());

  DateTime Current() const override;
  DateTime Local() const override;
  TimeSpan TimeSince(DateTime targetServerTime) const override;
  // Truncated toward zero. Out of the unsigned 32-bit range: 2^32 seconds or
  // more give 4294967295; a date before 1970 gives its signed 32-bit count
  // reinterpreted as unsigned (one second before gives 4294967295), and dates
  // before 1901-12-13 20:45:52, beyond the signed range, all give the count of
  // that date, 2147483648.
  std::uint32_t GetUnixTimestamp(DateTime forDateTime) const override;
  std::uint32_t GetCurrentUnixTimestamp() const override;
  DateTime GetDateTimeFromUnixTimestamp(std::uint32_t ts) const override;

  // The target minus Current.
  virtual TimeSpan TimeLeftUntil(DateTime targetServerTime) const;

 private:
  TimeSource _Source;
  // Kept for display code that may want them; no operation formats dates.
  std::string _ShortStringFormat = "yyyy-MM-dd";
  std::string _LongStringFormat = "yyyy-MM-ddThh:mm:ss";
};
