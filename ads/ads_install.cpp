#include "ads/ads_install.h"

#include <memory>

#include "ads/ads_manager.h"
#include "framework/cs.h"

void InstallAds() {
  // Last in the creation order: it is built from the signal service, the
  // pool, the logger and the clock.
  CS::JoinServiceTable<AdsManager>(30, [] {
    return std::make_shared<AdsManager>(CS::NSSvc(), CS::NamedDataPoolSvc(), CS::LogSvc(), CS::DateSvc());
  });
}
