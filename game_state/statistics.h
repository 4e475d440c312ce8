#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/record.h"
#include "game_state/avatar_statistics.h"
#include "game_state/creature_statistics.h"
#include "game_state/food.h"
#include "game_state/items.h"
#include "game_state/place_statistics.h"

// Play statistics, at "Game.Player.PlayerStatistics". AssignmentStatistics and
// CourseStatistics are the quest and course services' own texts;
// StickerStatistics is the ':'-joined ids of the unlocked stickers in unlock
// order. The two course distances are single-precision like the ride.
struct Statistics {
  std::shared_ptr<PlaceStatistics> Places;
  std::shared_ptr<::Food> Food;
  std::shared_ptr<::Food> FoodUsed;
  std::shared_ptr<::Items> Items;
  std::shared_ptr<::Items> ItemsUsed;
  std::shared_ptr<CreatureStatistics> Creature;
  std::shared_ptr<AvatarStatistics> Avatar;
  std::optional<std::string> AssignmentStatistics;
  std::optional<std::string> StickerStatistics;
  std::int32_t GemsTotal = 0;
  std::int32_t PointsTotal = 0;
  std::int32_t AssignmentsFinishedTotal = 0;
  std::int32_t CoursesRiddenTotal = 0;
  std::optional<std::string> CourseStatistics;
  float CurrentCourseDistance = 0.f;
  float CurrentCourseRecord = 0.f;
  std::int32_t PlaytimeInMinutes = 0;
};
LUMORA_RECORD_NAMED(Statistics, "Lumora.Data.StatisticData.Statistics",
                    Places, Food, FoodUsed, Items, ItemsUsed, Creature, Avatar,
                    AssignmentStatistics, StickerStatistics, GemsTotal, PointsTotal,
                    AssignmentsFinishedTotal, CoursesRiddenTotal, CourseStatistics,
                    CurrentCourseDistance, CurrentCourseRecord, PlaytimeInMinutes)
