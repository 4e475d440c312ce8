#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/date_time.h"

class IIHierarchicalSignalService;
class INamedDataPool;
class ILogger;
class IDateTime;

// The advertising service: the "ads." signal names and the pacing rule that
// decides whether a scene change may pause for an interstitial. Created last
// by the locator and reached through CS::ADS(); it lives for the whole run
// and is never reset per profile.
//
// Nothing is requested from the ads SDK here: until the SDK reports its
// initialisation the service answers every pacing question with false, so a
// scene change goes straight on.
class AdsManager {
 public:
  // Registered by the constructor; only the last two have senders.
  static constexpr std::string_view SIG_BANNER_SHOWN = "ads.BannerShown";
  static constexpr std::string_view SIG_BANNER_HIDDEN = "ads.BannerHidden";
  static constexpr std::string_view SIG_INTERSTITIAL_WILL_SHOW = "ads.InterstitialWillShow";
  static constexpr std::string_view SIG_INTERSTITIAL_VISIBLE = "ads.InterstitialVisible";
  // The interstitial break is over: closed, failed to show, or no ad was ready.
  static constexpr std::string_view SIG_INTERSTITIAL_HAS_CLOSED = "ads.InterstitialHasClosed";
  // The scene changer asks the in-between scene to show the interstitial now.
  static constexpr std::string_view SIG_INTERSTITIAL_SHOW = "ads.InterstitialShow";

  // Collaborators may be null (tests); the pacing then answers false. The
  // signal service must outlive the service: the handler attached here is
  // detached again by the destructor.
  AdsManager(IIHierarchicalSignalService* signals, INamedDataPool* pool, ILogger* logger, IDateTime* clock);
  ~AdsManager();
  // The attached handler names this object.
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // The one-time start, called by the consent gate once consent is not
  // needed or has been given; later calls do nothing. The interval restarts
  // now plus the initial grace period, so the first interstitial comes only
  // after a full interval from here. The service counts as initialised only
  // once the SDK reports it (OnInitialized).
  void InitializeAdsManager();

  // True once the SDK is initialised and strictly more than
  // GlobalDefinitions::ADS_TIME_INTERVAL seconds have passed since the last
  // interstitial break (or since InitializeAdsManager). No side effect.
  bool ShallAdBeShown() const;

  // Callback of "ads.InterstitialHasClosed": the interval restarts now,
  // whatever ended the break.
  void OnInterstitialShown();

  // The interval restarts now plus the initial grace period. Not part of the
  // per-profile reset.
  void Reset();

  // The SDK's completion callback of its initialisation; `hasStatus` tells
  // whether the SDK handed over a status object.
  void OnInitialized(bool hasStatus);

  bool Initialized() const { return _Initialized; }
  // True once InitializeAdsManager has run.
  bool AboutToInitialize() const { return _AboutToInitialize; }
  // The moment the interstitial interval counts from.
  DateTime LastAdShown() const { return _LastAdShown; }
  // True while the device region is taken to be in the country table (from
  // construction until the region is detected).
  bool EuropeanSettings() const { return _EuropeanSettings; }
  const std::vector<std::pair<std::string, std::string>>& EuropeanCountries() const { return _EuropeanCountries; }

  // Set by the interstitial's close and show-failure callbacks; consumed by
  // the in-between scene's interstitial behaviour.
  bool DispatchSignal = false;

 private:
  // "AdsManager - " + message, to the logger when there is one.
  void LD(const std::string& message) const;
  void LW(const std::string& message) const;
  void LE(const std::string& message) const;
  // The clock's current UTC time plus the initial grace period.
  DateTime NowWithGracePeriod() const;

  // The operator's test devices for the SDK; none configured yet.
  std::vector<std::string> _TestDevices;
  IIHierarchicalSignalService* _NSSvc;
  ILogger* _Logger;
  INamedDataPool* _Pool;
  IDateTime* _DT;
  DateTime _LastAdShown;
  bool _Initialized = false;
  bool _AboutToInitialize = false;
  bool _EuropeanSettings = true;
  // (alpha-3, alpha-2): the EU, the rest of the EEA, the United Kingdom and
  // Switzerland.
  std::vector<std::pair<std::string, std::string>> _EuropeanCountries;
};
