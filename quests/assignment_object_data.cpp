#include "quests/assignment_object_data.h"

#include "quests/e_assignment_location_spawnslot.h"
#include "quests/e_assignment_object.h"

// The record keeps one int32 per quest object 1 to 54 after ID, StepIndex and
// StepData; the quest service finds an object's field by its enumeration value,
// so the two must not drift apart.
static_assert(sizeof(AssignmentObjectData) == (3 + 54) * sizeof(std::int32_t));
static_assert(static_cast<int>(EAssignmentObject::BLUETENEINHOERNER) == 54);
static_assert(static_cast<int>(EAssignmentObject::FOOD_BLAUBEERE) == 55);
static_assert(static_cast<int>(EAssignmentObject::FOOD_ANY) == 60);

// Values other records store as plain numbers.
static_assert(static_cast<int>(EAssignmentLocationSpawnslot::THRONRAUM_01) == 16);
static_assert(static_cast<int>(EAssignmentLocationSpawnslot::STENENBLUMENFELD_10) == 165);
static_assert(static_cast<int>(EAssignmentLocationSpawnslot::SCHATTENFELS_12) == 173);
