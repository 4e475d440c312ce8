/*
 * Pins the numbers that tie quest enums and record fields together. One test pairs the fields of a
 * record with enum values by position; the other recomputes the value of each numbered spawn slot
 * from its place. Both walk the reflected tables, so an entry inserted, renamed or moved shows up
 * as a wrong count, name or value.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "framework/record.h"
#include "quests/assignment_object_data.h"
#include "quests/e_assignment_location_spawnslot.h"
#include "quests/e_assignment_object.h"

namespace {

// Makes names comparable across spellings: "FOOD_ANY" becomes "FOODANY" when underscores are
// dropped and stays as it is otherwise. The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string Fold(std::string_view text, bool dropUnderscores) {
  std::string out;
  for (char c : text)
    if (!(dropUnderscores && c == '_')) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The quest service finds an object's spawn-slot field by the object's value,
// and the field names are the object names without underscores.
TEST(AssignmentRecordsTest, ObjectFieldsFollowTheQuestObjects) {
  const auto& fields = RecordTypeOf<AssignmentObjectData>().Fields();
  const auto& objects = EnumTypeOf<EAssignmentObject>().Values();
  // Checked first because the indexing below relies on it: three leading fields plus 54 objects
  // make 57.
  ASSERT_EQ(fields.size(), 57u);
  ASSERT_EQ(objects.size(), 61u);
  EXPECT_EQ(fields[0].Name(), "ID");
  EXPECT_EQ(fields[1].Name(), "StepIndex");
  EXPECT_EQ(fields[2].Name(), "StepData");
  for (std::int64_t n = 1; n <= 54; ++n) {
    // Object 1 sits at index 3, after the three leading fields, and object 54 at index 56, the
    // last one.
    const FieldInfo& field = fields[static_cast<std::size_t>(n) + 2];
    const EnumValue* object = EnumTypeOf<EAssignmentObject>().FindValue(n);
    ASSERT_NE(object, nullptr) << n;
    EXPECT_EQ(Fold(field.Name(), false), Fold(object->Name, true)) << n;
    EXPECT_EQ(field.Kind(), FieldKind::Int32);
  }
  struct Row {
    std::string_view name;
    std::int64_t value;
  };
  // 54 is the last object with a field of its own; the food entries from 55 to 60 have none.
  for (const Row& row : {Row{"WOLF", 12}, Row{"ELSTER", 20}, Row{"BLUETENEINHOERNER", 54}, Row{"FOOD_BLAUBEERE", 55},
                         Row{"FOOD_PILZE", 56}, Row{"FOOD_KRISTALLWASSER", 57}, Row{"FOOD_GLANZBIRNE", 58},
                         Row{"FOOD_MEERESBLUETE", 59}, Row{"FOOD_ANY", 60}}) {
    const EnumValue* found = EnumTypeOf<EAssignmentObject>().FindName(row.name);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(found->Value, row.value) << row.name;
  }
}

// Every "<place>_NN" slot sits at 16 + 10 * (place - 1) + (NN - 1), except the
// two extra Schattenfels slots after the courses.
TEST(AssignmentRecordsTest, SpawnSlotsAreNumberedByPlaceAndSlot) {
  const EnumType& type = EnumTypeOf<EAssignmentLocationSpawnslot>();
  ASSERT_EQ(type.Values().size(), 174u);
  std::set<std::int64_t> values;
  int slotNames = 0;
  for (const EnumValue& value : type.Values()) {
    values.insert(value.Value);
    const std::string_view name = value.Name;
    const std::size_t cut = name.size() - 3;
    // For a name shorter than three characters cut wraps round to a huge number, so the length
    // test must come before name[cut]. "THRONRAUM_07" has cut 9, slot 7 and place 1, which gives
    // 16 + 0 + 6 = 22.
    if (name.size() < 4 || name[cut] != '_' || !std::isdigit(static_cast<unsigned char>(name[cut + 1]))) continue;
    const int slot = std::stoi(std::string(name.substr(cut + 1)));
    const EnumValue* place = type.FindName(name.substr(0, cut));
    ASSERT_NE(place, nullptr) << name;
    ASSERT_GE(place->Value, 1) << name;
    ASSERT_LE(place->Value, 15) << name;
    ++slotNames;
    if (slot > 10) {
      EXPECT_EQ(place->Name, "SCHATTENFELS");
      EXPECT_EQ(value.Value, 172 + (slot - 11)) << name;
    } else {
      EXPECT_EQ(value.Value, 16 + 10 * (place->Value - 1) + (slot - 1)) << name;
    }
  }
  // 15 places with 10 slots each, plus two extra. The count also catches slot names that the loop
  // skipped without a check.
  EXPECT_EQ(slotNames, 152);
  // The set drops duplicates, so 174 entries mean that no two names share a value. They add up as
  // 16 for NONE and the places, 150 slots, 6 courses and 2 extra slots.
  EXPECT_EQ(values.size(), 174u);
  EXPECT_EQ(*values.rbegin(), 173);

  struct Row {
    std::string_view name;
    std::int64_t value;
  };
  // The tenth slot of place 15 is 16 + 140 + 9 = 165, so the courses begin at 166.
  for (const Row& row : {Row{"NONE", 0}, Row{"THRONRAUM", 1}, Row{"STENENBLUMENFELD", 15},
                         Row{"SONNENBLUMENSTRECKE", 166}, Row{"ZAUBERWALDSTRECKE", 167}, Row{"REGENBOGENSTRECKE", 168},
                         Row{"NACHTHIMMELSTRECKE", 169}, Row{"WASSERSTRECKE", 170}, Row{"IRGENDEINESTRECKE", 171}}) {
    const EnumValue* found = type.FindName(row.name);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(found->Value, row.value) << row.name;
  }
}

}  // namespace
