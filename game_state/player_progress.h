#pragma once
#include <cstdint>

#include "framework/record.h"

// Gems, unspent points, the player level and the six power-up upgrade levels
// (each an index 0 to 10 into its power-up table), at "Game.Player.Progress".
// AvatarCreated is 1 once the avatar editor has been completed.
struct PlayerProgress {
  std::int32_t Gems = 0;
  std::int32_t AvailablePoints = 0;
  std::int32_t Level = 0;
  std::int32_t IntroductionFinished = 0;
  std::int32_t AvatarCreated = 0;
  std::int32_t PowerupLevelBoost = 0;
  std::int32_t PowerupLevelArrow = 0;
  std::int32_t PowerupLevelSpring = 0;
  std::int32_t PowerupLevelStarMagnet = 0;
  std::int32_t StartingLivesLevel = 0;
  std::int32_t PowerupLevelHeadStart = 0;
};
LUMORA_RECORD_NAMED(PlayerProgress, "Lumora.Data.PlayerData.PlayerProgress",
                    Gems, AvailablePoints, Level, IntroductionFinished, AvatarCreated,
                    PowerupLevelBoost, PowerupLevelArrow, PowerupLevelSpring,
                    PowerupLevelStarMagnet, StartingLivesLevel, PowerupLevelHeadStart)
