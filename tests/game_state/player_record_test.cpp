/*
 * Checks the record types of the player tree mostly through their runtime descriptions, RecordType
 * and FieldInfo, so that a renamed, moved or retyped field shows up as a failing test. The layout
 * test turns each field table into a list of strings and compares it with a hand-written list.
 * Others walk all types reachable from Player, compare clothes fields with the avatar style enum,
 * and try the box count of the stables. The last test sends a filled tree through JSON and back.
 * The tests share no state, only the small helpers that build name lists and collect types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/e_avatar_style.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/record.h"
#include "game_state/player.h"
#include "support/player_tree.h"

namespace {

// "Name" for an int32 field, "Name:type" for any other, in table order.
std::vector<std::string> Describe(const RecordType& type) {
  std::vector<std::string> out;
  for (const FieldInfo& field : type.Fields()) {
    std::string text(field.Name());
    // Int32 is left bare because most fields have that kind, which keeps the expected lists short.
    // So "Gems" in a list also asserts the type: a Gems field turned into a float would read
    // "Gems:float" and no longer match.
    if (field.Kind() != FieldKind::Int32) text += ":" + field.Value().TypeName();
    out.push_back(text);
  }
  return out;
}

// Both ends are included: prefix "Box" with 1 and 3 adds Box1, Box2 and Box3. If first is greater
// than last, nothing is added.
void Append(std::vector<std::string>& list, const std::string& prefix, int first, int last) {
  for (int i = first; i <= last; ++i) list.push_back(prefix + std::to_string(i));
}

// Expands counts into numbered names, run after run in the order given: {"Koerper", 1},
// {"Gesicht", 3} becomes Koerper1, Gesicht1, Gesicht2, Gesicht3. A count of 1 still gets its
// number, so a field without one must be listed by hand.
std::vector<std::string> Runs(std::initializer_list<std::pair<std::string, int>> runs) {
  std::vector<std::string> out;
  for (const auto& [prefix, count] : runs) Append(out, prefix, 1, count);
  return out;
}

// The field tables are the pool keys and the save file's member order, so they
// are checked name by name against the record layout the game relies on.
TEST(PlayerRecordTest, FieldTablesFollowTheRecordLayout) {
  const std::string str = ":string";
  struct Row {
    const RecordType& type;
    std::vector<std::string> fields;
  };
  std::vector<std::string> assignments;
  // Each id is followed directly by its _Done field, so the order is AssignmentID01,
  // AssignmentID01_Done, AssignmentID02 and so on. The fixed zero in the prefix gives two digits
  // only while i stays below 10.
  for (int i = 1; i <= 8; ++i) {
    const std::string id = std::string("AssignmentID0") + std::to_string(i);
    assignments.push_back(id);
    assignments.push_back(id + "_Done");
  }
  for (const char* name : {"LastAssignmentUpdate", "UnlockedAdditionalAssignments", "IndicateAssignmentUpdate",
                           "NewAssignmentStarted", "DailyGoalReached"})
    assignments.push_back(name);
  std::vector<std::string> boxes = Runs({{"Box", 10}});
  // The suffix is added before CurrentBox joins the list, because CurrentBox is a plain int32 and
  // must stay bare.
  for (std::string& box : boxes) box += ":Lumora.Data.InventoryData.StableBox";
  boxes.push_back("CurrentBox");

  const Row rows[] = {
      {RecordTypeOf<Player>(),
       {"Name" + str, "SelectedItemID", "Appearance:Lumora.Data.PlayerData.PlayerAppearance",
        "Progress:Lumora.Data.PlayerData.PlayerProgress", "Assignments:Lumora.Data.AssignmentData.AvailableAssignments",
        "CurrentAssignment:Lumora.Data.AssignmentData.AssignmentObjectData", "Stable:Lumora.Data.InventoryData.Stables",
        "Food:Lumora.Data.InventoryData.Food", "Items:Lumora.Data.InventoryData.Items",
        "Clothes:Lumora.Data.InventoryData.AvatarItems", "CreatureItems:Lumora.Data.InventoryData.CreatureItems",
        "CurrentCreature:Lumora.Data.CreatureData.Creature", "PlayerStatistics:Lumora.Data.StatisticData.Statistics",
        "DataStructureVersion", "SavegameSlot", "Ticks", "InitiallyCreated", "InitialDialogDone", "TutorialDone",
        "Settings:Lumora.Data.Settings.GameSettings", "SearchSticker", "TimeSinceLastSearchSticker"}},
      {RecordTypeOf<PlayerProgress>(),
       {"Gems", "AvailablePoints", "Level", "IntroductionFinished", "AvatarCreated", "PowerupLevelBoost",
        "PowerupLevelArrow", "PowerupLevelSpring", "PowerupLevelStarMagnet", "StartingLivesLevel",
        "PowerupLevelHeadStart"}},
      {RecordTypeOf<Stables>(), boxes},
      {RecordTypeOf<StableBox>(), {"Creature:Lumora.Data.CreatureData.Creature"}},
      {RecordTypeOf<Creature>(),
       {"Name" + str, "Race", "Appearance:Lumora.Data.CreatureData.CreatureAppearance", "RaceInitiallySelected"}},
      {RecordTypeOf<Food>(), {"Blaubeeren", "Pilze", "Kristallwasser", "Glanzbirne", "Meeresblueten"}},
      {RecordTypeOf<Items>(),
       {"Blaubeermuffins", "Drachenkristall", "Glitzergarn", "Sternenstaub", "RegenbogenDiamant", "Zauberbuch",
        "Haarspange", "Drachenei", "Himmelsstein", "Zauberspiegel", "Elster", "Wunderblume"}},
      {RecordTypeOf<AvatarItems>(),
       Runs({{"Koerper", 1}, {"Gesicht", 3}, {"Augen", 3}, {"Haare", 10}, {"Fluegel", 5}, {"Kopfschmuck", 5},
             {"Knoechelschmuck", 3}, {"Halsschmuck", 5}, {"Kleid", 10}, {"FarbMuster", 5}, {"Color", 24}})},
      {RecordTypeOf<CreatureItems>(),
       [] {
         // These three names carry no number, so Runs cannot produce them. They have to come
         // first, as the comparison depends on order.
         std::vector<std::string> v{"RasseLand", "RasseLuft", "RasseWasser"};
         for (const auto& run : Runs({{"FlankenTattooLand", 3}, {"FlankenTattooLuft", 3}, {"FlankenTattooWasser", 3},
                                      {"Schweif", 10}, {"Maehne", 10}, {"Horn", 3}, {"Fluegel", 5},
                                      {"Kopfschmuck", 5}, {"Fesselschmuck", 3}, {"FarbMuster", 5}, {"Color", 24}}))
           v.push_back(run);
         return v;
       }()},
      {RecordTypeOf<Statistics>(),
       {"Places:Lumora.Data.StatisticData.PlaceStatistics", "Food:Lumora.Data.InventoryData.Food",
        "FoodUsed:Lumora.Data.InventoryData.Food", "Items:Lumora.Data.InventoryData.Items",
        "ItemsUsed:Lumora.Data.InventoryData.Items", "Creature:Lumora.Data.StatisticData.CreatureStatistics",
        "Avatar:Lumora.Data.StatisticData.AvatarStatistics", "AssignmentStatistics" + str, "StickerStatistics" + str,
        "GemsTotal", "PointsTotal", "AssignmentsFinishedTotal", "CoursesRiddenTotal", "CourseStatistics" + str,
        "CurrentCourseDistance:float", "CurrentCourseRecord:float", "PlaytimeInMinutes"}},
      {RecordTypeOf<PlaceStatistics>(),
       [] {
         std::vector<std::string> v;
         for (const char* place :
              {"Total", "Zauberwaldstrecke", "Sonnenblumenstrecke", "Nachthimmelstrecke", "Regebogenstrecke",
               "Wasserstrecke", "Lichtau", "Bluetenzimmer", "Thronraum", "Tierkindergarten", "Sternenblumenfeld",
               "Regenbogeninsel", "GrosserWald", "Schattenfels", "SchattenfelsHoehle", "Mandalahuegel", "Wellgrund",
               "WellgrundSchmuckAtelier", "Dracheninsel", "Bluetenstall", "Reitwesenbox", "Map"})
           v.push_back(std::string(place) + ":Lumora.Data.StatisticData.LocationStatistics");
         return v;
       }()},
      {RecordTypeOf<LocationStatistics>(), {"Unlocked", "Visited", "CurrentRecord"}},
      {RecordTypeOf<AvatarStatistics>(), {"JewelleryChanged", "AppearanceChanged"}},
      {RecordTypeOf<CreatureStatistics>(),
       {"Baught", "Sold", "OwnedMax", "OwnedCurrent", "Pet", "FoodGiven", "WaterGiven", "Given_Blaubeeren",
        "Given_Pilze", "Given_Kristallwasser", "Given_Glanzbirne", "Given_Meeresblueten", "UnlockedTypes",
        "TypesInStables", "JewelleryChanged", "AppearanceChanged"}},
      {RecordTypeOf<GameSettings>(), {"Audio:Lumora.Data.Settings.Audio"}},
      {RecordTypeOf<Audio>(),
       {"MainVolume:float", "MusicVolume:float", "AtmoVolume:float", "InterfaceVolume:float", "DialogVolume:float"}},
      {RecordTypeOf<PlayerAppearance>(),
       [] {
         std::vector<std::string> v;
         for (const char* part : {"Koerper", "Gesicht", "Augen", "Haare", "Fluegel", "Kopfschmuck", "Halsschmuck",
                                  "Knoechelschmuck", "Kleid"})
           v.push_back(std::string(part) + ":Lumora.Data.Generic.AppearanceItem");
         // The one int32 of this record comes after the appearance parts and therefore gets no
         // type suffix.
         v.push_back("InitiallyConfigured");
         return v;
       }()},
      {RecordTypeOf<CreatureAppearance>(),
       [] {
         std::vector<std::string> v;
         for (const char* part :
              {"Koerper", "Tattoo", "Schweif", "Maehne", "Horn", "Fluegel", "Kopfschmuck", "Fesselschmuck"})
           v.push_back(std::string(part) + ":Lumora.Data.Generic.AppearanceItem");
         return v;
       }()},
      {RecordTypeOf<AppearanceItem>(), {"Asset", "MaterialConfig", "Color1", "Color2", "Color3"}},
      {RecordTypeOf<AvailableAssignments>(), assignments},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type.FullName()));
    // Whole lists are compared, so a missing, extra, reordered or retyped field fails alike. A
    // deliberate change to a record has to be made in its row here too.
    EXPECT_EQ(Describe(row.type), row.fields);
  }
}

// Collects the root and every record type below it, breadth first and each once. The list is both
// result and work queue: types found on the way are appended and visited later by the same loop.
// It runs by index because push_back may move the elements, which would invalidate iterators. The
// search for the child's address before adding it lets shared types such as Food appear once and
// would also end a cycle.
std::vector<const RecordType*> TypesBelow(const RecordType& root) {
  std::vector<const RecordType*> types{&root};
  for (std::size_t i = 0; i < types.size(); ++i)
    for (const FieldInfo& field : types[i]->Fields())
      if (const RecordType* child = field.ChildType(); child && std::find(types.begin(), types.end(), child) == types.end())
        types.push_back(child);
  return types;
}

// A new record of any type in the tree sets nothing: numbers 0, strings and
// records absent (an absent string is not the empty one). Leaves are only what
// the named data pool can hold: int32, float and nullable strings.
TEST(PlayerRecordTest, NewRecordsOfTheWholeTreeSetNothing) {
  const std::vector<const RecordType*> types = TypesBelow(RecordTypeOf<Player>());
  // These are the 20 types with a row in the layout test plus the one behind CurrentAssignment.
  // The fixed number guards the walk itself: if it stopped early, the checks below would pass on
  // fewer types.
  EXPECT_EQ(types.size(), 21u);
  for (const RecordType* type : types) {
    const RecordPtr record = type->Create();
    for (const FieldInfo& field : type->Fields()) {
      SCOPED_TRACE(std::string(type->Name()) + "." + std::string(field.Name()));
      EXPECT_TRUE(field.IsPublic());
      // The typed Get doubles as the type test: a null result means the field holds another type,
      // and the next branch tries its own.
      if (const auto* i = field.Get<std::int32_t>(record.Get())) {
        EXPECT_EQ(*i, 0);
      } else if (const auto* f = field.Get<float>(record.Get())) {
        EXPECT_EQ(*f, 0.f);
      } else if (const auto* s = field.Get<std::optional<std::string>>(record.Get())) {
        EXPECT_FALSE(s->has_value());
      } else if (field.Kind() == FieldKind::Record) {
        EXPECT_FALSE(field.GetRecord(record.Get()));
      } else {
        // Reached by a field that is neither a record nor one of the three leaf types, so adding
        // such a field to any record of the tree fails here.
        ADD_FAILURE() << "leaf of type " << field.Value().TypeName() << " in the player tree";
      }
    }
  }
}

TEST(PlayerRecordTest, AvaiableBoxesIsTheHighestPresentBoxAboveOne) {
  struct Row {
    std::vector<int> present;
    // The highest number counts, not how many boxes there are: boxes 3 and 9 give 9, not 2. With
    // no box at all the answer is still 1.
    int expected;
  };
  const Row rows[] = {
      {{}, 1},        {{1}, 1},        {{2}, 2},          {{1, 2, 7}, 7},  {{10}, 10},
      {{3, 9}, 9},    {{2, 3, 4}, 4},  {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
  };
  for (const Row& row : rows) {
    // Built anew for each row, so that boxes set for one row cannot raise the result of the next.
    Stables stable;
    for (int n : row.present) {
      // Looking the field up by its name lets a row list plain numbers: 7 becomes "Box7". An
      // unknown name ends the test before the pointer is used.
      const FieldInfo* box = RecordTypeOf<Stables>().FindField("Box" + std::to_string(n));
      ASSERT_NE(box, nullptr);
      // A bought box counts whether or not a creature lives in it.
      ASSERT_TRUE(box->SetRecord(&stable, RecordPtr(std::make_shared<StableBox>())));
    }
    EXPECT_EQ(stable.AvaiableBoxes(), row.expected) << ::testing::PrintToString(row.present);
  }
}

// A style goods-state of the clothes names the avatar style it sells, so the
// two tables must name the same styles.
TEST(PlayerRecordTest, ClothesStyleFieldsAreTheAvatarStyles) {
  std::vector<std::string> styles, fields;
  for (const EnumValue& value : EnumTypeOf<EAvatarStyle>().Values())
    if (value.Name != "None" && value.Name != "Remove") styles.emplace_back(value.Name);
  for (const FieldInfo& field : RecordTypeOf<AvatarItems>().Fields()) {
    const std::string_view name = field.Name();
    // Pattern and color fields have no counterpart among the styles: Kleid1 is kept, while
    // FarbMuster5 and Color24 are left out.
    if (!name.starts_with("FarbMuster") && !name.starts_with("Color")) fields.emplace_back(name);
  }
  // The enum and the field table may list the styles in different orders, so both are sorted
  // first. A name missing from either side, or present twice in one, still makes them differ.
  std::sort(styles.begin(), styles.end());
  std::sort(fields.begin(), fields.end());
  EXPECT_EQ(fields, styles);
}

TEST(PlayerRecordTest, JsonRoundTripKeepsEveryValueAndTheSharedCurrentCreature) {
  LoggerDefaultImpl logger;
  std::vector<std::string> messages;
  // Collects whatever is logged during the round trip, so that a complaint from the serializer
  // fails the test even if the values come back right.
  logger.AddSink([&](const std::string& message) { messages.push_back(message); });
  JSONSerializerDefaultImpl serializer(&logger);

  const std::shared_ptr<Player> player = test::FilledPlayerTree(0.25f, "");
  player->Stable->Box9 = nullptr;             // not bought
  player->Stable->Box1->Creature = nullptr;   // bought and empty
  // The creature is present but its name is absent, which must not come back as an empty string.
  // The statistics text below covers the opposite case.
  player->Stable->Box2->Creature->Name = std::nullopt;
  player->PlayerStatistics->AssignmentStatistics = "";  // empty, not absent
  player->Stable->CurrentBox = 3;
  player->SearchSticker = -1;
  // 0.6 has no exact binary form, so the JSON text must carry enough digits to give back the same
  // float.
  player->Settings->Audio->MusicVolume = 0.6f;

  const std::string text = serializer.Serialize(*player);
  const std::shared_ptr<Player> back = serializer.Deserialize<Player>(text);
  ASSERT_NE(back, nullptr) << text;
  // The front() call is evaluated only when the expectation fails, and then the list has at least
  // one entry.
  EXPECT_TRUE(messages.empty()) << messages.front();

  test::ExpectSameTree(player.get(), back.get(), RecordTypeOf<Player>(), "Game.Player");
  // Checked first because two null pointers would also compare equal in the next line.
  ASSERT_NE(back->CurrentCreature, nullptr);
  // Comparing shared pointers compares addresses: a second creature with the same values would
  // fail. Were the two split, a change made through CurrentCreature would no longer reach the
  // creature in box 3.
  EXPECT_EQ(back->CurrentCreature, back->Stable->Box3->Creature);
}

}  // namespace
