#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "creatures/creature.h"
#include "creatures/player_appearance.h"
#include "framework/record.h"
#include "game_state/avatar_items.h"
#include "game_state/creature_items.h"
#include "game_state/food.h"
#include "game_state/game_settings.h"
#include "game_state/items.h"
#include "game_state/player_progress.h"
#include "game_state/stables.h"
#include "game_state/statistics.h"
#include "quests/assignment_object_data.h"
#include "quests/available_assignments.h"

// The root of one profile's saved tree, installed in the named data pool at
// "Game.Player" and written whole as the profile's save file; the field names
// are the pool keys and the JSON member names, the order the member order.
// Leaves are int32 (yes/no as 0/1, -1 for no id), float or string, so the pool
// can reach every value.
//
// CurrentCreature owns nothing: it is the very Creature of the selected stable
// box (or none), and the save file keeps that sharing.
struct Player {
  std::optional<std::string> Name;
  std::int32_t SelectedItemID = 0;
  std::shared_ptr<PlayerAppearance> Appearance;
  std::shared_ptr<PlayerProgress> Progress;
  std::shared_ptr<AvailableAssignments> Assignments;
  std::shared_ptr<AssignmentObjectData> CurrentAssignment;
  std::shared_ptr<Stables> Stable;
  std::shared_ptr<::Food> Food;
  std::shared_ptr<::Items> Items;
  std::shared_ptr<AvatarItems> Clothes;
  std::shared_ptr<::CreatureItems> CreatureItems;
  std::shared_ptr<Creature> CurrentCreature;
  std::shared_ptr<Statistics> PlayerStatistics;
  std::int32_t DataStructureVersion = 0;
  std::int32_t SavegameSlot = 0;
  std::int32_t Ticks = 0;
  std::int32_t InitiallyCreated = 0;
  std::int32_t InitialDialogDone = 0;
  std::int32_t TutorialDone = 0;
  std::shared_ptr<GameSettings> Settings;
  std::int32_t SearchSticker = 0;
  std::int32_t TimeSinceLastSearchSticker = 0;
};
LUMORA_RECORD_NAMED(Player, "Lumora.Data.Player",
                    Name, SelectedItemID, Appearance, Progress, Assignments, CurrentAssignment,
                    Stable, Food, Items, Clothes, CreatureItems, CurrentCreature, PlayerStatistics,
                    DataStructureVersion, SavegameSlot, Ticks, InitiallyCreated, InitialDialogDone,
                    TutorialDone, Settings, SearchSticker, TimeSinceLastSearchSticker)
