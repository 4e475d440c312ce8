/*
 * Looks up and stores shared respawn lists by scene key, relying on Init to keep _Data non-null.
 */
#include "framework/location_manager.h"

#include <utility>

LocationManager::LocationManager(ILogger* log) : _Logger(log) { Init(nullptr); }

void LocationManager::Init(std::shared_ptr<LMData> data) {
  _Data = data ? std::move(data) : std::make_shared<LMData>();
}

// Swaps in a new LMData; lists already handed out stay alive with their holders but are detached.
void LocationManager::Reset() { Init(nullptr); }

std::shared_ptr<std::vector<RespawnInfo>> LocationManager::GetRespawnInfo(const std::string& scene) const {
  const auto found = _Data->SceneInfo.find(scene);
  return found == _Data->SceneInfo.end() ? nullptr : found->second;
}

void LocationManager::SetRespawnInfo(const std::string& scene, std::shared_ptr<std::vector<RespawnInfo>> infos) {
  _Data->SceneInfo[scene] = std::move(infos);
}
