/*
 * Checks that the player's and the creature's appearance records copy deeply and notice changes,
 * and that the enumerations keep their numbers. The helpers are templates that find the parts
 * through the records' field tables, so both types go through the same checks and a new part is
 * picked up by itself. MakeAppearance fills an original, Parts and PartOf reach into it, and the
 * Expect helpers change a copy and compare it with that original. The enumeration test stands
 * apart and works from tables of names and values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/appearance_item.h"
#include "creatures/creature_appearance.h"
#include "creatures/e_appearance_materials.h"
#include "creatures/e_avatar_style.h"
#include "creatures/e_colors.h"
#include "creatures/e_creature_race.h"
#include "creatures/e_creature_style.h"
#include "creatures/e_goods_state.h"
#include "creatures/player_appearance.h"
#include "framework/record.h"

namespace {

// Every part present, every value distinct, so a copy or comparison that mixes
// up two parts or two values shows.
template <class A>
std::shared_ptr<A> MakeAppearance() {
  auto appearance = std::make_shared<A>();
  // The count runs on from part to part: with five values each, the first part holds 1 to 5 and
  // the second 6 to 10.
  std::int32_t next = 1;
  for (const FieldInfo& part : RecordTypeOf<A>().Fields()) {
    // Only record fields are parts; a plain number in the appearance keeps its initial value.
    if (part.Kind() != FieldKind::Record) continue;
    // Get yields a pointer to the field inside the object, so the assignment through slot puts the
    // new item into the appearance itself.
    auto* slot = part.Get<std::shared_ptr<AppearanceItem>>(appearance.get());
    *slot = std::make_shared<AppearanceItem>();
    for (const FieldInfo& value : RecordTypeOf<AppearanceItem>().Fields()) *value.Get<std::int32_t>(slot->get()) = next++;
  }
  return appearance;
}

template <class A>
std::vector<const FieldInfo*> Parts() {
  // The pointers refer to entries of the record type's own field table and stay valid only as long
  // as that table does.
  std::vector<const FieldInfo*> parts;
  for (const FieldInfo& field : RecordTypeOf<A>().Fields())
    if (field.Kind() == FieldKind::Record) parts.push_back(&field);
  return parts;
}

template <class A>
std::shared_ptr<AppearanceItem>& PartOf(A& appearance, const FieldInfo& part) {
  // The result is a reference to the pointer held by the appearance, so callers can compare the
  // identity of two parts as well as change their values.
  return *part.Get<std::shared_ptr<AppearanceItem>>(&appearance);
}

// Changing any one of the five values of any one part must count as a change,
// and as a jewellery change exactly for the jewellery parts.
template <class A>
void ExpectEverySingleValueChangeIsSeen(const std::set<std::string_view>& jewellery) {
  const auto original = MakeAppearance<A>();
  for (const FieldInfo* part : Parts<A>()) {
    for (const FieldInfo& value : RecordTypeOf<AppearanceItem>().Fields()) {
      SCOPED_TRACE(std::string(part->Name()) + "." + std::string(value.Name()));
      // A fresh copy for each value keeps it to one difference at a time, while original stays the
      // same throughout.
      auto changed = original->GetCopy();
      *value.Get<std::int32_t>(PartOf(*changed, *part).get()) += 100;
      // The set is matched against the field names, so a new jewellery part has to be added to the
      // caller's list or this expects the wrong answer.
      const bool isJewellery = jewellery.count(part->Name()) > 0;
      EXPECT_TRUE(changed->DiffersFrom(*original));
      // Asked in both directions, so that a comparison which depends on the side it is called on
      // would show.
      EXPECT_TRUE(original->DiffersFrom(*changed));
      EXPECT_EQ(changed->JewelleryDiffersFrom(*original), isJewellery);
      EXPECT_EQ(original->JewelleryDiffersFrom(*changed), isJewellery);
    }
  }
}

// The copy has the same values in objects of its own.
template <class A>
void ExpectDeepCopy() {
  const auto original = MakeAppearance<A>();
  const auto copy = original->GetCopy();
  EXPECT_FALSE(copy->DiffersFrom(*original));
  for (const FieldInfo* part : Parts<A>()) {
    SCOPED_TRACE(std::string(part->Name()));
    // Null has to be ruled out first, since a part missing from the copy would also differ from
    // the original's pointer and pass the next check.
    ASSERT_NE(PartOf(*copy, *part), nullptr);
    EXPECT_NE(PartOf(*copy, *part), PartOf(*original, *part));
  }
  // A second copy keeps the original's values. Comparing the original with the changed copy alone
  // would not tell which of the two had moved.
  const auto before = original->GetCopy();
  for (const FieldInfo* part : Parts<A>()) PartOf(*copy, *part)->Color3 = -7;
  EXPECT_FALSE(original->DiffersFrom(*before)) << "a change to the copy reached the original";
  EXPECT_TRUE(copy->DiffersFrom(*original));
}

TEST(AppearanceRecordsTest, PlayerAppearanceCopyIsDeepAndLeavesInitiallyConfiguredZero) {
  ExpectDeepCopy<PlayerAppearance>();
  auto configured = MakeAppearance<PlayerAppearance>();
  configured->InitiallyConfigured = 1;
  // The flag is not carried over: 1 in the source gives 0 in the copy.
  EXPECT_EQ(configured->GetCopy()->InitiallyConfigured, 0);
}

TEST(AppearanceRecordsTest, CreatureAppearanceCopyIsDeep) { ExpectDeepCopy<CreatureAppearance>(); }

TEST(AppearanceRecordsTest, AppearanceItemCopyIsAnotherObjectWithTheSameValues) {
  const AppearanceItem item{3, 4, 5, 6, 7};
  auto copy = item.GetCopy();
  ASSERT_NE(copy.get(), &item);
  // The comparison takes shared pointers, so the local item is wrapped in a new one. Equal values
  // count as no difference although the objects are separate.
  EXPECT_FALSE(AppearanceItemsDiffer(copy, std::make_shared<AppearanceItem>(item)));
  copy->Asset = 9;
  EXPECT_EQ(item.Asset, 3);
}

TEST(AppearanceRecordsTest, PlayerAppearanceSeesEveryPartAndValue) {
  ExpectEverySingleValueChangeIsSeen<PlayerAppearance>({"Kopfschmuck", "Halsschmuck", "Knoechelschmuck"});
}

TEST(AppearanceRecordsTest, CreatureAppearanceSeesEveryPartAndValue) {
  ExpectEverySingleValueChangeIsSeen<CreatureAppearance>({"Kopfschmuck", "Fesselschmuck"});
}

TEST(AppearanceRecordsTest, InitiallyConfiguredTakesNoPartInComparisons) {
  auto a = MakeAppearance<PlayerAppearance>();
  auto b = a->GetCopy();
  // b came from GetCopy, which leaves its flag at 0, so the two records now differ in this flag
  // and nothing else.
  a->InitiallyConfigured = 1;
  EXPECT_FALSE(a->DiffersFrom(*b));
  EXPECT_FALSE(a->JewelleryDiffersFrom(*b));
}

TEST(AppearanceRecordsTest, MissingPartsNeverCrashAndCountAsAChangeAgainstAPresentOne) {
  auto complete = MakeAppearance<PlayerAppearance>();
  auto missing = complete->GetCopy();
  // One jewellery part and one other part are removed, so both comparisons meet a gap.
  missing->Halsschmuck = nullptr;
  missing->Kleid = nullptr;
  auto copy = missing->GetCopy();
  EXPECT_EQ(copy->Halsschmuck, nullptr);
  EXPECT_EQ(copy->Kleid, nullptr);
  // A part missing on both sides counts as equal; missing on one side only, it counts as a change.
  EXPECT_FALSE(copy->DiffersFrom(*missing));
  EXPECT_TRUE(missing->DiffersFrom(*complete));
  EXPECT_TRUE(complete->JewelleryDiffersFrom(*missing));

  CreatureAppearance empty;
  EXPECT_FALSE(empty.DiffersFrom(*empty.GetCopy()));
  EXPECT_TRUE(empty.DiffersFrom(*MakeAppearance<CreatureAppearance>()));
}

// The numbers are stored in save files and parts; the names are what the
// catalogue and the goods-state fields use. Anchors at every run boundary.
TEST(AppearanceRecordsTest, EnumerationsHaveTheirNumbers) {
  struct Row {
    const EnumType& type;
    std::string_view name;
    std::int64_t value;
  };
  const EnumType& colors = EnumTypeOf<EColors>();
  const EnumType& materials = EnumTypeOf<EAppearanceMaterials>();
  const EnumType& race = EnumTypeOf<ECreatureRace>();
  const EnumType& goods = EnumTypeOf<EGoodsState>();
  const EnumType& avatar = EnumTypeOf<EAvatarStyle>();
  const EnumType& creature = EnumTypeOf<ECreatureStyle>();
  // The styles are numbered in runs: Kleid1 is 8 and Kleid10 is 17, so hair starts at 18. A style
  // inserted among the dresses would shift the later ones, and a stored 18 would no longer mean
  // Haare1.
  const Row rows[] = {
      {colors, "None", 0},          {colors, "HelleHaut", 3},          {colors, "DunkelBraun", 9},
      {colors, "VanilleBlond", 17}, {colors, "Gelb", 18},              {colors, "HellBlau", 24},
      {materials, "Default", 1},    {materials, "RainbowTips", 5},     {race, "Luft", 2},
      {race, "Wasser", 3},          {goods, "CanBuy", 1},              {goods, "Owned", 2},
      {avatar, "Koerper1", 1},      {avatar, "Gesicht1", 2},           {avatar, "Augen3", 7},
      {avatar, "Kleid1", 8},        {avatar, "Kleid10", 17},           {avatar, "Haare1", 18},
      {avatar, "Kopfschmuck1", 28}, {avatar, "Halsschmuck1", 33},      {avatar, "Knoechelschmuck1", 38},
      {avatar, "Fluegel1", 41},     {avatar, "Fluegel5", 45},          {avatar, "Remove", 46},
      {creature, "TattooLand1", 1}, {creature, "OBSOLETE_TattooLand4", 4}, {creature, "TattooLuft1", 5},
      {creature, "OBSOLETE_TattooWasser4", 12}, {creature, "Maehne1", 13}, {creature, "Schweif1", 23},
      {creature, "Horn1", 33},      {creature, "Fluegel1", 36},        {creature, "Kopfschmuck1", 41},
      {creature, "Fesselschmuck1", 46}, {creature, "Body1", 49},       {creature, "Remove", 50},
      {creature, "Fesselschmuck_None", 51}, {creature, "Tattoo_None", 55},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type.Name()) + "::" + std::string(row.name));
    const EnumValue* found = row.type.FindName(row.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Value, row.value);
  }

  struct Size {
    const EnumType& type;
    std::size_t count;
  };
  // The sizes close the ranges: 47 avatar styles mean 0 to 46, with Remove last, and 56 creature
  // styles mean 0 to 55. A value added at the end fits the rows above but fails here.
  for (const Size& size : {Size{colors, 25}, Size{materials, 6}, Size{race, 4}, Size{goods, 3}, Size{avatar, 47},
                           Size{creature, 56}}) {
    SCOPED_TRACE(std::string(size.type.Name()));
    ASSERT_EQ(size.type.Values().size(), size.count);
    // Consecutive from 0: no value skipped, none listed twice.
    for (std::size_t i = 0; i < size.count; ++i) EXPECT_EQ(size.type.Values()[i].Value, static_cast<std::int64_t>(i));
  }
}

}  // namespace
