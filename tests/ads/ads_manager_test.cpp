/*
 * Tests when the ads service says an interstitial is due, and how it attaches to and leaves the
 * signal service. Each test moves a hand-driven clock, calls the service or dispatches its close
 * signal, and then asks the service for its answer. No real time passes and no ad is shown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "ads/ads_manager.h"
#include "framework/callback.h"
#include "framework/date_time_default_impl.h"
#include "framework/hierarchical_signal_service_default_impl.h"

namespace {
using namespace std::chrono_literals;

// The service on its own signal service and a clock the test moves.
class AdsManagerTest : public ::testing::Test {
 protected:
  // The order of these members matters. The service gets pointers to the signals and the clock, so
  // they are built before it, and being destroyed in reverse order it can still detach from living
  // signals.
  HierarchicalSignalServiceDefaultImpl signals{nullptr};
  std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1} + 12h;
  // The clock calls back into the fixture at each reading, so adding to `now` is all a test does
  // to let time pass.
  DateTimeDefaultImpl clock{TimeSource{[this] { return now; }, [](std::chrono::system_clock::time_point) { return 0s; }}};
  AdsManager ads{&signals, nullptr, nullptr, &clock};
};

TEST_F(AdsManagerTest, RegistersItsSixSignalsSoListenersCanAttach) {
  int heard = 0;
  for (std::string_view ns : {AdsManager::SIG_BANNER_SHOWN, AdsManager::SIG_BANNER_HIDDEN,
                              AdsManager::SIG_INTERSTITIAL_WILL_SHOW, AdsManager::SIG_INTERSTITIAL_VISIBLE,
                              AdsManager::SIG_INTERSTITIAL_HAS_CLOSED, AdsManager::SIG_INTERSTITIAL_SHOW}) {
    // Each name is dispatched right after its own registration. One that failed to deliver would
    // leave the count at 5.
    signals.RegisterCallback(ns, Callback::Make(this, 1, [&] { ++heard; }));
    signals.Dispatch(ns);
  }
  EXPECT_EQ(heard, 6);
  EXPECT_TRUE(ads.EuropeanSettings()) << "until the region is known";
  EXPECT_EQ(ads.EuropeanCountries().size(), 32u);
}

// Pacing after initialisation: strictly more than 60 s since the start (the
// grace period is 0) or since the last break.
struct PacingCase {
  const char* name;
  std::chrono::microseconds elapsed;
  bool shown;
  // Lets the test framework print the case by name instead of as raw bytes.
  friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }
};

class AdsPacingTest : public AdsManagerTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AdsPacingTest, AnInterstitialIsDueOnlyAfterTheInterval) {
  // If the interval ran from construction, the Fresh case with 0 s elapsed would already be due.
  now += 3600s;  // construction long ago does not count
  ads.InitializeAdsManager();
  ads.OnInitialized(true);
  now += GetParam().elapsed;
  EXPECT_EQ(ads.ShallAdBeShown(), GetParam().shown) << "since the start";

  signals.Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);
  // The same wait again, now from the close. In the Exactly60s case 120 s have passed since the
  // start, so the second check would fail if the close signal did not restart the interval.
  now += GetParam().elapsed;
  EXPECT_EQ(ads.ShallAdBeShown(), GetParam().shown) << "since the last break";
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsPacingTest,
                         ::testing::Values(PacingCase{"Fresh", 0s, false}, PacingCase{"Exactly60s", 60s, false},
                                           PacingCase{"JustOver", 60s + 1ms, true},
                                           PacingCase{"LongAfter", 3600s, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NeverDueBeforeInitialisationWhichRestartsTheIntervalOnce) {
  now += 3600s;
  EXPECT_FALSE(ads.ShallAdBeShown()) << "not started";
  ads.InitializeAdsManager();
  EXPECT_TRUE(ads.AboutToInitialize());
  EXPECT_EQ(ads.LastAdShown(), clock.Current()) << "now plus the grace period of 0 s";
  now += 3600s;
  EXPECT_FALSE(ads.ShallAdBeShown()) << "the SDK has not reported its initialisation";

  // Even a report of false counts as the report the service was waiting for.
  ads.OnInitialized(false);
  EXPECT_TRUE(ads.ShallAdBeShown()) << "counted from the start, not from the report";
  // A second start that reset the interval would make the next check false, since no time passes
  // in between.
  ads.InitializeAdsManager();  // later calls change nothing
  EXPECT_TRUE(ads.ShallAdBeShown());
  signals.Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);
  EXPECT_FALSE(ads.ShallAdBeShown());
}

TEST_F(AdsManagerTest, TheCloseHandlerIsAttachedOnceAndLeavesWithTheService) {
  // Looks the node up afresh on each call, so a count is never read from an old state.
  auto node = [this] { return signals.RootEntry().Child("ads")->Child("InterstitialHasClosed"); };
  ads.InitializeAdsManager();  // attaches again: kept once
  EXPECT_EQ(node()->Callbacks().size(), 1u);

  auto second = std::make_unique<AdsManager>(&signals, nullptr, nullptr, &clock);
  // Two callbacks without a second InitializeAdsManager call: construction alone attaches the
  // handler.
  EXPECT_EQ(node()->Callbacks().size(), 2u);
  second.reset();
  // An assertion, because front() on an empty list below would be undefined.
  ASSERT_EQ(node()->Callbacks().size(), 1u) << "the freed one is gone";
  EXPECT_EQ(node()->Callbacks().front().Owner(), &ads);
  signals.Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // reaches only the live one
}

}  // namespace
