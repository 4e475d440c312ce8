#pragma once
#include <algorithm>
#include <chrono>
#include <compare>
#include <cstdint>

enum class DateTimeKind { Utc, Local };

// Differences between date-times, to the microsecond.
using TimeSpan = std::chrono::microseconds;

// A calendar value (a wall-clock reading, without zone) together with the kind
// that says whether it is a UTC or a local reading. Arithmetic works on the
// calendar value alone: a local and a UTC date-time subtract as if they were
// in the same zone, which is what the save times and the respawn timers rely
// on.
//
// The value is kept inside the years 1 to 9999 (construction and addition
// saturate at the ends), so every difference between two date-times fits a
// TimeSpan without overflow.
class DateTime {
 public:
  using CalendarValue = std::chrono::local_time<TimeSpan>;

  static constexpr CalendarValue kMinValue = std::chrono::local_days{std::chrono::year{1} / 1 / 1} + TimeSpan{0};
  static constexpr CalendarValue kMaxValue =
      std::chrono::local_days{std::chrono::year{10000} / 1 / 1} - TimeSpan{1};

  // 1970-01-01 00:00, UTC.
  constexpr DateTime() = default;
  constexpr DateTime(CalendarValue value, DateTimeKind kind)
      : _value(std::clamp(value, kMinValue, kMaxValue)), _kind(kind) {}

  // An out-of-range day (February 30th) is normalised the way sys_days does it
  // (to March 1st or 2nd); callers pass real dates.
  static constexpr DateTime FromCalendar(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                         int second = 0, int microsecond = 0,
                                         DateTimeKind kind = DateTimeKind::Utc) {
    using namespace std::chrono;
    const local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return DateTime(date + hours{hour} + minutes{minute} + seconds{second} + TimeSpan{microsecond}, kind);
  }

  constexpr CalendarValue Value() const { return _value; }
  constexpr DateTimeKind Kind() const { return _kind; }

  // Both operands lie within the years 1 to 9999, so this cannot overflow.
  friend constexpr TimeSpan operator-(const DateTime& a, const DateTime& b) { return a._value - b._value; }

  // Keeps the kind; saturates at the ends of the range.
  friend constexpr DateTime operator+(const DateTime& a, TimeSpan span) {
    if (span > TimeSpan::zero() && span > kMaxValue - a._value) return DateTime(kMaxValue, a._kind);
    if (span < TimeSpan::zero() && span < kMinValue - a._value) return DateTime(kMinValue, a._kind);
    return DateTime(a._value + span, a._kind);
  }
  friend constexpr DateTime operator-(const DateTime& a, TimeSpan span) {
    // -min() would overflow; min() is far beyond the range anyway.
    return span == TimeSpan::min() ? DateTime(kMaxValue, a._kind) : a + (-span);
  }

  friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  CalendarValue _value{};
  DateTimeKind _kind = DateTimeKind::Utc;
};
