// Writing and reading a whole player-sized record tree (21 record types,
// about 600 leaves, the current creature shared with its stable box): our
// serializer against nlohmann/json writing the same values.
//
// The nlohmann side converts with hand-written to_json/from_json (direct
// member access, the way a project using it would) and writes the shared
// creature as {"$ref":"1"} resolved by hand on reading. `nlohmann::json`
// keeps members sorted; `ordered_json` keeps the declaration order as ours
// does and is measured for writing too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/json_serializer_default_impl.h"
#include "framework/record.h"

namespace bench {

struct AppearanceItem {
  std::int32_t Asset = 0;
  std::int32_t MaterialConfig = 0;
  std::int32_t Color1 = 0;
  std::int32_t Color2 = 0;
  std::int32_t Color3 = 0;
};
LUMORA_RECORD(AppearanceItem, Asset, MaterialConfig, Color1, Color2, Color3)

struct PlayerAppearance {
  std::shared_ptr<bench::AppearanceItem> Koerper;
  std::shared_ptr<bench::AppearanceItem> Gesicht;
  std::shared_ptr<bench::AppearanceItem> Augen;
  std::shared_ptr<bench::AppearanceItem> Haare;
  std::shared_ptr<bench::AppearanceItem> Fluegel;
  std::shared_ptr<bench::AppearanceItem> Kopfschmuck;
  std::shared_ptr<bench::AppearanceItem> Halsschmuck;
  std::shared_ptr<bench::AppearanceItem> Knoechelschmuck;
  std::shared_ptr<bench::AppearanceItem> Kleid;
  std::int32_t InitiallyConfigured = 0;
};
LUMORA_RECORD(PlayerAppearance, Koerper, Gesicht, Augen, Haare, Fluegel, Kopfschmuck, Halsschmuck, Knoechelschmuck, Kleid, InitiallyConfigured)

struct CreatureAppearance {
  std::shared_ptr<bench::AppearanceItem> Koerper;
  std::shared_ptr<bench::AppearanceItem> Tattoo;
  std::shared_ptr<bench::AppearanceItem> Schweif;
  std::shared_ptr<bench::AppearanceItem> Maehne;
  std::shared_ptr<bench::AppearanceItem> Horn;
  std::shared_ptr<bench::AppearanceItem> Fluegel;
  std::shared_ptr<bench::AppearanceItem> Kopfschmuck;
  std::shared_ptr<bench::AppearanceItem> Fesselschmuck;
};
LUMORA_RECORD(CreatureAppearance, Koerper, Tattoo, Schweif, Maehne, Horn, Fluegel, Kopfschmuck, Fesselschmuck)

struct Creature {
  std::optional<std::string> Name;
  std::int32_t Race = 0;
  std::shared_ptr<bench::CreatureAppearance> Appearance;
  std::int32_t RaceInitiallySelected = 0;
};
LUMORA_RECORD(Creature, Name, Race, Appearance, RaceInitiallySelected)

struct StableBox {
  std::shared_ptr<bench::Creature> Creature;
};
LUMORA_RECORD(StableBox, Creature)

struct Stables {
  std::shared_ptr<bench::StableBox> Box1;
  std::shared_ptr<bench::StableBox> Box2;
  std::shared_ptr<bench::StableBox> Box3;
  std::shared_ptr<bench::StableBox> Box4;
  std::shared_ptr<bench::StableBox> Box5;
  std::shared_ptr<bench::StableBox> Box6;
  std::shared_ptr<bench::StableBox> Box7;
  std::shared_ptr<bench::StableBox> Box8;
  std::shared_ptr<bench::StableBox> Box9;
  std::shared_ptr<bench::StableBox> Box10;
  std::int32_t CurrentBox = 0;
};
LUMORA_RECORD(Stables, Box1, Box2, Box3, Box4, Box5, Box6, Box7, Box8, Box9, Box10, CurrentBox)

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
LUMORA_RECORD(PlayerProgress, Gems, AvailablePoints, Level, IntroductionFinished, AvatarCreated, PowerupLevelBoost, PowerupLevelArrow, PowerupLevelSpring, PowerupLevelStarMagnet, StartingLivesLevel, PowerupLevelHeadStart)

struct AvailableAssignments {
  std::optional<std::string> Assignments;
  std::int32_t Day = 0;
  std::int32_t ExtraAssignments = 0;
  std::int32_t DailyGoalDone = 0;
};
LUMORA_RECORD(AvailableAssignments, Assignments, Day, ExtraAssignments, DailyGoalDone)

struct AssignmentObjectData {
  std::int32_t AssignmentID = 0;
  std::int32_t Step = 0;
  std::int32_t StepProgress = 0;
  std::optional<std::string> SpawnSlots;
  std::int32_t StartedAt = 0;
};
LUMORA_RECORD(AssignmentObjectData, AssignmentID, Step, StepProgress, SpawnSlots, StartedAt)

struct Food {
  std::int32_t Blaubeeren = 0;
  std::int32_t Pilze = 0;
  std::int32_t Kristallwasser = 0;
  std::int32_t Glanzbirne = 0;
  std::int32_t Meeresblueten = 0;
};
LUMORA_RECORD(Food, Blaubeeren, Pilze, Kristallwasser, Glanzbirne, Meeresblueten)

struct Items {
  std::int32_t Blaubeermuffins = 0;
  std::int32_t Drachenkristall = 0;
  std::int32_t Glitzergarn = 0;
  std::int32_t Sternenstaub = 0;
  std::int32_t RegenbogenDiamant = 0;
  std::int32_t Zauberbuch = 0;
  std::int32_t Haarspange = 0;
  std::int32_t Drachenei = 0;
  std::int32_t Himmelsstein = 0;
  std::int32_t Zauberspiegel = 0;
  std::int32_t Elster = 0;
  std::int32_t Wunderblume = 0;
};
LUMORA_RECORD(Items, Blaubeermuffins, Drachenkristall, Glitzergarn, Sternenstaub, RegenbogenDiamant, Zauberbuch, Haarspange, Drachenei, Himmelsstein, Zauberspiegel, Elster, Wunderblume)

struct AvatarItems {
  std::int32_t Koerper1 = 0;
  std::int32_t Gesicht1 = 0;
  std::int32_t Gesicht2 = 0;
  std::int32_t Gesicht3 = 0;
  std::int32_t Augen1 = 0;
  std::int32_t Augen2 = 0;
  std::int32_t Augen3 = 0;
  std::int32_t Haare1 = 0;
  std::int32_t Haare2 = 0;
  std::int32_t Haare3 = 0;
  std::int32_t Haare4 = 0;
  std::int32_t Haare5 = 0;
  std::int32_t Haare6 = 0;
  std::int32_t Haare7 = 0;
  std::int32_t Haare8 = 0;
  std::int32_t Haare9 = 0;
  std::int32_t Haare10 = 0;
  std::int32_t Fluegel1 = 0;
  std::int32_t Fluegel2 = 0;
  std::int32_t Fluegel3 = 0;
  std::int32_t Fluegel4 = 0;
  std::int32_t Fluegel5 = 0;
  std::int32_t Kopfschmuck1 = 0;
  std::int32_t Kopfschmuck2 = 0;
  std::int32_t Kopfschmuck3 = 0;
  std::int32_t Kopfschmuck4 = 0;
  std::int32_t Kopfschmuck5 = 0;
  std::int32_t Knoechelschmuck1 = 0;
  std::int32_t Knoechelschmuck2 = 0;
  std::int32_t Knoechelschmuck3 = 0;
  std::int32_t Halsschmuck1 = 0;
  std::int32_t Halsschmuck2 = 0;
  std::int32_t Halsschmuck3 = 0;
  std::int32_t Halsschmuck4 = 0;
  std::int32_t Halsschmuck5 = 0;
  std::int32_t Kleid1 = 0;
  std::int32_t Kleid2 = 0;
  std::int32_t Kleid3 = 0;
  std::int32_t Kleid4 = 0;
  std::int32_t Kleid5 = 0;
  std::int32_t Kleid6 = 0;
  std::int32_t Kleid7 = 0;
  std::int32_t Kleid8 = 0;
  std::int32_t Kleid9 = 0;
  std::int32_t Kleid10 = 0;
  std::int32_t FarbMuster1 = 0;
  std::int32_t FarbMuster2 = 0;
  std::int32_t FarbMuster3 = 0;
  std::int32_t FarbMuster4 = 0;
  std::int32_t FarbMuster5 = 0;
  std::int32_t Color1 = 0;
  std::int32_t Color2 = 0;
  std::int32_t Color3 = 0;
  std::int32_t Color4 = 0;
  std::int32_t Color5 = 0;
  std::int32_t Color6 = 0;
  std::int32_t Color7 = 0;
  std::int32_t Color8 = 0;
  std::int32_t Color9 = 0;
  std::int32_t Color10 = 0;
  std::int32_t Color11 = 0;
  std::int32_t Color12 = 0;
  std::int32_t Color13 = 0;
  std::int32_t Color14 = 0;
  std::int32_t Color15 = 0;
  std::int32_t Color16 = 0;
  std::int32_t Color17 = 0;
  std::int32_t Color18 = 0;
  std::int32_t Color19 = 0;
  std::int32_t Color20 = 0;
  std::int32_t Color21 = 0;
  std::int32_t Color22 = 0;
  std::int32_t Color23 = 0;
  std::int32_t Color24 = 0;
};
LUMORA_RECORD(AvatarItems, Koerper1, Gesicht1, Gesicht2, Gesicht3, Augen1, Augen2, Augen3, Haare1, Haare2, Haare3, Haare4, Haare5, Haare6, Haare7, Haare8, Haare9, Haare10, Fluegel1, Fluegel2, Fluegel3, Fluegel4, Fluegel5, Kopfschmuck1, Kopfschmuck2, Kopfschmuck3, Kopfschmuck4, Kopfschmuck5, Knoechelschmuck1, Knoechelschmuck2, Knoechelschmuck3, Halsschmuck1, Halsschmuck2, Halsschmuck3, Halsschmuck4, Halsschmuck5, Kleid1, Kleid2, Kleid3, Kleid4, Kleid5, Kleid6, Kleid7, Kleid8, Kleid9, Kleid10, FarbMuster1, FarbMuster2, FarbMuster3, FarbMuster4, FarbMuster5, Color1, Color2, Color3, Color4, Color5, Color6, Color7, Color8, Color9, Color10, Color11, Color12, Color13, Color14, Color15, Color16, Color17, Color18, Color19, Color20, Color21, Color22, Color23, Color24)

struct CreatureItems {
  std::int32_t RasseLand = 0;
  std::int32_t RasseLuft = 0;
  std::int32_t RasseWasser = 0;
  std::int32_t FlankenTattooLand1 = 0;
  std::int32_t FlankenTattooLand2 = 0;
  std::int32_t FlankenTattooLand3 = 0;
  std::int32_t FlankenTattooLuft1 = 0;
  std::int32_t FlankenTattooLuft2 = 0;
  std::int32_t FlankenTattooLuft3 = 0;
  std::int32_t FlankenTattooWasser1 = 0;
  std::int32_t FlankenTattooWasser2 = 0;
  std::int32_t FlankenTattooWasser3 = 0;
  std::int32_t Schweif1 = 0;
  std::int32_t Schweif2 = 0;
  std::int32_t Schweif3 = 0;
  std::int32_t Schweif4 = 0;
  std::int32_t Schweif5 = 0;
  std::int32_t Schweif6 = 0;
  std::int32_t Schweif7 = 0;
  std::int32_t Schweif8 = 0;
  std::int32_t Schweif9 = 0;
  std::int32_t Schweif10 = 0;
  std::int32_t Maehne1 = 0;
  std::int32_t Maehne2 = 0;
  std::int32_t Maehne3 = 0;
  std::int32_t Maehne4 = 0;
  std::int32_t Maehne5 = 0;
  std::int32_t Maehne6 = 0;
  std::int32_t Maehne7 = 0;
  std::int32_t Maehne8 = 0;
  std::int32_t Maehne9 = 0;
  std::int32_t Maehne10 = 0;
  std::int32_t Horn1 = 0;
  std::int32_t Horn2 = 0;
  std::int32_t Horn3 = 0;
  std::int32_t Fluegel1 = 0;
  std::int32_t Fluegel2 = 0;
  std::int32_t Fluegel3 = 0;
  std::int32_t Fluegel4 = 0;
  std::int32_t Fluegel5 = 0;
  std::int32_t Kopfschmuck1 = 0;
  std::int32_t Kopfschmuck2 = 0;
  std::int32_t Kopfschmuck3 = 0;
  std::int32_t Kopfschmuck4 = 0;
  std::int32_t Kopfschmuck5 = 0;
  std::int32_t Fesselschmuck1 = 0;
  std::int32_t Fesselschmuck2 = 0;
  std::int32_t Fesselschmuck3 = 0;
  std::int32_t FarbMuster1 = 0;
  std::int32_t FarbMuster2 = 0;
  std::int32_t FarbMuster3 = 0;
  std::int32_t FarbMuster4 = 0;
  std::int32_t FarbMuster5 = 0;
  std::int32_t Color1 = 0;
  std::int32_t Color2 = 0;
  std::int32_t Color3 = 0;
  std::int32_t Color4 = 0;
  std::int32_t Color5 = 0;
  std::int32_t Color6 = 0;
  std::int32_t Color7 = 0;
  std::int32_t Color8 = 0;
  std::int32_t Color9 = 0;
  std::int32_t Color10 = 0;
  std::int32_t Color11 = 0;
  std::int32_t Color12 = 0;
  std::int32_t Color13 = 0;
  std::int32_t Color14 = 0;
  std::int32_t Color15 = 0;
  std::int32_t Color16 = 0;
  std::int32_t Color17 = 0;
  std::int32_t Color18 = 0;
  std::int32_t Color19 = 0;
  std::int32_t Color20 = 0;
  std::int32_t Color21 = 0;
  std::int32_t Color22 = 0;
  std::int32_t Color23 = 0;
  std::int32_t Color24 = 0;
};
LUMORA_RECORD(CreatureItems, RasseLand, RasseLuft, RasseWasser, FlankenTattooLand1, FlankenTattooLand2, FlankenTattooLand3, FlankenTattooLuft1, FlankenTattooLuft2, FlankenTattooLuft3, FlankenTattooWasser1, FlankenTattooWasser2, FlankenTattooWasser3, Schweif1, Schweif2, Schweif3, Schweif4, Schweif5, Schweif6, Schweif7, Schweif8, Schweif9, Schweif10, Maehne1, Maehne2, Maehne3, Maehne4, Maehne5, Maehne6, Maehne7, Maehne8, Maehne9, Maehne10, Horn1, Horn2, Horn3, Fluegel1, Fluegel2, Fluegel3, Fluegel4, Fluegel5, Kopfschmuck1, Kopfschmuck2, Kopfschmuck3, Kopfschmuck4, Kopfschmuck5, Fesselschmuck1, Fesselschmuck2, Fesselschmuck3, FarbMuster1, FarbMuster2, FarbMuster3, FarbMuster4, FarbMuster5, Color1, Color2, Color3, Color4, Color5, Color6, Color7, Color8, Color9, Color10, Color11, Color12, Color13, Color14, Color15, Color16, Color17, Color18, Color19, Color20, Color21, Color22, Color23, Color24)

struct LocationStatistics {
  std::int32_t Unlocked = 0;
  std::int32_t Visited = 0;
  std::int32_t CurrentRecord = 0;
};
LUMORA_RECORD(LocationStatistics, Unlocked, Visited, CurrentRecord)

struct PlaceStatistics {
  std::shared_ptr<bench::LocationStatistics> Total;
  std::shared_ptr<bench::LocationStatistics> Zauberwaldstrecke;
  std::shared_ptr<bench::LocationStatistics> Sonnenblumenstrecke;
  std::shared_ptr<bench::LocationStatistics> Nachthimmelstrecke;
  std::shared_ptr<bench::LocationStatistics> Regebogenstrecke;
  std::shared_ptr<bench::LocationStatistics> Wasserstrecke;
  std::shared_ptr<bench::LocationStatistics> Lichtau;
  std::shared_ptr<bench::LocationStatistics> Bluetenzimmer;
  std::shared_ptr<bench::LocationStatistics> Thronraum;
  std::shared_ptr<bench::LocationStatistics> Tierkindergarten;
  std::shared_ptr<bench::LocationStatistics> Sternenblumenfeld;
  std::shared_ptr<bench::LocationStatistics> Regenbogeninsel;
  std::shared_ptr<bench::LocationStatistics> GrosserWald;
  std::shared_ptr<bench::LocationStatistics> Schattenfels;
  std::shared_ptr<bench::LocationStatistics> SchattenfelsHoehle;
  std::shared_ptr<bench::LocationStatistics> Mandalahuegel;
  std::shared_ptr<bench::LocationStatistics> Wellgrund;
  std::shared_ptr<bench::LocationStatistics> WellgrundSchmuckAtelier;
  std::shared_ptr<bench::LocationStatistics> Dracheninsel;
  std::shared_ptr<bench::LocationStatistics> Bluetenstall;
  std::shared_ptr<bench::LocationStatistics> Reitwesenbox;
  std::shared_ptr<bench::LocationStatistics> Map;
};
LUMORA_RECORD(PlaceStatistics, Total, Zauberwaldstrecke, Sonnenblumenstrecke, Nachthimmelstrecke, Regebogenstrecke, Wasserstrecke, Lichtau, Bluetenzimmer, Thronraum, Tierkindergarten, Sternenblumenfeld, Regenbogeninsel, GrosserWald, Schattenfels, SchattenfelsHoehle, Mandalahuegel, Wellgrund, WellgrundSchmuckAtelier, Dracheninsel, Bluetenstall, Reitwesenbox, Map)

struct AvatarStatistics {
  std::int32_t JewelleryChanged = 0;
  std::int32_t AppearanceChanged = 0;
};
LUMORA_RECORD(AvatarStatistics, JewelleryChanged, AppearanceChanged)

struct CreatureStatistics {
  std::int32_t Baught = 0;
  std::int32_t Sold = 0;
  std::int32_t OwnedMax = 0;
  std::int32_t OwnedCurrent = 0;
  std::int32_t Pet = 0;
  std::int32_t FoodGiven = 0;
  std::int32_t WaterGiven = 0;
  std::int32_t Given_Blaubeeren = 0;
  std::int32_t Given_Pilze = 0;
  std::int32_t Given_Kristallwasser = 0;
  std::int32_t Given_Glanzbirne = 0;
  std::int32_t Given_Meeresblueten = 0;
  std::int32_t UnlockedTypes = 0;
  std::int32_t TypesInStables = 0;
  std::int32_t JewelleryChanged = 0;
  std::int32_t AppearanceChanged = 0;
};
LUMORA_RECORD(CreatureStatistics, Baught, Sold, OwnedMax, OwnedCurrent, Pet, FoodGiven, WaterGiven, Given_Blaubeeren, Given_Pilze, Given_Kristallwasser, Given_Glanzbirne, Given_Meeresblueten, UnlockedTypes, TypesInStables, JewelleryChanged, AppearanceChanged)

struct Statistics {
  std::shared_ptr<bench::PlaceStatistics> Places;
  std::shared_ptr<bench::Food> Food;
  std::shared_ptr<bench::Food> FoodUsed;
  std::shared_ptr<bench::Items> Items;
  std::shared_ptr<bench::Items> ItemsUsed;
  std::shared_ptr<bench::CreatureStatistics> Creature;
  std::shared_ptr<bench::AvatarStatistics> Avatar;
  std::optional<std::string> AssignmentStatistics;
  std::optional<std::string> StickerStatistics;
  std::int32_t GemsTotal = 0;
  std::int32_t PointsTotal = 0;
  std::int32_t AssignmentsFinishedTotal = 0;
  std::int32_t CoursesRiddenTotal = 0;
  std::optional<std::string> CourseStatistics;
  float CurrentCourseDistance = 0;
  float CurrentCourseRecord = 0;
  std::int32_t PlaytimeInMinutes = 0;
};
LUMORA_RECORD(Statistics, Places, Food, FoodUsed, Items, ItemsUsed, Creature, Avatar, AssignmentStatistics, StickerStatistics, GemsTotal, PointsTotal, AssignmentsFinishedTotal, CoursesRiddenTotal, CourseStatistics, CurrentCourseDistance, CurrentCourseRecord, PlaytimeInMinutes)

struct Audio {
  float MainVolume = 0;
  float MusicVolume = 0;
  float AtmoVolume = 0;
  float InterfaceVolume = 0;
  float DialogVolume = 0;
};
LUMORA_RECORD(Audio, MainVolume, MusicVolume, AtmoVolume, InterfaceVolume, DialogVolume)

struct GameSettings {
  std::shared_ptr<bench::Audio> Audio;
};
LUMORA_RECORD(GameSettings, Audio)

struct Player {
  std::optional<std::string> Name;
  std::int32_t SelectedItemID = 0;
  std::shared_ptr<bench::PlayerAppearance> Appearance;
  std::shared_ptr<bench::PlayerProgress> Progress;
  std::shared_ptr<bench::AvailableAssignments> Assignments;
  std::shared_ptr<bench::AssignmentObjectData> CurrentAssignment;
  std::shared_ptr<bench::Stables> Stable;
  std::shared_ptr<bench::Food> Food;
  std::shared_ptr<bench::Items> Items;
  std::shared_ptr<bench::AvatarItems> Clothes;
  std::shared_ptr<bench::CreatureItems> CreatureItems;
  std::shared_ptr<bench::Creature> CurrentCreature;
  std::shared_ptr<bench::Statistics> PlayerStatistics;
  std::int32_t DataStructureVersion = 0;
  std::int32_t SavegameSlot = 0;
  std::int32_t Ticks = 0;
  std::int32_t InitiallyCreated = 0;
  std::int32_t InitialDialogDone = 0;
  std::int32_t TutorialDone = 0;
  std::shared_ptr<bench::GameSettings> Settings;
  std::int32_t SearchSticker = 0;
  std::int32_t TimeSinceLastSearchSticker = 0;
};
LUMORA_RECORD(Player, Name, SelectedItemID, Appearance, Progress, Assignments, CurrentAssignment, Stable, Food, Items, Clothes, CreatureItems, CurrentCreature, PlayerStatistics, DataStructureVersion, SavegameSlot, Ticks, InitiallyCreated, InitialDialogDone, TutorialDone, Settings, SearchSticker, TimeSinceLastSearchSticker)

// Every leaf gets a distinct value; boxes 1 to 5 hold creatures, 6 to 10 are
// not bought; the current creature is box 2's.
class Filler {
 public:
  void Fill(const RecordType& type, void* record) {
    for (const FieldInfo& field : type.Fields()) {
      void* at = field.Address(record);
      switch (field.Kind()) {
        case FieldKind::Int32: *static_cast<std::int32_t*>(at) = static_cast<std::int32_t>(++_Counter * 37 % 100000); ++_Leaves; break;
        case FieldKind::Float: *static_cast<float*>(at) = static_cast<float>(++_Counter) * 0.37f; ++_Leaves; break;
        case FieldKind::String:
          ++_Counter;
          *static_cast<std::optional<std::string>*>(at) = "Text " + std::to_string(_Counter) + (_Counter % 5 == 0 ? " M\xc3\xbcller" : "");
          ++_Leaves;
          break;
        case FieldKind::Record: {
          if (field.Name().starts_with("Box") && field.Name() > "Box5" && field.Name() != "Box10") break;
          if (field.Name() == "Box10" || field.Name() == "CurrentCreature") break;
          void* child = field.Value().RecordSlot.Create(at);
          Fill(field.Value().ChildRecord(), child);
          break;
        }
        default: break;
      }
    }
  }
  int Leaves() const { return _Leaves; }

 private:
  int _Counter = 0;
  int _Leaves = 0;
};

struct Tree {
  Tree() {
    Filler filler;
    filler.Fill(RecordTypeOf<Player>(), &player);
    player.CurrentCreature = player.Stable->Box2->Creature;
    leaves = filler.Leaves();
  }
  Player player;
  int leaves = 0;
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

template <class Json, class T>
void Read(const Json& j, T& v) {
  j.get_to(v);
}
template <class Json>
void Read(const Json& j, std::optional<std::string>& v) {
  if (j.is_null()) {
    v.reset();
  } else {
    v = j.template get<std::string>();
  }
}
template <class Json, class T>
void Read(const Json& j, std::shared_ptr<T>& v) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  v = std::make_shared<T>();
  from_json(j, *v);
}

template <class Json>
void to_json(Json& j, const AppearanceItem& r);
template <class Json>
void from_json(const Json& j, AppearanceItem& r);
template <class Json>
void to_json(Json& j, const PlayerAppearance& r);
template <class Json>
void from_json(const Json& j, PlayerAppearance& r);
template <class Json>
void to_json(Json& j, const CreatureAppearance& r);
template <class Json>
void from_json(const Json& j, CreatureAppearance& r);
template <class Json>
void to_json(Json& j, const Creature& r);
template <class Json>
void from_json(const Json& j, Creature& r);
template <class Json>
void to_json(Json& j, const StableBox& r);
template <class Json>
void from_json(const Json& j, StableBox& r);
template <class Json>
void to_json(Json& j, const Stables& r);
template <class Json>
void from_json(const Json& j, Stables& r);
template <class Json>
void to_json(Json& j, const PlayerProgress& r);
template <class Json>
void from_json(const Json& j, PlayerProgress& r);
template <class Json>
void to_json(Json& j, const AvailableAssignments& r);
template <class Json>
void from_json(const Json& j, AvailableAssignments& r);
template <class Json>
void to_json(Json& j, const AssignmentObjectData& r);
template <class Json>
void from_json(const Json& j, AssignmentObjectData& r);
template <class Json>
void to_json(Json& j, const Food& r);
template <class Json>
void from_json(const Json& j, Food& r);
template <class Json>
void to_json(Json& j, const Items& r);
template <class Json>
void from_json(const Json& j, Items& r);
template <class Json>
void to_json(Json& j, const AvatarItems& r);
template <class Json>
void from_json(const Json& j, AvatarItems& r);
template <class Json>
void to_json(Json& j, const CreatureItems& r);
template <class Json>
void from_json(const Json& j, CreatureItems& r);
template <class Json>
void to_json(Json& j, const LocationStatistics& r);
template <class Json>
void from_json(const Json& j, LocationStatistics& r);
template <class Json>
void to_json(Json& j, const PlaceStatistics& r);
template <class Json>
void from_json(const Json& j, PlaceStatistics& r);
template <class Json>
void to_json(Json& j, const AvatarStatistics& r);
template <class Json>
void from_json(const Json& j, AvatarStatistics& r);
template <class Json>
void to_json(Json& j, const CreatureStatistics& r);
template <class Json>
void from_json(const Json& j, CreatureStatistics& r);
template <class Json>
void to_json(Json& j, const Statistics& r);
template <class Json>
void from_json(const Json& j, Statistics& r);
template <class Json>
void to_json(Json& j, const Audio& r);
template <class Json>
void from_json(const Json& j, Audio& r);
template <class Json>
void to_json(Json& j, const GameSettings& r);
template <class Json>
void from_json(const Json& j, GameSettings& r);
template <class Json>
void to_json(Json& j, const Player& r);
template <class Json>
void from_json(const Json& j, Player& r);
template <class Json>
void to_json(Json& j, const Tree& r);
template <class Json>
void from_json(const Json& j, Tree& r);

template <class Json>
void to_json(Json& j, const AppearanceItem& r) {
  j = Json::object();
  j["Asset"] = r.Asset;
  j["MaterialConfig"] = r.MaterialConfig;
  j["Color1"] = r.Color1;
  j["Color2"] = r.Color2;
  j["Color3"] = r.Color3;
}
template <class Json>
void from_json(const Json& j, AppearanceItem& r) {
  if (auto it = j.find("Asset"); it != j.end()) Read(*it, r.Asset);
  if (auto it = j.find("MaterialConfig"); it != j.end()) Read(*it, r.MaterialConfig);
  if (auto it = j.find("Color1"); it != j.end()) Read(*it, r.Color1);
  if (auto it = j.find("Color2"); it != j.end()) Read(*it, r.Color2);
  if (auto it = j.find("Color3"); it != j.end()) Read(*it, r.Color3);
}

template <class Json>
void to_json(Json& j, const PlayerAppearance& r) {
  j = Json::object();
  j["Koerper"] = r.Koerper ? Json(*r.Koerper) : Json(nullptr);
  j["Gesicht"] = r.Gesicht ? Json(*r.Gesicht) : Json(nullptr);
  j["Augen"] = r.Augen ? Json(*r.Augen) : Json(nullptr);
  j["Haare"] = r.Haare ? Json(*r.Haare) : Json(nullptr);
  j["Fluegel"] = r.Fluegel ? Json(*r.Fluegel) : Json(nullptr);
  j["Kopfschmuck"] = r.Kopfschmuck ? Json(*r.Kopfschmuck) : Json(nullptr);
  j["Halsschmuck"] = r.Halsschmuck ? Json(*r.Halsschmuck) : Json(nullptr);
  j["Knoechelschmuck"] = r.Knoechelschmuck ? Json(*r.Knoechelschmuck) : Json(nullptr);
  j["Kleid"] = r.Kleid ? Json(*r.Kleid) : Json(nullptr);
  j["InitiallyConfigured"] = r.InitiallyConfigured;
}
template <class Json>
void from_json(const Json& j, PlayerAppearance& r) {
  if (auto it = j.find("Koerper"); it != j.end()) Read(*it, r.Koerper);
  if (auto it = j.find("Gesicht"); it != j.end()) Read(*it, r.Gesicht);
  if (auto it = j.find("Augen"); it != j.end()) Read(*it, r.Augen);
  if (auto it = j.find("Haare"); it != j.end()) Read(*it, r.Haare);
  if (auto it = j.find("Fluegel"); it != j.end()) Read(*it, r.Fluegel);
  if (auto it = j.find("Kopfschmuck"); it != j.end()) Read(*it, r.Kopfschmuck);
  if (auto it = j.find("Halsschmuck"); it != j.end()) Read(*it, r.Halsschmuck);
  if (auto it = j.find("Knoechelschmuck"); it != j.end()) Read(*it, r.Knoechelschmuck);
  if (auto it = j.find("Kleid"); it != j.end()) Read(*it, r.Kleid);
  if (auto it = j.find("InitiallyConfigured"); it != j.end()) Read(*it, r.InitiallyConfigured);
}

template <class Json>
void to_json(Json& j, const CreatureAppearance& r) {
  j = Json::object();
  j["Koerper"] = r.Koerper ? Json(*r.Koerper) : Json(nullptr);
  j["Tattoo"] = r.Tattoo ? Json(*r.Tattoo) : Json(nullptr);
  j["Schweif"] = r.Schweif ? Json(*r.Schweif) : Json(nullptr);
  j["Maehne"] = r.Maehne ? Json(*r.Maehne) : Json(nullptr);
  j["Horn"] = r.Horn ? Json(*r.Horn) : Json(nullptr);
  j["Fluegel"] = r.Fluegel ? Json(*r.Fluegel) : Json(nullptr);
  j["Kopfschmuck"] = r.Kopfschmuck ? Json(*r.Kopfschmuck) : Json(nullptr);
  j["Fesselschmuck"] = r.Fesselschmuck ? Json(*r.Fesselschmuck) : Json(nullptr);
}
template <class Json>
void from_json(const Json& j, CreatureAppearance& r) {
  if (auto it = j.find("Koerper"); it != j.end()) Read(*it, r.Koerper);
  if (auto it = j.find("Tattoo"); it != j.end()) Read(*it, r.Tattoo);
  if (auto it = j.find("Schweif"); it != j.end()) Read(*it, r.Schweif);
  if (auto it = j.find("Maehne"); it != j.end()) Read(*it, r.Maehne);
  if (auto it = j.find("Horn"); it != j.end()) Read(*it, r.Horn);
  if (auto it = j.find("Fluegel"); it != j.end()) Read(*it, r.Fluegel);
  if (auto it = j.find("Kopfschmuck"); it != j.end()) Read(*it, r.Kopfschmuck);
  if (auto it = j.find("Fesselschmuck"); it != j.end()) Read(*it, r.Fesselschmuck);
}

template <class Json>
void to_json(Json& j, const Creature& r) {
  j = Json::object();
  j["Name"] = r.Name ? Json(*r.Name) : Json(nullptr);
  j["Race"] = r.Race;
  j["Appearance"] = r.Appearance ? Json(*r.Appearance) : Json(nullptr);
  j["RaceInitiallySelected"] = r.RaceInitiallySelected;
}
template <class Json>
void from_json(const Json& j, Creature& r) {
  if (auto it = j.find("Name"); it != j.end()) Read(*it, r.Name);
  if (auto it = j.find("Race"); it != j.end()) Read(*it, r.Race);
  if (auto it = j.find("Appearance"); it != j.end()) Read(*it, r.Appearance);
  if (auto it = j.find("RaceInitiallySelected"); it != j.end()) Read(*it, r.RaceInitiallySelected);
}

template <class Json>
void to_json(Json& j, const StableBox& r) {
  j = Json::object();
  j["Creature"] = r.Creature ? Json(*r.Creature) : Json(nullptr);
}
template <class Json>
void from_json(const Json& j, StableBox& r) {
  if (auto it = j.find("Creature"); it != j.end()) Read(*it, r.Creature);
}

template <class Json>
void to_json(Json& j, const Stables& r) {
  j = Json::object();
  j["Box1"] = r.Box1 ? Json(*r.Box1) : Json(nullptr);
  j["Box2"] = r.Box2 ? Json(*r.Box2) : Json(nullptr);
  j["Box3"] = r.Box3 ? Json(*r.Box3) : Json(nullptr);
  j["Box4"] = r.Box4 ? Json(*r.Box4) : Json(nullptr);
  j["Box5"] = r.Box5 ? Json(*r.Box5) : Json(nullptr);
  j["Box6"] = r.Box6 ? Json(*r.Box6) : Json(nullptr);
  j["Box7"] = r.Box7 ? Json(*r.Box7) : Json(nullptr);
  j["Box8"] = r.Box8 ? Json(*r.Box8) : Json(nullptr);
  j["Box9"] = r.Box9 ? Json(*r.Box9) : Json(nullptr);
  j["Box10"] = r.Box10 ? Json(*r.Box10) : Json(nullptr);
  j["CurrentBox"] = r.CurrentBox;
}
template <class Json>
void from_json(const Json& j, Stables& r) {
  if (auto it = j.find("Box1"); it != j.end()) Read(*it, r.Box1);
  if (auto it = j.find("Box2"); it != j.end()) Read(*it, r.Box2);
  if (auto it = j.find("Box3"); it != j.end()) Read(*it, r.Box3);
  if (auto it = j.find("Box4"); it != j.end()) Read(*it, r.Box4);
  if (auto it = j.find("Box5"); it != j.end()) Read(*it, r.Box5);
  if (auto it = j.find("Box6"); it != j.end()) Read(*it, r.Box6);
  if (auto it = j.find("Box7"); it != j.end()) Read(*it, r.Box7);
  if (auto it = j.find("Box8"); it != j.end()) Read(*it, r.Box8);
  if (auto it = j.find("Box9"); it != j.end()) Read(*it, r.Box9);
  if (auto it = j.find("Box10"); it != j.end()) Read(*it, r.Box10);
  if (auto it = j.find("CurrentBox"); it != j.end()) Read(*it, r.CurrentBox);
}

template <class Json>
void to_json(Json& j, const PlayerProgress& r) {
  j = Json::object();
  j["Gems"] = r.Gems;
  j["AvailablePoints"] = r.AvailablePoints;
  j["Level"] = r.Level;
  j["IntroductionFinished"] = r.IntroductionFinished;
  j["AvatarCreated"] = r.AvatarCreated;
  j["PowerupLevelBoost"] = r.PowerupLevelBoost;
  j["PowerupLevelArrow"] = r.PowerupLevelArrow;
  j["PowerupLevelSpring"] = r.PowerupLevelSpring;
  j["PowerupLevelStarMagnet"] = r.PowerupLevelStarMagnet;
  j["StartingLivesLevel"] = r.StartingLivesLevel;
  j["PowerupLevelHeadStart"] = r.PowerupLevelHeadStart;
}
template <class Json>
void from_json(const Json& j, PlayerProgress& r) {
  if (auto it = j.find("Gems"); it != j.end()) Read(*it, r.Gems);
  if (auto it = j.find("AvailablePoints"); it != j.end()) Read(*it, r.AvailablePoints);
  if (auto it = j.find("Level"); it != j.end()) Read(*it, r.Level);
  if (auto it = j.find("IntroductionFinished"); it != j.end()) Read(*it, r.IntroductionFinished);
  if (auto it = j.find("AvatarCreated"); it != j.end()) Read(*it, r.AvatarCreated);
  if (auto it = j.find("PowerupLevelBoost"); it != j.end()) Read(*it, r.PowerupLevelBoost);
  if (auto it = j.find("PowerupLevelArrow"); it != j.end()) Read(*it, r.PowerupLevelArrow);
  if (auto it = j.find("PowerupLevelSpring"); it != j.end()) Read(*it, r.PowerupLevelSpring);
  if (auto it = j.find("PowerupLevelStarMagnet"); it != j.end()) Read(*it, r.PowerupLevelStarMagnet);
  if (auto it = j.find("StartingLivesLevel"); it != j.end()) Read(*it, r.StartingLivesLevel);
  if (auto it = j.find("PowerupLevelHeadStart"); it != j.end()) Read(*it, r.PowerupLevelHeadStart);
}

template <class Json>
void to_json(Json& j, const AvailableAssignments& r) {
  j = Json::object();
  j["Assignments"] = r.Assignments ? Json(*r.Assignments) : Json(nullptr);
  j["Day"] = r.Day;
  j["ExtraAssignments"] = r.ExtraAssignments;
  j["DailyGoalDone"] = r.DailyGoalDone;
}
template <class Json>
void from_json(const Json& j, AvailableAssignments& r) {
  if (auto it = j.find("Assignments"); it != j.end()) Read(*it, r.Assignments);
  if (auto it = j.find("Day"); it != j.end()) Read(*it, r.Day);
  if (auto it = j.find("ExtraAssignments"); it != j.end()) Read(*it, r.ExtraAssignments);
  if (auto it = j.find("DailyGoalDone"); it != j.end()) Read(*it, r.DailyGoalDone);
}

template <class Json>
void to_json(Json& j, const AssignmentObjectData& r) {
  j = Json::object();
  j["AssignmentID"] = r.AssignmentID;
  j["Step"] = r.Step;
  j["StepProgress"] = r.StepProgress;
  j["SpawnSlots"] = r.SpawnSlots ? Json(*r.SpawnSlots) : Json(nullptr);
  j["StartedAt"] = r.StartedAt;
}
template <class Json>
void from_json(const Json& j, AssignmentObjectData& r) {
  if (auto it = j.find("AssignmentID"); it != j.end()) Read(*it, r.AssignmentID);
  if (auto it = j.find("Step"); it != j.end()) Read(*it, r.Step);
  if (auto it = j.find("StepProgress"); it != j.end()) Read(*it, r.StepProgress);
  if (auto it = j.find("SpawnSlots"); it != j.end()) Read(*it, r.SpawnSlots);
  if (auto it = j.find("StartedAt"); it != j.end()) Read(*it, r.StartedAt);
}

template <class Json>
void to_json(Json& j, const Food& r) {
  j = Json::object();
  j["Blaubeeren"] = r.Blaubeeren;
  j["Pilze"] = r.Pilze;
  j["Kristallwasser"] = r.Kristallwasser;
  j["Glanzbirne"] = r.Glanzbirne;
  j["Meeresblueten"] = r.Meeresblueten;
}
template <class Json>
void from_json(const Json& j, Food& r) {
  if (auto it = j.find("Blaubeeren"); it != j.end()) Read(*it, r.Blaubeeren);
  if (auto it = j.find("Pilze"); it != j.end()) Read(*it, r.Pilze);
  if (auto it = j.find("Kristallwasser"); it != j.end()) Read(*it, r.Kristallwasser);
  if (auto it = j.find("Glanzbirne"); it != j.end()) Read(*it, r.Glanzbirne);
  if (auto it = j.find("Meeresblueten"); it != j.end()) Read(*it, r.Meeresblueten);
}

template <class Json>
void to_json(Json& j, const Items& r) {
  j = Json::object();
  j["Blaubeermuffins"] = r.Blaubeermuffins;
  j["Drachenkristall"] = r.Drachenkristall;
  j["Glitzergarn"] = r.Glitzergarn;
  j["Sternenstaub"] = r.Sternenstaub;
  j["RegenbogenDiamant"] = r.RegenbogenDiamant;
  j["Zauberbuch"] = r.Zauberbuch;
  j["Haarspange"] = r.Haarspange;
  j["Drachenei"] = r.Drachenei;
  j["Himmelsstein"] = r.Himmelsstein;
  j["Zauberspiegel"] = r.Zauberspiegel;
  j["Elster"] = r.Elster;
  j["Wunderblume"] = r.Wunderblume;
}
template <class Json>
void from_json(const Json& j, Items& r) {
  if (auto it = j.find("Blaubeermuffins"); it != j.end()) Read(*it, r.Blaubeermuffins);
  if (auto it = j.find("Drachenkristall"); it != j.end()) Read(*it, r.Drachenkristall);
  if (auto it = j.find("Glitzergarn"); it != j.end()) Read(*it, r.Glitzergarn);
  if (auto it = j.find("Sternenstaub"); it != j.end()) Read(*it, r.Sternenstaub);
  if (auto it = j.find("RegenbogenDiamant"); it != j.end()) Read(*it, r.RegenbogenDiamant);
  if (auto it = j.find("Zauberbuch"); it != j.end()) Read(*it, r.Zauberbuch);
  if (auto it = j.find("Haarspange"); it != j.end()) Read(*it, r.Haarspange);
  if (auto it = j.find("Drachenei"); it != j.end()) Read(*it, r.Drachenei);
  if (auto it = j.find("Himmelsstein"); it != j.end()) Read(*it, r.Himmelsstein);
  if (auto it = j.find("Zauberspiegel"); it != j.end()) Read(*it, r.Zauberspiegel);
  if (auto it = j.find("Elster"); it != j.end()) Read(*it, r.Elster);
  if (auto it = j.find("Wunderblume"); it != j.end()) Read(*it, r.Wunderblume);
}

template <class Json>
void to_json(Json& j, const AvatarItems& r) {
  j = Json::object();
  j["Koerper1"] = r.Koerper1;
  j["Gesicht1"] = r.Gesicht1;
  j["Gesicht2"] = r.Gesicht2;
  j["Gesicht3"] = r.Gesicht3;
  j["Augen1"] = r.Augen1;
  j["Augen2"] = r.Augen2;
  j["Augen3"] = r.Augen3;
  j["Haare1"] = r.Haare1;
  j["Haare2"] = r.Haare2;
  j["Haare3"] = r.Haare3;
  j["Haare4"] = r.Haare4;
  j["Haare5"] = r.Haare5;
  j["Haare6"] = r.Haare6;
  j["Haare7"] = r.Haare7;
  j["Haare8"] = r.Haare8;
  j["Haare9"] = r.Haare9;
  j["Haare10"] = r.Haare10;
  j["Fluegel1"] = r.Fluegel1;
  j["Fluegel2"] = r.Fluegel2;
  j["Fluegel3"] = r.Fluegel3;
  j["Fluegel4"] = r.Fluegel4;
  j["Fluegel5"] = r.Fluegel5;
  j["Kopfschmuck1"] = r.Kopfschmuck1;
  j["Kopfschmuck2"] = r.Kopfschmuck2;
  j["Kopfschmuck3"] = r.Kopfschmuck3;
  j["Kopfschmuck4"] = r.Kopfschmuck4;
  j["Kopfschmuck5"] = r.Kopfschmuck5;
  j["Knoechelschmuck1"] = r.Knoechelschmuck1;
  j["Knoechelschmuck2"] = r.Knoechelschmuck2;
  j["Knoechelschmuck3"] = r.Knoechelschmuck3;
  j["Halsschmuck1"] = r.Halsschmuck1;
  j["Halsschmuck2"] = r.Halsschmuck2;
  j["Halsschmuck3"] = r.Halsschmuck3;
  j["Halsschmuck4"] = r.Halsschmuck4;
  j["Halsschmuck5"] = r.Halsschmuck5;
  j["Kleid1"] = r.Kleid1;
  j["Kleid2"] = r.Kleid2;
  j["Kleid3"] = r.Kleid3;
  j["Kleid4"] = r.Kleid4;
  j["Kleid5"] = r.Kleid5;
  j["Kleid6"] = r.Kleid6;
  j["Kleid7"] = r.Kleid7;
  j["Kleid8"] = r.Kleid8;
  j["Kleid9"] = r.Kleid9;
  j["Kleid10"] = r.Kleid10;
  j["FarbMuster1"] = r.FarbMuster1;
  j["FarbMuster2"] = r.FarbMuster2;
  j["FarbMuster3"] = r.FarbMuster3;
  j["FarbMuster4"] = r.FarbMuster4;
  j["FarbMuster5"] = r.FarbMuster5;
  j["Color1"] = r.Color1;
  j["Color2"] = r.Color2;
  j["Color3"] = r.Color3;
  j["Color4"] = r.Color4;
  j["Color5"] = r.Color5;
  j["Color6"] = r.Color6;
  j["Color7"] = r.Color7;
  j["Color8"] = r.Color8;
  j["Color9"] = r.Color9;
  j["Color10"] = r.Color10;
  j["Color11"] = r.Color11;
  j["Color12"] = r.Color12;
  j["Color13"] = r.Color13;
  j["Color14"] = r.Color14;
  j["Color15"] = r.Color15;
  j["Color16"] = r.Color16;
  j["Color17"] = r.Color17;
  j["Color18"] = r.Color18;
  j["Color19"] = r.Color19;
  j["Color20"] = r.Color20;
  j["Color21"] = r.Color21;
  j["Color22"] = r.Color22;
  j["Color23"] = r.Color23;
  j["Color24"] = r.Color24;
}
template <class Json>
void from_json(const Json& j, AvatarItems& r) {
  if (auto it = j.find("Koerper1"); it != j.end()) Read(*it, r.Koerper1);
  if (auto it = j.find("Gesicht1"); it != j.end()) Read(*it, r.Gesicht1);
  if (auto it = j.find("Gesicht2"); it != j.end()) Read(*it, r.Gesicht2);
  if (auto it = j.find("Gesicht3"); it != j.end()) Read(*it, r.Gesicht3);
  if (auto it = j.find("Augen1"); it != j.end()) Read(*it, r.Augen1);
  if (auto it = j.find("Augen2"); it != j.end()) Read(*it, r.Augen2);
  if (auto it = j.find("Augen3"); it != j.end()) Read(*it, r.Augen3);
  if (auto it = j.find("Haare1"); it != j.end()) Read(*it, r.Haare1);
  if (auto it = j.find("Haare2"); it != j.end()) Read(*it, r.Haare2);
  if (auto it = j.find("Haare3"); it != j.end()) Read(*it, r.Haare3);
  if (auto it = j.find("Haare4"); it != j.end()) Read(*it, r.Haare4);
  if (auto it = j.find("Haare5"); it != j.end()) Read(*it, r.Haare5);
  if (auto it = j.find("Haare6"); it != j.end()) Read(*it, r.Haare6);
  if (auto it = j.find("Haare7"); it != j.end()) Read(*it, r.Haare7);
  if (auto it = j.find("Haare8"); it != j.end()) Read(*it, r.Haare8);
  if (auto it = j.find("Haare9"); it != j.end()) Read(*it, r.Haare9);
  if (auto it = j.find("Haare10"); it != j.end()) Read(*it, r.Haare10);
  if (auto it = j.find("Fluegel1"); it != j.end()) Read(*it, r.Fluegel1);
  if (auto it = j.find("Fluegel2"); it != j.end()) Read(*it, r.Fluegel2);
  if (auto it = j.find("Fluegel3"); it != j.end()) Read(*it, r.Fluegel3);
  if (auto it = j.find("Fluegel4"); it != j.end()) Read(*it, r.Fluegel4);
  if (auto it = j.find("Fluegel5"); it != j.end()) Read(*it, r.Fluegel5);
  if (auto it = j.find("Kopfschmuck1"); it != j.end()) Read(*it, r.Kopfschmuck1);
  if (auto it = j.find("Kopfschmuck2"); it != j.end()) Read(*it, r.Kopfschmuck2);
  if (auto it = j.find("Kopfschmuck3"); it != j.end()) Read(*it, r.Kopfschmuck3);
  if (auto it = j.find("Kopfschmuck4"); it != j.end()) Read(*it, r.Kopfschmuck4);
  if (auto it = j.find("Kopfschmuck5"); it != j.end()) Read(*it, r.Kopfschmuck5);
  if (auto it = j.find("Knoechelschmuck1"); it != j.end()) Read(*it, r.Knoechelschmuck1);
  if (auto it = j.find("Knoechelschmuck2"); it != j.end()) Read(*it, r.Knoechelschmuck2);
  if (auto it = j.find("Knoechelschmuck3"); it != j.end()) Read(*it, r.Knoechelschmuck3);
  if (auto it = j.find("Halsschmuck1"); it != j.end()) Read(*it, r.Halsschmuck1);
  if (auto it = j.find("Halsschmuck2"); it != j.end()) Read(*it, r.Halsschmuck2);
  if (auto it = j.find("Halsschmuck3"); it != j.end()) Read(*it, r.Halsschmuck3);
  if (auto it = j.find("Halsschmuck4"); it != j.end()) Read(*it, r.Halsschmuck4);
  if (auto it = j.find("Halsschmuck5"); it != j.end()) Read(*it, r.Halsschmuck5);
  if (auto it = j.find("Kleid1"); it != j.end()) Read(*it, r.Kleid1);
  if (auto it = j.find("Kleid2"); it != j.end()) Read(*it, r.Kleid2);
  if (auto it = j.find("Kleid3"); it != j.end()) Read(*it, r.Kleid3);
  if (auto it = j.find("Kleid4"); it != j.end()) Read(*it, r.Kleid4);
  if (auto it = j.find("Kleid5"); it != j.end()) Read(*it, r.Kleid5);
  if (auto it = j.find("Kleid6"); it != j.end()) Read(*it, r.Kleid6);
  if (auto it = j.find("Kleid7"); it != j.end()) Read(*it, r.Kleid7);
  if (auto it = j.find("Kleid8"); it != j.end()) Read(*it, r.Kleid8);
  if (auto it = j.find("Kleid9"); it != j.end()) Read(*it, r.Kleid9);
  if (auto it = j.find("Kleid10"); it != j.end()) Read(*it, r.Kleid10);
  if (auto it = j.find("FarbMuster1"); it != j.end()) Read(*it, r.FarbMuster1);
  if (auto it = j.find("FarbMuster2"); it != j.end()) Read(*it, r.FarbMuster2);
  if (auto it = j.find("FarbMuster3"); it != j.end()) Read(*it, r.FarbMuster3);
  if (auto it = j.find("FarbMuster4"); it != j.end()) Read(*it, r.FarbMuster4);
  if (auto it = j.find("FarbMuster5"); it != j.end()) Read(*it, r.FarbMuster5);
  if (auto it = j.find("Color1"); it != j.end()) Read(*it, r.Color1);
  if (auto it = j.find("Color2"); it != j.end()) Read(*it, r.Color2);
  if (auto it = j.find("Color3"); it != j.end()) Read(*it, r.Color3);
  if (auto it = j.find("Color4"); it != j.end()) Read(*it, r.Color4);
  if (auto it = j.find("Color5"); it != j.end()) Read(*it, r.Color5);
  if (auto it = j.find("Color6"); it != j.end()) Read(*it, r.Color6);
  if (auto it = j.find("Color7"); it != j.end()) Read(*it, r.Color7);
  if (auto it = j.find("Color8"); it != j.end()) Read(*it, r.Color8);
  if (auto it = j.find("Color9"); it != j.end()) Read(*it, r.Color9);
  if (auto it = j.find("Color10"); it != j.end()) Read(*it, r.Color10);
  if (auto it = j.find("Color11"); it != j.end()) Read(*it, r.Color11);
  if (auto it = j.find("Color12"); it != j.end()) Read(*it, r.Color12);
  if (auto it = j.find("Color13"); it != j.end()) Read(*it, r.Color13);
  if (auto it = j.find("Color14"); it != j.end()) Read(*it, r.Color14);
  if (auto it = j.find("Color15"); it != j.end()) Read(*it, r.Color15);
  if (auto it = j.find("Color16"); it != j.end()) Read(*it, r.Color16);
  if (auto it = j.find("Color17"); it != j.end()) Read(*it, r.Color17);
  if (auto it = j.find("Color18"); it != j.end()) Read(*it, r.Color18);
  if (auto it = j.find("Color19"); it != j.end()) Read(*it, r.Color19);
  if (auto it = j.find("Color20"); it != j.end()) Read(*it, r.Color20);
  if (auto it = j.find("Color21"); it != j.end()) Read(*it, r.Color21);
  if (auto it = j.find("Color22"); it != j.end()) Read(*it, r.Color22);
  if (auto it = j.find("Color23"); it != j.end()) Read(*it, r.Color23);
  if (auto it = j.find("Color24"); it != j.end()) Read(*it, r.Color24);
}

template <class Json>
void to_json(Json& j, const CreatureItems& r) {
  j = Json::object();
  j["RasseLand"] = r.RasseLand;
  j["RasseLuft"] = r.RasseLuft;
  j["RasseWasser"] = r.RasseWasser;
  j["FlankenTattooLand1"] = r.FlankenTattooLand1;
  j["FlankenTattooLand2"] = r.FlankenTattooLand2;
  j["FlankenTattooLand3"] = r.FlankenTattooLand3;
  j["FlankenTattooLuft1"] = r.FlankenTattooLuft1;
  j["FlankenTattooLuft2"] = r.FlankenTattooLuft2;
  j["FlankenTattooLuft3"] = r.FlankenTattooLuft3;
  j["FlankenTattooWasser1"] = r.FlankenTattooWasser1;
  j["FlankenTattooWasser2"] = r.FlankenTattooWasser2;
  j["FlankenTattooWasser3"] = r.FlankenTattooWasser3;
  j["Schweif1"] = r.Schweif1;
  j["Schweif2"] = r.Schweif2;
  j["Schweif3"] = r.Schweif3;
  j["Schweif4"] = r.Schweif4;
  j["Schweif5"] = r.Schweif5;
  j["Schweif6"] = r.Schweif6;
  j["Schweif7"] = r.Schweif7;
  j["Schweif8"] = r.Schweif8;
  j["Schweif9"] = r.Schweif9;
  j["Schweif10"] = r.Schweif10;
  j["Maehne1"] = r.Maehne1;
  j["Maehne2"] = r.Maehne2;
  j["Maehne3"] = r.Maehne3;
  j["Maehne4"] = r.Maehne4;
  j["Maehne5"] = r.Maehne5;
  j["Maehne6"] = r.Maehne6;
  j["Maehne7"] = r.Maehne7;
  j["Maehne8"] = r.Maehne8;
  j["Maehne9"] = r.Maehne9;
  j["Maehne10"] = r.Maehne10;
  j["Horn1"] = r.Horn1;
  j["Horn2"] = r.Horn2;
  j["Horn3"] = r.Horn3;
  j["Fluegel1"] = r.Fluegel1;
  j["Fluegel2"] = r.Fluegel2;
  j["Fluegel3"] = r.Fluegel3;
  j["Fluegel4"] = r.Fluegel4;
  j["Fluegel5"] = r.Fluegel5;
  j["Kopfschmuck1"] = r.Kopfschmuck1;
  j["Kopfschmuck2"] = r.Kopfschmuck2;
  j["Kopfschmuck3"] = r.Kopfschmuck3;
  j["Kopfschmuck4"] = r.Kopfschmuck4;
  j["Kopfschmuck5"] = r.Kopfschmuck5;
  j["Fesselschmuck1"] = r.Fesselschmuck1;
  j["Fesselschmuck2"] = r.Fesselschmuck2;
  j["Fesselschmuck3"] = r.Fesselschmuck3;
  j["FarbMuster1"] = r.FarbMuster1;
  j["FarbMuster2"] = r.FarbMuster2;
  j["FarbMuster3"] = r.FarbMuster3;
  j["FarbMuster4"] = r.FarbMuster4;
  j["FarbMuster5"] = r.FarbMuster5;
  j["Color1"] = r.Color1;
  j["Color2"] = r.Color2;
  j["Color3"] = r.Color3;
  j["Color4"] = r.Color4;
  j["Color5"] = r.Color5;
  j["Color6"] = r.Color6;
  j["Color7"] = r.Color7;
  j["Color8"] = r.Color8;
  j["Color9"] = r.Color9;
  j["Color10"] = r.Color10;
  j["Color11"] = r.Color11;
  j["Color12"] = r.Color12;
  j["Color13"] = r.Color13;
  j["Color14"] = r.Color14;
  j["Color15"] = r.Color15;
  j["Color16"] = r.Color16;
  j["Color17"] = r.Color17;
  j["Color18"] = r.Color18;
  j["Color19"] = r.Color19;
  j["Color20"] = r.Color20;
  j["Color21"] = r.Color21;
  j["Color22"] = r.Color22;
  j["Color23"] = r.Color23;
  j["Color24"] = r.Color24;
}
template <class Json>
void from_json(const Json& j, CreatureItems& r) {
  if (auto it = j.find("RasseLand"); it != j.end()) Read(*it, r.RasseLand);
  if (auto it = j.find("RasseLuft"); it != j.end()) Read(*it, r.RasseLuft);
  if (auto it = j.find("RasseWasser"); it != j.end()) Read(*it, r.RasseWasser);
  if (auto it = j.find("FlankenTattooLand1"); it != j.end()) Read(*it, r.FlankenTattooLand1);
  if (auto it = j.find("FlankenTattooLand2"); it != j.end()) Read(*it, r.FlankenTattooLand2);
  if (auto it = j.find("FlankenTattooLand3"); it != j.end()) Read(*it, r.FlankenTattooLand3);
  if (auto it = j.find("FlankenTattooLuft1"); it != j.end()) Read(*it, r.FlankenTattooLuft1);
  if (auto it = j.find("FlankenTattooLuft2"); it != j.end()) Read(*it, r.FlankenTattooLuft2);
  if (auto it = j.find("FlankenTattooLuft3"); it != j.end()) Read(*it, r.FlankenTattooLuft3);
  if (auto it = j.find("FlankenTattooWasser1"); it != j.end()) Read(*it, r.FlankenTattooWasser1);
  if (auto it = j.find("FlankenTattooWasser2"); it != j.end()) Read(*it, r.FlankenTattooWasser2);
  if (auto it = j.find("FlankenTattooWasser3"); it != j.end()) Read(*it, r.FlankenTattooWasser3);
  if (auto it = j.find("Schweif1"); it != j.end()) Read(*it, r.Schweif1);
  if (auto it = j.find("Schweif2"); it != j.end()) Read(*it, r.Schweif2);
  if (auto it = j.find("Schweif3"); it != j.end()) Read(*it, r.Schweif3);
  if (auto it = j.find("Schweif4"); it != j.end()) Read(*it, r.Schweif4);
  if (auto it = j.find("Schweif5"); it != j.end()) Read(*it, r.Schweif5);
  if (auto it = j.find("Schweif6"); it != j.end()) Read(*it, r.Schweif6);
  if (auto it = j.find("Schweif7"); it != j.end()) Read(*it, r.Schweif7);
  if (auto it = j.find("Schweif8"); it != j.end()) Read(*it, r.Schweif8);
  if (auto it = j.find("Schweif9"); it != j.end()) Read(*it, r.Schweif9);
  if (auto it = j.find("Schweif10"); it != j.end()) Read(*it, r.Schweif10);
  if (auto it = j.find("Maehne1"); it != j.end()) Read(*it, r.Maehne1);
  if (auto it = j.find("Maehne2"); it != j.end()) Read(*it, r.Maehne2);
  if (auto it = j.find("Maehne3"); it != j.end()) Read(*it, r.Maehne3);
  if (auto it = j.find("Maehne4"); it != j.end()) Read(*it, r.Maehne4);
  if (auto it = j.find("Maehne5"); it != j.end()) Read(*it, r.Maehne5);
  if (auto it = j.find("Maehne6"); it != j.end()) Read(*it, r.Maehne6);
  if (auto it = j.find("Maehne7"); it != j.end()) Read(*it, r.Maehne7);
  if (auto it = j.find("Maehne8"); it != j.end()) Read(*it, r.Maehne8);
  if (auto it = j.find("Maehne9"); it != j.end()) Read(*it, r.Maehne9);
  if (auto it = j.find("Maehne10"); it != j.end()) Read(*it, r.Maehne10);
  if (auto it = j.find("Horn1"); it != j.end()) Read(*it, r.Horn1);
  if (auto it = j.find("Horn2"); it != j.end()) Read(*it, r.Horn2);
  if (auto it = j.find("Horn3"); it != j.end()) Read(*it, r.Horn3);
  if (auto it = j.find("Fluegel1"); it != j.end()) Read(*it, r.Fluegel1);
  if (auto it = j.find("Fluegel2"); it != j.end()) Read(*it, r.Fluegel2);
  if (auto it = j.find("Fluegel3"); it != j.end()) Read(*it, r.Fluegel3);
  if (auto it = j.find("Fluegel4"); it != j.end()) Read(*it, r.Fluegel4);
  if (auto it = j.find("Fluegel5"); it != j.end()) Read(*it, r.Fluegel5);
  if (auto it = j.find("Kopfschmuck1"); it != j.end()) Read(*it, r.Kopfschmuck1);
  if (auto it = j.find("Kopfschmuck2"); it != j.end()) Read(*it, r.Kopfschmuck2);
  if (auto it = j.find("Kopfschmuck3"); it != j.end()) Read(*it, r.Kopfschmuck3);
  if (auto it = j.find("Kopfschmuck4"); it != j.end()) Read(*it, r.Kopfschmuck4);
  if (auto it = j.find("Kopfschmuck5"); it != j.end()) Read(*it, r.Kopfschmuck5);
  if (auto it = j.find("Fesselschmuck1"); it != j.end()) Read(*it, r.Fesselschmuck1);
  if (auto it = j.find("Fesselschmuck2"); it != j.end()) Read(*it, r.Fesselschmuck2);
  if (auto it = j.find("Fesselschmuck3"); it != j.end()) Read(*it, r.Fesselschmuck3);
  if (auto it = j.find("FarbMuster1"); it != j.end()) Read(*it, r.FarbMuster1);
  if (auto it = j.find("FarbMuster2"); it != j.end()) Read(*it, r.FarbMuster2);
  if (auto it = j.find("FarbMuster3"); it != j.end()) Read(*it, r.FarbMuster3);
  if (auto it = j.find("FarbMuster4"); it != j.end()) Read(*it, r.FarbMuster4);
  if (auto it = j.find("FarbMuster5"); it != j.end()) Read(*it, r.FarbMuster5);
  if (auto it = j.find("Color1"); it != j.end()) Read(*it, r.Color1);
  if (auto it = j.find("Color2"); it != j.end()) Read(*it, r.Color2);
  if (auto it = j.find("Color3"); it != j.end()) Read(*it, r.Color3);
  if (auto it = j.find("Color4"); it != j.end()) Read(*it, r.Color4);
  if (auto it = j.find("Color5"); it != j.end()) Read(*it, r.Color5);
  if (auto it = j.find("Color6"); it != j.end()) Read(*it, r.Color6);
  if (auto it = j.find("Color7"); it != j.end()) Read(*it, r.Color7);
  if (auto it = j.find("Color8"); it != j.end()) Read(*it, r.Color8);
  if (auto it = j.find("Color9"); it != j.end()) Read(*it, r.Color9);
  if (auto it = j.find("Color10"); it != j.end()) Read(*it, r.Color10);
  if (auto it = j.find("Color11"); it != j.end()) Read(*it, r.Color11);
  if (auto it = j.find("Color12"); it != j.end()) Read(*it, r.Color12);
  if (auto it = j.find("Color13"); it != j.end()) Read(*it, r.Color13);
  if (auto it = j.find("Color14"); it != j.end()) Read(*it, r.Color14);
  if (auto it = j.find("Color15"); it != j.end()) Read(*it, r.Color15);
  if (auto it = j.find("Color16"); it != j.end()) Read(*it, r.Color16);
  if (auto it = j.find("Color17"); it != j.end()) Read(*it, r.Color17);
  if (auto it = j.find("Color18"); it != j.end()) Read(*it, r.Color18);
  if (auto it = j.find("Color19"); it != j.end()) Read(*it, r.Color19);
  if (auto it = j.find("Color20"); it != j.end()) Read(*it, r.Color20);
  if (auto it = j.find("Color21"); it != j.end()) Read(*it, r.Color21);
  if (auto it = j.find("Color22"); it != j.end()) Read(*it, r.Color22);
  if (auto it = j.find("Color23"); it != j.end()) Read(*it, r.Color23);
  if (auto it = j.find("Color24"); it != j.end()) Read(*it, r.Color24);
}

template <class Json>
void to_json(Json& j, const LocationStatistics& r) {
  j = Json::object();
  j["Unlocked"] = r.Unlocked;
  j["Visited"] = r.Visited;
  j["CurrentRecord"] = r.CurrentRecord;
}
template <class Json>
void from_json(const Json& j, LocationStatistics& r) {
  if (auto it = j.find("Unlocked"); it != j.end()) Read(*it, r.Unlocked);
  if (auto it = j.find("Visited"); it != j.end()) Read(*it, r.Visited);
  if (auto it = j.find("CurrentRecord"); it != j.end()) Read(*it, r.CurrentRecord);
}

template <class Json>
void to_json(Json& j, const PlaceStatistics& r) {
  j = Json::object();
  j["Total"] = r.Total ? Json(*r.Total) : Json(nullptr);
  j["Zauberwaldstrecke"] = r.Zauberwaldstrecke ? Json(*r.Zauberwaldstrecke) : Json(nullptr);
  j["Sonnenblumenstrecke"] = r.Sonnenblumenstrecke ? Json(*r.Sonnenblumenstrecke) : Json(nullptr);
  j["Nachthimmelstrecke"] = r.Nachthimmelstrecke ? Json(*r.Nachthimmelstrecke) : Json(nullptr);
  j["Regebogenstrecke"] = r.Regebogenstrecke ? Json(*r.Regebogenstrecke) : Json(nullptr);
  j["Wasserstrecke"] = r.Wasserstrecke ? Json(*r.Wasserstrecke) : Json(nullptr);
  j["Lichtau"] = r.Lichtau ? Json(*r.Lichtau) : Json(nullptr);
  j["Bluetenzimmer"] = r.Bluetenzimmer ? Json(*r.Bluetenzimmer) : Json(nullptr);
  j["Thronraum"] = r.Thronraum ? Json(*r.Thronraum) : Json(nullptr);
  j["Tierkindergarten"] = r.Tierkindergarten ? Json(*r.Tierkindergarten) : Json(nullptr);
  j["Sternenblumenfeld"] = r.Sternenblumenfeld ? Json(*r.Sternenblumenfeld) : Json(nullptr);
  j["Regenbogeninsel"] = r.Regenbogeninsel ? Json(*r.Regenbogeninsel) : Json(nullptr);
  j["GrosserWald"] = r.GrosserWald ? Json(*r.GrosserWald) : Json(nullptr);
  j["Schattenfels"] = r.Schattenfels ? Json(*r.Schattenfels) : Json(nullptr);
  j["SchattenfelsHoehle"] = r.SchattenfelsHoehle ? Json(*r.SchattenfelsHoehle) : Json(nullptr);
  j["Mandalahuegel"] = r.Mandalahuegel ? Json(*r.Mandalahuegel) : Json(nullptr);
  j["Wellgrund"] = r.Wellgrund ? Json(*r.Wellgrund) : Json(nullptr);
  j["WellgrundSchmuckAtelier"] = r.WellgrundSchmuckAtelier ? Json(*r.WellgrundSchmuckAtelier) : Json(nullptr);
  j["Dracheninsel"] = r.Dracheninsel ? Json(*r.Dracheninsel) : Json(nullptr);
  j["Bluetenstall"] = r.Bluetenstall ? Json(*r.Bluetenstall) : Json(nullptr);
  j["Reitwesenbox"] = r.Reitwesenbox ? Json(*r.Reitwesenbox) : Json(nullptr);
  j["Map"] = r.Map ? Json(*r.Map) : Json(nullptr);
}
template <class Json>
void from_json(const Json& j, PlaceStatistics& r) {
  if (auto it = j.find("Total"); it != j.end()) Read(*it, r.Total);
  if (auto it = j.find("Zauberwaldstrecke"); it != j.end()) Read(*it, r.Zauberwaldstrecke);
  if (auto it = j.find("Sonnenblumenstrecke"); it != j.end()) Read(*it, r.Sonnenblumenstrecke);
  if (auto it = j.find("Nachthimmelstrecke"); it != j.end()) Read(*it, r.Nachthimmelstrecke);
  if (auto it = j.find("Regebogenstrecke"); it != j.end()) Read(*it, r.Regebogenstrecke);
  if (auto it = j.find("Wasserstrecke"); it != j.end()) Read(*it, r.Wasserstrecke);
  if (auto it = j.find("Lichtau"); it != j.end()) Read(*it, r.Lichtau);
  if (auto it = j.find("Bluetenzimmer"); it != j.end()) Read(*it, r.Bluetenzimmer);
  if (auto it = j.find("Thronraum"); it != j.end()) Read(*it, r.Thronraum);
  if (auto it = j.find("Tierkindergarten"); it != j.end()) Read(*it, r.Tierkindergarten);
  if (auto it = j.find("Sternenblumenfeld"); it != j.end()) Read(*it, r.Sternenblumenfeld);
  if (auto it = j.find("Regenbogeninsel"); it != j.end()) Read(*it, r.Regenbogeninsel);
  if (auto it = j.find("GrosserWald"); it != j.end()) Read(*it, r.GrosserWald);
  if (auto it = j.find("Schattenfels"); it != j.end()) Read(*it, r.Schattenfels);
  if (auto it = j.find("SchattenfelsHoehle"); it != j.end()) Read(*it, r.SchattenfelsHoehle);
  if (auto it = j.find("Mandalahuegel"); it != j.end()) Read(*it, r.Mandalahuegel);
  if (auto it = j.find("Wellgrund"); it != j.end()) Read(*it, r.Wellgrund);
  if (auto it = j.find("WellgrundSchmuckAtelier"); it != j.end()) Read(*it, r.WellgrundSchmuckAtelier);
  if (auto it = j.find("Dracheninsel"); it != j.end()) Read(*it, r.Dracheninsel);
  if (auto it = j.find("Bluetenstall"); it != j.end()) Read(*it, r.Bluetenstall);
  if (auto it = j.find("Reitwesenbox"); it != j.end()) Read(*it, r.Reitwesenbox);
  if (auto it = j.find("Map"); it != j.end()) Read(*it, r.Map);
}

template <class Json>
void to_json(Json& j, const AvatarStatistics& r) {
  j = Json::object();
  j["JewelleryChanged"] = r.JewelleryChanged;
  j["AppearanceChanged"] = r.AppearanceChanged;
}
template <class Json>
void from_json(const Json& j, AvatarStatistics& r) {
  if (auto it = j.find("JewelleryChanged"); it != j.end()) Read(*it, r.JewelleryChanged);
  if (auto it = j.find("AppearanceChanged"); it != j.end()) Read(*it, r.AppearanceChanged);
}

template <class Json>
void to_json(Json& j, const CreatureStatistics& r) {
  j = Json::object();
  j["Baught"] = r.Baught;
  j["Sold"] = r.Sold;
  j["OwnedMax"] = r.OwnedMax;
  j["OwnedCurrent"] = r.OwnedCurrent;
  j["Pet"] = r.Pet;
  j["FoodGiven"] = r.FoodGiven;
  j["WaterGiven"] = r.WaterGiven;
  j["Given_Blaubeeren"] = r.Given_Blaubeeren;
  j["Given_Pilze"] = r.Given_Pilze;
  j["Given_Kristallwasser"] = r.Given_Kristallwasser;
  j["Given_Glanzbirne"] = r.Given_Glanzbirne;
  j["Given_Meeresblueten"] = r.Given_Meeresblueten;
  j["UnlockedTypes"] = r.UnlockedTypes;
  j["TypesInStables"] = r.TypesInStables;
  j["JewelleryChanged"] = r.JewelleryChanged;
  j["AppearanceChanged"] = r.AppearanceChanged;
}
template <class Json>
void from_json(const Json& j, CreatureStatistics& r) {
  if (auto it = j.find("Baught"); it != j.end()) Read(*it, r.Baught);
  if (auto it = j.find("Sold"); it != j.end()) Read(*it, r.Sold);
  if (auto it = j.find("OwnedMax"); it != j.end()) Read(*it, r.OwnedMax);
  if (auto it = j.find("OwnedCurrent"); it != j.end()) Read(*it, r.OwnedCurrent);
  if (auto it = j.find("Pet"); it != j.end()) Read(*it, r.Pet);
  if (auto it = j.find("FoodGiven"); it != j.end()) Read(*it, r.FoodGiven);
  if (auto it = j.find("WaterGiven"); it != j.end()) Read(*it, r.WaterGiven);
  if (auto it = j.find("Given_Blaubeeren"); it != j.end()) Read(*it, r.Given_Blaubeeren);
  if (auto it = j.find("Given_Pilze"); it != j.end()) Read(*it, r.Given_Pilze);
  if (auto it = j.find("Given_Kristallwasser"); it != j.end()) Read(*it, r.Given_Kristallwasser);
  if (auto it = j.find("Given_Glanzbirne"); it != j.end()) Read(*it, r.Given_Glanzbirne);
  if (auto it = j.find("Given_Meeresblueten"); it != j.end()) Read(*it, r.Given_Meeresblueten);
  if (auto it = j.find("UnlockedTypes"); it != j.end()) Read(*it, r.UnlockedTypes);
  if (auto it = j.find("TypesInStables"); it != j.end()) Read(*it, r.TypesInStables);
  if (auto it = j.find("JewelleryChanged"); it != j.end()) Read(*it, r.JewelleryChanged);
  if (auto it = j.find("AppearanceChanged"); it != j.end()) Read(*it, r.AppearanceChanged);
}

template <class Json>
void to_json(Json& j, const Statistics& r) {
  j = Json::object();
  j["Places"] = r.Places ? Json(*r.Places) : Json(nullptr);
  j["Food"] = r.Food ? Json(*r.Food) : Json(nullptr);
  j["FoodUsed"] = r.FoodUsed ? Json(*r.FoodUsed) : Json(nullptr);
  j["Items"] = r.Items ? Json(*r.Items) : Json(nullptr);
  j["ItemsUsed"] = r.ItemsUsed ? Json(*r.ItemsUsed) : Json(nullptr);
  j["Creature"] = r.Creature ? Json(*r.Creature) : Json(nullptr);
  j["Avatar"] = r.Avatar ? Json(*r.Avatar) : Json(nullptr);
  j["AssignmentStatistics"] = r.AssignmentStatistics ? Json(*r.AssignmentStatistics) : Json(nullptr);
  j["StickerStatistics"] = r.StickerStatistics ? Json(*r.StickerStatistics) : Json(nullptr);
  j["GemsTotal"] = r.GemsTotal;
  j["PointsTotal"] = r.PointsTotal;
  j["AssignmentsFinishedTotal"] = r.AssignmentsFinishedTotal;
  j["CoursesRiddenTotal"] = r.CoursesRiddenTotal;
  j["CourseStatistics"] = r.CourseStatistics ? Json(*r.CourseStatistics) : Json(nullptr);
  j["CurrentCourseDistance"] = r.CurrentCourseDistance;
  j["CurrentCourseRecord"] = r.CurrentCourseRecord;
  j["PlaytimeInMinutes"] = r.PlaytimeInMinutes;
}
template <class Json>
void from_json(const Json& j, Statistics& r) {
  if (auto it = j.find("Places"); it != j.end()) Read(*it, r.Places);
  if (auto it = j.find("Food"); it != j.end()) Read(*it, r.Food);
  if (auto it = j.find("FoodUsed"); it != j.end()) Read(*it, r.FoodUsed);
  if (auto it = j.find("Items"); it != j.end()) Read(*it, r.Items);
  if (auto it = j.find("ItemsUsed"); it != j.end()) Read(*it, r.ItemsUsed);
  if (auto it = j.find("Creature"); it != j.end()) Read(*it, r.Creature);
  if (auto it = j.find("Avatar"); it != j.end()) Read(*it, r.Avatar);
  if (auto it = j.find("AssignmentStatistics"); it != j.end()) Read(*it, r.AssignmentStatistics);
  if (auto it = j.find("StickerStatistics"); it != j.end()) Read(*it, r.StickerStatistics);
  if (auto it = j.find("GemsTotal"); it != j.end()) Read(*it, r.GemsTotal);
  if (auto it = j.find("PointsTotal"); it != j.end()) Read(*it, r.PointsTotal);
  if (auto it = j.find("AssignmentsFinishedTotal"); it != j.end()) Read(*it, r.AssignmentsFinishedTotal);
  if (auto it = j.find("CoursesRiddenTotal"); it != j.end()) Read(*it, r.CoursesRiddenTotal);
  if (auto it = j.find("CourseStatistics"); it != j.end()) Read(*it, r.CourseStatistics);
  if (auto it = j.find("CurrentCourseDistance"); it != j.end()) Read(*it, r.CurrentCourseDistance);
  if (auto it = j.find("CurrentCourseRecord"); it != j.end()) Read(*it, r.CurrentCourseRecord);
  if (auto it = j.find("PlaytimeInMinutes"); it != j.end()) Read(*it, r.PlaytimeInMinutes);
}

template <class Json>
void to_json(Json& j, const Audio& r) {
  j = Json::object();
  j["MainVolume"] = r.MainVolume;
  j["MusicVolume"] = r.MusicVolume;
  j["AtmoVolume"] = r.AtmoVolume;
  j["InterfaceVolume"] = r.InterfaceVolume;
  j["DialogVolume"] = r.DialogVolume;
}
template <class Json>
void from_json(const Json& j, Audio& r) {
  if (auto it = j.find("MainVolume"); it != j.end()) Read(*it, r.MainVolume);
  if (auto it = j.find("MusicVolume"); it != j.end()) Read(*it, r.MusicVolume);
  if (auto it = j.find("AtmoVolume"); it != j.end()) Read(*it, r.AtmoVolume);
  if (auto it = j.find("InterfaceVolume"); it != j.end()) Read(*it, r.InterfaceVolume);
  if (auto it = j.find("DialogVolume"); it != j.end()) Read(*it, r.DialogVolume);
}

template <class Json>
void to_json(Json& j, const GameSettings& r) {
  j = Json::object();
  j["Audio"] = r.Audio ? Json(*r.Audio) : Json(nullptr);
}
template <class Json>
void from_json(const Json& j, GameSettings& r) {
  if (auto it = j.find("Audio"); it != j.end()) Read(*it, r.Audio);
}

template <class Json>
void to_json(Json& j, const Player& r) {
  j = Json::object();
  j["Name"] = r.Name ? Json(*r.Name) : Json(nullptr);
  j["SelectedItemID"] = r.SelectedItemID;
  j["Appearance"] = r.Appearance ? Json(*r.Appearance) : Json(nullptr);
  j["Progress"] = r.Progress ? Json(*r.Progress) : Json(nullptr);
  j["Assignments"] = r.Assignments ? Json(*r.Assignments) : Json(nullptr);
  j["CurrentAssignment"] = r.CurrentAssignment ? Json(*r.CurrentAssignment) : Json(nullptr);
  j["Stable"] = r.Stable ? Json(*r.Stable) : Json(nullptr);
  j["Food"] = r.Food ? Json(*r.Food) : Json(nullptr);
  j["Items"] = r.Items ? Json(*r.Items) : Json(nullptr);
  j["Clothes"] = r.Clothes ? Json(*r.Clothes) : Json(nullptr);
  j["CreatureItems"] = r.CreatureItems ? Json(*r.CreatureItems) : Json(nullptr);
  j["CurrentCreature"] = r.CurrentCreature ? Json{{"$ref", "1"}} : Json(nullptr);
  j["PlayerStatistics"] = r.PlayerStatistics ? Json(*r.PlayerStatistics) : Json(nullptr);
  j["DataStructureVersion"] = r.DataStructureVersion;
  j["SavegameSlot"] = r.SavegameSlot;
  j["Ticks"] = r.Ticks;
  j["InitiallyCreated"] = r.InitiallyCreated;
  j["InitialDialogDone"] = r.InitialDialogDone;
  j["TutorialDone"] = r.TutorialDone;
  j["Settings"] = r.Settings ? Json(*r.Settings) : Json(nullptr);
  j["SearchSticker"] = r.SearchSticker;
  j["TimeSinceLastSearchSticker"] = r.TimeSinceLastSearchSticker;
}
template <class Json>
void from_json(const Json& j, Player& r) {
  if (auto it = j.find("Name"); it != j.end()) Read(*it, r.Name);
  if (auto it = j.find("SelectedItemID"); it != j.end()) Read(*it, r.SelectedItemID);
  if (auto it = j.find("Appearance"); it != j.end()) Read(*it, r.Appearance);
  if (auto it = j.find("Progress"); it != j.end()) Read(*it, r.Progress);
  if (auto it = j.find("Assignments"); it != j.end()) Read(*it, r.Assignments);
  if (auto it = j.find("CurrentAssignment"); it != j.end()) Read(*it, r.CurrentAssignment);
  if (auto it = j.find("Stable"); it != j.end()) Read(*it, r.Stable);
  if (auto it = j.find("Food"); it != j.end()) Read(*it, r.Food);
  if (auto it = j.find("Items"); it != j.end()) Read(*it, r.Items);
  if (auto it = j.find("Clothes"); it != j.end()) Read(*it, r.Clothes);
  if (auto it = j.find("CreatureItems"); it != j.end()) Read(*it, r.CreatureItems);
  if (auto it = j.find("CurrentCreature"); it != j.end()) {
    if (it->is_object() && it->contains("$ref")) {
      r.CurrentCreature = r.Stable && r.Stable->Box2 ? r.Stable->Box2->Creature : nullptr;
    } else {
      Read(*it, r.CurrentCreature);
    }
  }
  if (auto it = j.find("PlayerStatistics"); it != j.end()) Read(*it, r.PlayerStatistics);
  if (auto it = j.find("DataStructureVersion"); it != j.end()) Read(*it, r.DataStructureVersion);
  if (auto it = j.find("SavegameSlot"); it != j.end()) Read(*it, r.SavegameSlot);
  if (auto it = j.find("Ticks"); it != j.end()) Read(*it, r.Ticks);
  if (auto it = j.find("InitiallyCreated"); it != j.end()) Read(*it, r.InitiallyCreated);
  if (auto it = j.find("InitialDialogDone"); it != j.end()) Read(*it, r.InitialDialogDone);
  if (auto it = j.find("TutorialDone"); it != j.end()) Read(*it, r.TutorialDone);
  if (auto it = j.find("Settings"); it != j.end()) Read(*it, r.Settings);
  if (auto it = j.find("SearchSticker"); it != j.end()) Read(*it, r.SearchSticker);
  if (auto it = j.find("TimeSinceLastSearchSticker"); it != j.end()) Read(*it, r.TimeSinceLastSearchSticker);
}


void BM_Write_Ours(benchmark::State& state) {
  JSONSerializerDefaultImpl ser(nullptr);
  const Player& player = TheTree().player;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = ser.Serialize(player);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["leaves"] = TheTree().leaves;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Write_Ours);

template <class Json>
void WriteNlohmann(benchmark::State& state) {
  const Player& player = TheTree().player;
  std::size_t bytes = 0;
  for (auto _ : state) {
    Json j;
    to_json(j, player);
    std::string text = j.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_Nlohmann(benchmark::State& state) { WriteNlohmann<nlohmann::json>(state); }
BENCHMARK(BM_Write_Nlohmann);
void BM_Write_NlohmannOrdered(benchmark::State& state) { WriteNlohmann<nlohmann::ordered_json>(state); }
BENCHMARK(BM_Write_NlohmannOrdered);

void BM_Read_Ours(benchmark::State& state) {
  JSONSerializerDefaultImpl ser(nullptr);
  const std::string text = ser.Serialize(TheTree().player);
  for (auto _ : state) {
    std::shared_ptr<Player> player = ser.Deserialize<Player>(text);
    if (!player || player->CurrentCreature != player->Stable->Box2->Creature) state.SkipWithError("bad read");
    benchmark::DoNotOptimize(player);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read_Ours);

template <class Json>
void ReadNlohmann(benchmark::State& state) {
  Json tree;
  to_json(tree, TheTree().player);
  const std::string text = tree.dump();
  for (auto _ : state) {
    auto player = std::make_shared<Player>();
    from_json(Json::parse(text), *player);
    if (player->CurrentCreature != player->Stable->Box2->Creature) state.SkipWithError("bad read");
    benchmark::DoNotOptimize(player);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Read_Nlohmann(benchmark::State& state) { ReadNlohmann<nlohmann::json>(state); }
BENCHMARK(BM_Read_Nlohmann);
void BM_Read_NlohmannOrdered(benchmark::State& state) { ReadNlohmann<nlohmann::ordered_json>(state); }
BENCHMARK(BM_Read_NlohmannOrdered);

}  // namespace bench
