#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/lm_data.h"

class ILogger;

// In-memory respawn state of the location collectables; never saved, emptied
// after every profile load or creation.
class LocationManager {
 public:
  // Keeps the logger (not owned; may be none), then starts empty.
  explicit LocationManager(ILogger* log);

  // Uses `data`, or a new empty LMData when none is given.
  void Init(std::shared_ptr<LMData> data);
  // Forgets every scene.
  void Reset();

  // The list stored under the key, the very object (not a copy), or none.
  std::shared_ptr<std::vector<RespawnInfo>> GetRespawnInfo(const std::string& scene) const;
  // Stores the list under the key, replacing what was there.
  void SetRespawnInfo(const std::string& scene, std::shared_ptr<std::vector<RespawnInfo>> infos);

 private:
  ILogger* _Logger;
  std::shared_ptr<LMData> _Data;
};
