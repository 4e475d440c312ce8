#pragma once
#include <cstdint>

#include "framework/record.h"

// The player's daily quest offer, at "Game.Player.Assignments": the quest id of
// each of the eight offer slots (-1 for an empty slot once the player is set
// up) with a 0/1 flag for "finished today", the day stamp of the last new offer
// (minutes since 2020-01-01 00:00) and four 0/1 flags. A new record holds 0
// everywhere; the new-player defaults fill in the -1 ids.
struct AvailableAssignments {
  std::int32_t AssignmentID01 = 0;
  std::int32_t AssignmentID01_Done = 0;
  std::int32_t AssignmentID02 = 0;
  std::int32_t AssignmentID02_Done = 0;
  std::int32_t AssignmentID03 = 0;
  std::int32_t AssignmentID03_Done = 0;
  std::int32_t AssignmentID04 = 0;
  std::int32_t AssignmentID04_Done = 0;
  std::int32_t AssignmentID05 = 0;
  std::int32_t AssignmentID05_Done = 0;
  std::int32_t AssignmentID06 = 0;
  std::int32_t AssignmentID06_Done = 0;
  std::int32_t AssignmentID07 = 0;
  std::int32_t AssignmentID07_Done = 0;
  std::int32_t AssignmentID08 = 0;
  std::int32_t AssignmentID08_Done = 0;
  std::int32_t LastAssignmentUpdate = 0;
  std::int32_t UnlockedAdditionalAssignments = 0;
  std::int32_t IndicateAssignmentUpdate = 0;
  std::int32_t NewAssignmentStarted = 0;
  std::int32_t DailyGoalReached = 0;
};
LUMORA_RECORD_NAMED(AvailableAssignments, "Lumora.Data.AssignmentData.AvailableAssignments",
                    AssignmentID01, AssignmentID01_Done, AssignmentID02, AssignmentID02_Done,
                    AssignmentID03, AssignmentID03_Done, AssignmentID04, AssignmentID04_Done,
                    AssignmentID05, AssignmentID05_Done, AssignmentID06, AssignmentID06_Done,
                    AssignmentID07, AssignmentID07_Done, AssignmentID08, AssignmentID08_Done,
                    LastAssignmentUpdate, UnlockedAdditionalAssignments, IndicateAssignmentUpdate,
                    NewAssignmentStarted, DailyGoalReached)
