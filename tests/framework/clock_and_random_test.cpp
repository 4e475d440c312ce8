/*
 * Checks the clock, random and minute-counter services, mainly at the ends of their number ranges,
 * where results clamp, wrap or saturate. The time tests build a service on a TimeSource that reads
 * a hand-set clock, so moving that clock afterwards changes what the service reports. The random
 * tests compare a service with a second generator of the same seed, which shows up a surplus or
 * missing draw. The counting step runs over a store that records its writes and over scripted
 * readings of now.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/date_time_default_impl.h"
#include "framework/date_time_manager.h"
#include "framework/random_service_default_impl.h"
#include "support/headless_harness.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::int32_t kMinI32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxI32 = std::numeric_limits<std::int32_t>::max();

// A clock the test sets and steps by hand, with a fixed zone offset.
struct TestClock {
  // Value-initialised to the clock's epoch until a test sets it.
  system_clock::time_point now{};
  std::chrono::seconds offset{0};

  void SetUtc(DateTime utc) { now = system_clock::time_point{utc.Value().time_since_epoch()}; }
  // Both callbacks capture this, so the TestClock must outlive the service and stay where it is.
  // Later changes to now or offset show at the next reading. The offset is the same for every time
  // point, so no daylight saving change occurs.
  TimeSource Source() {
    return TimeSource{[this] { return now; }, [this](system_clock::time_point) { return offset; }};
  }
};

DateTime Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return DateTime::FromCalendar(y, mo, d, h, mi, s, us, DateTimeKind::Utc);
}

// ---- Unix seconds ----

struct UnixCase {
  const char* what;
  DateTime date;
  std::uint32_t expected;
};

// Seconds above 2^32 - 1 clamp. Negative ones pass through a signed 32-bit value: -1 becomes
// 4294967295 and -86400 becomes 4294880896, while anything below -2^31 is held there and gives
// 2147483648. The result is therefore ambiguous: kMaxU32 stands both for one second before 1970
// and for the distant future.
TEST(DateTimeDefaultImplTest, UnixSecondsTruncateAndStayDefinedOutOfRange) {
  const UnixCase cases[] = {
      {"epoch", Utc(1970, 1, 1), 0},
      {"fraction truncated", Utc(1970, 1, 1, 0, 0, 30, 900000), 30},
      {"kind ignored", DateTime::FromCalendar(1970, 1, 1, 1, 0, 0, 0, DateTimeKind::Local), 3600},
      {"last second that fits", Utc(2106, 2, 7, 6, 28, 15), kMaxU32},
      {"2^32 clamps", Utc(2106, 2, 7, 6, 28, 16), kMaxU32},
      {"far future clamps", Utc(9999, 12, 31, 23, 59, 59), kMaxU32},
      {"half a second before 1970 truncates toward zero", Utc(1969, 12, 31, 23, 59, 59, 500000), 0},
      {"one second before 1970 wraps", Utc(1969, 12, 31, 23, 59, 59), kMaxU32},
      {"one day before 1970 wraps", Utc(1969, 12, 31), static_cast<std::uint32_t>(-86400)},
      {"signed minimum", Utc(1901, 12, 13, 20, 45, 52), 2147483648u},
      {"below the signed minimum saturates", Utc(1901, 12, 13, 20, 45, 51), 2147483648u},
      {"year 1 saturates", Utc(1, 1, 1), 2147483648u},
  };
  DateTimeDefaultImpl clock;
  for (const auto& c : cases) EXPECT_EQ(clock.GetUnixTimestamp(c.date), c.expected) << c.what;
}

TEST(DateTimeDefaultImplTest, FromUnixSecondsIsUtcAndRoundTrips) {
  DateTimeDefaultImpl clock;
  // The two largest values lie above the signed 32-bit range; read as signed, they would come back
  // as dates before 1970.
  for (std::uint32_t ts : {0u, 1u, 1700000000u, kMaxU32 - 1, kMaxU32}) {
    const DateTime date = clock.GetDateTimeFromUnixTimestamp(ts);
    EXPECT_EQ(date.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.GetUnixTimestamp(date), ts);
  }
  EXPECT_EQ(clock.GetDateTimeFromUnixTimestamp(kMaxU32), Utc(2106, 2, 7, 6, 28, 15));
}

// The local clock reads the wall-clock time of the zone; its Unix seconds are
// the wall-clock value's, and converting them back gives that reading marked UTC.
TEST(DateTimeDefaultImplTest, LocalTimeCarriesTheZoneOffset) {
  for (std::chrono::seconds offset : {std::chrono::seconds{2h}, std::chrono::seconds{-5h}, std::chrono::seconds{0h},
                                      std::chrono::seconds{5h + 30min}}) {
    TestClock testClock;
    // Late in the evening on the last day of a month, so the positive offsets carry the local
    // reading into April.
    testClock.SetUtc(Utc(2024, 3, 31, 23, 15, 7));
    testClock.offset = offset;
    DateTimeDefaultImpl clock(testClock.Source());

    const DateTime local = clock.Local();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.Current().Kind(), DateTimeKind::Utc);
    // Widened to 64 bits because the difference can be negative: at -5 hours it is -18000, which
    // would wrap in unsigned 32-bit arithmetic.
    const std::int64_t localSeconds = clock.GetUnixTimestamp(local);
    EXPECT_EQ(localSeconds - std::int64_t{clock.GetCurrentUnixTimestamp()}, offset.count()) << offset.count();
    EXPECT_EQ(clock.GetDateTimeFromUnixTimestamp(clock.GetUnixTimestamp(local)),
              DateTime(local.Value(), DateTimeKind::Utc));
  }
}

// After the step, now reads 12:01:30 UTC and the local reading is 14:01:30. The plain difference
// of those calendar values is -2 hours; converting by kind first would give zero.
TEST(DateTimeDefaultImplTest, SpansFollowTheInjectedClockOnCalendarValues) {
  TestClock testClock;
  testClock.SetUtc(Utc(2024, 1, 1, 12));
  testClock.offset = 2h;
  DateTimeDefaultImpl clock(testClock.Source());

  const DateTime start = clock.Current();
  testClock.now += 90s;
  EXPECT_EQ(clock.TimeSince(start), TimeSpan{90s});
  EXPECT_EQ(clock.TimeLeftUntil(start), TimeSpan{-90s});
  // A local target two hours ahead on the wall clock lies two hours "in the
  // future", whatever the kinds say.
  EXPECT_EQ(clock.TimeSince(clock.Local()), TimeSpan{-2h});
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
  const DateTime first = DateTime(DateTime::kMinValue, DateTimeKind::Utc);
  const DateTime last = DateTime(DateTime::kMaxValue, DateTimeKind::Local);
  EXPECT_EQ((first - TimeSpan{1}).Value(), DateTime::kMinValue);
  EXPECT_EQ((last + TimeSpan::max()).Value(), DateTime::kMaxValue);
  // The minimum span has no positive counterpart in its own type, so subtracting it cannot be done
  // by negating it and adding.
  EXPECT_EQ((first - TimeSpan::min()).Value(), DateTime::kMaxValue);
  EXPECT_EQ((last + TimeSpan::min()).Value(), DateTime::kMinValue);
  EXPECT_EQ((last + TimeSpan::max()).Kind(), DateTimeKind::Local);
  EXPECT_EQ(last - first, DateTime::kMaxValue - DateTime::kMinValue);
}

// ---- Random ----

TEST(RandomServiceTest, DrawsStayInsideTheHalfOpenRange) {
  struct Range {
    std::int32_t min, max;
  };
  // The third range holds a single value. The last is 4294967295 wide, more than a signed 32-bit
  // width can hold.
  const Range ranges[] = {{0, 100}, {-3, 2}, {kMaxI32 - 1, kMaxI32}, {kMinI32, kMaxI32}};
  engine::Random generator(42);
  RandomServiceDefaultImpl random(&generator);
  for (const auto& r : ranges) {
    std::int32_t lowest = kMaxI32, highest = kMinI32;
    for (int i = 0; i < 5000; ++i) {
      const std::int32_t v = random.RandRange(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // The width is taken in 64 bits, as the full range would overflow. Only narrow ranges must
    // reach both ends, since 5000 draws cannot cover the widest one.
    if (std::int64_t{r.max} - r.min <= 100) {
      EXPECT_EQ(lowest, r.min);
      EXPECT_EQ(highest, r.max - 1);
    }
  }
}

TEST(RandomServiceTest, EmptyRangesAnswerTheMinimumWithoutDrawing) {
  struct Empty {
    std::int32_t min, max;
  };
  const Empty cases[] = {{5, 5}, {10, 3}, {0, kMinI32}, {kMaxI32, kMinI32}, {kMinI32, kMinI32}};
  engine::Random generator(7);
  // Runs in step with the service's generator only as long as the empty ranges consume nothing,
  // which the last comparison checks.
  engine::Random reference(7);
  RandomServiceDefaultImpl random(&generator);
  for (const auto& c : cases) EXPECT_EQ(random.RandRange(c.min, c.max), c.min) << c.min << "," << c.max;
  EXPECT_EQ(random.RandRange(0, 1000000), reference.Range(0, 1000000)) << "an empty range drew a number";
}

TEST(RandomServiceTest, WithoutOwnGeneratorDrawsFromTheEngines) {
  {
    test::HeadlessHarness::Options options;
    options.seed = 99;
    test::HeadlessHarness harness(options);
    engine::Random reference(99);
    RandomServiceDefaultImpl random;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.RandRange(0, 1000), reference.Range(0, 1000));
  }
  // The harness has gone with the block above, so the next service finds neither its own generator
  // nor an engine. It then answers the minimum and logs an error.
  ASSERT_FALSE(engine::Engine::Exists());
  // Clears earlier messages so that only the coming call can satisfy the check for the error.
  engine::Console::Clear();
  RandomServiceDefaultImpl random;
  EXPECT_EQ(random.RandRange(3, 9), 3);
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "RandomServiceDefaultImpl"));
}

// ---- Minute counter ----

TEST(DateTimeManagerTest, MinuteStampsTruncateTowardZeroAndSaturate) {
  struct Case {
    const char* what;
    DateTime date;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"start", Utc(2020, 1, 1), 0},
      {"one day", Utc(2020, 1, 2), 1440},
      {"59 seconds", Utc(2020, 1, 1, 0, 0, 59), 0},
      {"one second before 2020", Utc(2019, 12, 31, 23, 59, 59), 0},
      {"one minute before 2020", Utc(2019, 12, 31, 23, 59), -1},
      {"local kind ignored", DateTime::FromCalendar(2020, 1, 1, 2, 0, 0, 0, DateTimeKind::Local), 120},
      {"far future saturates", Utc(9999, 12, 31), kMaxI32},
      {"year 1 still fits", Utc(1, 1, 1), -737424 * 1440},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeManager::GetMinutesTimestamp(c.date), c.expected) << c.what;
}

TEST(DateTimeManagerTest, CurrentStampFollowsTheInjectedClock) {
  TestClock testClock;
  testClock.SetUtc(Utc(2020, 1, 3, 0, 1, 30));
  testClock.offset = 3h;  // the counter is in UTC whatever the zone
  DateTimeManager manager(nullptr, testClock.Source());
  EXPECT_EQ(manager.Current(), Utc(2020, 1, 3, 0, 1, 30));
  // Two days and 90 seconds make 2881 whole minutes; the zone's three hours would have added 180.
  // Another 59 seconds reaches 00:02:29, hence 2882.
  EXPECT_EQ(manager.GetCurrentMinutesTimestamp(), 2 * 1440 + 1);
  testClock.now += 59s;
  EXPECT_EQ(manager.GetCurrentMinutesTimestamp(), 2 * 1440 + 2);
}

// The counting step over a stand-in for the stored stamp.
struct StampStore {
  std::int32_t stored = 0;
  // Keeps every write in order, so storing an unchanged value can be told from not storing at all.
  std::vector<std::int32_t> writes;
  std::int32_t GetTicks() const { return stored; }
  void SetTicks(std::int32_t value) {
    stored = value;
    writes.push_back(value);
  }
};

// A stamp of zero or less is first replaced by now, then now is read again for the difference.
// With 0 stored and readings 5000 and 5001, it writes 5000, finds 1 and writes 5001. A negative
// difference answers 0 and writes nothing, so a clock set back does not lower the stamp.
TEST(DateTimeManagerTest, TickDifferenceStoresOnlyForwardSteps) {
  struct Case {
    const char* what;
    std::int32_t stored;
    std::vector<std::int32_t> nowStamps;  // answers of successive reads of now
    std::int32_t expected;
    std::vector<std::int32_t> writes;
  };
  const Case cases[] = {
      {"new player stores now", 0, {5000, 5000}, 0, {5000}},
      {"negative stamp is replaced", -7, {5000, 5000}, 0, {5000}},
      {"minute passes between the two reads", 0, {5000, 5001}, 1, {5000, 5001}},
      {"an hour later", 5000, {5060}, 60, {5060}},
      {"same minute", 5000, {5000}, 0, {}},
      {"stamp in the future is kept", 9000, {5000}, 0, {}},
      {"extreme difference saturates", 0, {kMinI32, kMaxI32}, kMaxI32, {kMinI32, kMaxI32}},
  };
  for (const auto& c : cases) {
    StampStore store{c.stored, {}};
    std::size_t reads = 0;
    // Each call takes the next scripted reading; at() throws when the step reads now more often
    // than the case allows, which fails the test.
    const std::int32_t got = DateTimeManager::TickDifference(store, [&] { return c.nowStamps.at(reads++); });
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(store.writes, c.writes) << c.what;
  }
}

}  // namespace
