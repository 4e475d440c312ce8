/*
 * Decides when an interstitial may interrupt play, using one timestamp and an initialised flag.
 * Construction, the one-time start and Reset move the timestamp ahead by the grace period, while a
 * closed interstitial sets it to the present. ShallAdBeShown measures the time since that stamp,
 * but only after OnInitialized has raised the flag. InitializeAdsManager does not raise it.
 */
#include "ads/ads_manager.h"

#include <chrono>
#include <cmath>

#include "framework/callback.h"
#include "framework/i_date_time.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "game_state/global_definitions.h"

AdsManager::AdsManager(IIHierarchicalSignalService* signals, INamedDataPool* pool, ILogger* logger, IDateTime* clock)
    : _EuropeanCountries{
          {"AUT", "AT"}, {"BEL", "BE"}, {"BGR", "BG"}, {"HRV", "HR"}, {"CYP", "CY"}, {"CZE", "CZ"}, {"DNK", "DK"},
          {"EST", "EE"}, {"FIN", "FI"}, {"FRA", "FR"}, {"DEU", "DE"}, {"GRC", "GR"}, {"HUN", "HU"}, {"IRL", "IE"},
          {"ITA", "IT"}, {"LVA", "LV"}, {"LTU", "LT"}, {"LUX", "LU"}, {"MLT", "MT"}, {"NLD", "NL"}, {"POL", "PL"},
          {"PRT", "PT"}, {"ROU", "RO"}, {"SVK", "SK"}, {"SVN", "SI"}, {"ESP", "ES"}, {"SWE", "SE"}, {"ISL", "IS"},
          {"NOR", "NO"}, {"LIE", "LI"}, {"GBR", "GB"}, {"CHE", "CH"}} {
  _NSSvc = signals;
  _Pool = pool;
  _Logger = logger;
  _DT = clock;
  // Must follow the assignment of _DT, which NowWithGracePeriod reads.
  _LastAdShown = NowWithGracePeriod();
  if (_NSSvc) {
    // The scene changer attaches to "ads.InterstitialHasClosed" after the
    // services exist; registering here is what lets it find the name.
    for (std::string_view ns : {SIG_BANNER_SHOWN, SIG_BANNER_HIDDEN, SIG_INTERSTITIAL_WILL_SHOW,
                                SIG_INTERSTITIAL_VISIBLE, SIG_INTERSTITIAL_HAS_CLOSED, SIG_INTERSTITIAL_SHOW})
      _NSSvc->RegisterNamespace(ns);
    // The destructor binds the same object and method again to name this registration, so the two
    // calls must stay identical.
    _NSSvc->RegisterCallback(SIG_INTERSTITIAL_HAS_CLOSED, Callback::Bind(this, &AdsManager::OnInterstitialShown));
  }
  _Initialized = false;
  _AboutToInitialize = false;
  _EuropeanSettings = true;
}

AdsManager::~AdsManager() {
  // A close dispatched later must not reach a freed service.
  if (_NSSvc)
    _NSSvc->UnregisterCallback(SIG_INTERSTITIAL_HAS_CLOSED, Callback::Bind(this, &AdsManager::OnInterstitialShown));
}

void AdsManager::InitializeAdsManager() {
  // Either flag blocks the start, so a call after OnInitialized leaves the timestamp alone too.
  if (_Initialized || _AboutToInitialize) return;
  _LastAdShown = NowWithGracePeriod();
  // Attached once already; the signal service keeps one copy.
  if (_NSSvc)
    _NSSvc->RegisterCallback(SIG_INTERSTITIAL_HAS_CLOSED, Callback::Bind(this, &AdsManager::OnInterstitialShown));
  DispatchSignal = false;
  _AboutToInitialize = true;
}

DateTime AdsManager::NowWithGracePeriod() const {
  // The empty time is never compared: without a clock ShallAdBeShown returns before reading it.
  if (!_DT) return DateTime();
  // Seconds are scaled by a million before rounding, so a fractional period survives: 2.5 becomes
  // 2500000.
  const auto grace = TimeSpan(std::llround(GlobalDefinitions::ADS_INITIAL_GRACE_PERIOD * 1e6));
  return _DT->Current() + grace;
}

bool AdsManager::ShallAdBeShown() const {
  if (!_Initialized || !_DT) return false;
  // A timestamp still in the future gives a negative elapsed time. With a grace of 60 and an
  // interval of 120, more than 180 seconds must pass.
  const double elapsed = std::chrono::duration<double>(_DT->TimeSince(_LastAdShown)).count();
  return elapsed > static_cast<double>(GlobalDefinitions::ADS_TIME_INTERVAL);
}

void AdsManager::OnInterstitialShown() {
  // No grace period here: the break just ended. Requesting the next
  // interstitial belongs to the SDK side.
  if (_DT) _LastAdShown = _DT->Current();
}

void AdsManager::Reset() { _LastAdShown = NowWithGracePeriod(); }

void AdsManager::OnInitialized(bool hasStatus) {
  LD(std::string("Ads initialized: ") + (hasStatus ? "True" : "False"));
  // Raised whatever `hasStatus` says; the argument only changes the log line.
  _Initialized = true;
}

void AdsManager::LD(const std::string& message) const {
  if (_Logger) _Logger->LogDebug("AdsManager - " + message);
}
void AdsManager::LW(const std::string& message) const {
  if (_Logger) _Logger->LogWarning("AdsManager - " + message);
}
void AdsManager::LE(const std::string& message) const {
  if (_Logger) _Logger->LogError("AdsManager - " + message);
}
