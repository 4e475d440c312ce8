#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One collectable of a location scene, in the scene's collectable order.
struct RespawnInfo {
  // Present and can be taken.
  bool IsActive = false;
  // Unix seconds (UTC) at which a taken collectable comes back.
  std::uint32_t NextRespawn = 0;
};

// The respawn records of the visited location scenes, by scene key. A scene's
// list is shared: the collectable controller keeps changing the very list it
// got, and the memory sees those changes without a hand-back.
struct LMData {
  std::map<std::string, std::shared_ptr<std::vector<RespawnInfo>>> SceneInfo;
};
