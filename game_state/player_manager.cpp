/*
 * Works on the loaded player record: reads power-up values from the level tables, announces
 * level-ups, builds new profiles and keeps the first-run flags. The record is fetched from the
 * pool on each call, so replacing the profile needs no notice to this class. A level-up is not
 * applied here: TestLevelUp writes the popup's texts and its value changes as strings into the
 * string cache, has the popup controller snapshot them, and signals the queue to run. New profiles
 * are filled from name lists through the record tables, and UnlockAfterInitialDialog later raises
 * place states by the same lookup.
 */
#include "game_state/player_manager.h"

#include <algorithm>
#include <span>

#include "creatures/appearance_item.h"
#include "creatures/e_appearance_materials.h"
#include "creatures/e_avatar_style.h"
#include "creatures/e_colors.h"
#include "creatures/e_goods_state.h"
#include "creatures/player_appearance.h"
#include "engine/core/object.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_loca.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/record.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/i_popup_queue.h"
#include "game_state/player.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "quests/e_assignment_location_spawnslot.h"

namespace {
using G = GlobalDefinitions;

// ---- new-player tables ----

constexpr std::int32_t kOwned = static_cast<std::int32_t>(EGoodsState::Owned);
constexpr std::int32_t kCanBuy = static_cast<std::int32_t>(EGoodsState::CanBuy);
// Place states for LocationStatistics::Unlocked, not goods states. Their order matters:
// UnlockAfterInitialDialog compares them with std::max, so a more open state must have the larger
// number.
constexpr std::int32_t kBuyable = 1;
constexpr std::int32_t kOpen = 2;

// Every other goods state stays 0 (none): those goods come with stickers.
constexpr std::string_view kAvatarOwned[] = {
    "Koerper1", "Gesicht1", "Gesicht2", "Gesicht3", "Augen1",       "Augen2",           "Augen3",       "Haare2",
    "Haare5",   "Haare7",   "Haare8",   "Fluegel2", "Kopfschmuck5", "Knoechelschmuck2", "Halsschmuck1", "Kleid1",
    "Kleid2",   "Kleid5",   "Kleid7",   "Kleid8",   "Kleid10",      "FarbMuster1",      "FarbMuster2",  "FarbMuster3",
    "Color1",   "Color2",   "Color3",   "Color4",   "Color5",       "Color6",           "Color7",       "Color8",
    "Color9",   "Color10",  "Color13",  "Color14",  "Color16",      "Color17",          "Color19",      "Color24"};
// Shares no name with kAvatarOwned. CreateNewPlayer applies this list second, so a name entered in
// both would end up buyable instead of owned.
constexpr std::string_view kAvatarBuyable[] = {
    "Haare1",       "Haare6",  "Fluegel4", "Fluegel5",    "Kopfschmuck1", "Knoechelschmuck1",
    "Halsschmuck3", "Kleid4",  "Kleid6",   "FarbMuster5", "Color11",      "Color12",
    "Color15",      "Color18", "Color20",  "Color21",     "Color22",      "Color23"};

constexpr std::string_view kCreatureOwned[] = {
    "RasseLand", "RasseLuft", "RasseWasser", "FlankenTattooLand3", "FlankenTattooLuft1", "FlankenTattooWasser1",
    "Schweif1", "Schweif2", "Schweif3", "Schweif6", "Schweif8", "Maehne1", "Maehne2", "Maehne3", "Maehne6", "Maehne8",
    "Horn1", "Fluegel5", "Kopfschmuck3", "Fesselschmuck1", "FarbMuster1", "FarbMuster2", "FarbMuster3", "Color1",
    "Color2", "Color3", "Color4", "Color5", "Color6", "Color7", "Color8", "Color9", "Color10", "Color13", "Color14",
    "Color16", "Color17", "Color19", "Color24"};
constexpr std::string_view kCreatureBuyable[] = {
    "FlankenTattooLand2", "FlankenTattooLuft3", "FlankenTattooWasser2", "Schweif5", "Schweif9", "Maehne4", "Maehne10",
    "Horn2", "Fluegel4", "Kopfschmuck1", "Kopfschmuck2", "Fesselschmuck2", "FarbMuster5", "Color11", "Color12",
    "Color15", "Color18", "Color20", "Color21", "Color22", "Color23"};

// Places open from the start; all others are locked.
constexpr std::string_view kPlacesOpenAtStart[] = {"Total", "Thronraum", "Map"};
// After the opening dialog.
constexpr std::string_view kPlacesOpenedByDialog[] = {
    "Zauberwaldstrecke", "Bluetenstall", "Reitwesenbox", "Lichtau", "Bluetenzimmer", "GrosserWald",
    "SchattenfelsHoehle", "WellgrundSchmuckAtelier"};
// These become buyable, not open. Together with the two lists above they name each field of
// PlaceStatistics once, so no place is still locked after the dialog; a new place has to join one
// of the three lists to keep that so.
constexpr std::string_view kPlacesOfferedByDialog[] = {
    "Sonnenblumenstrecke", "Regebogenstrecke", "Wasserstrecke", "Nachthimmelstrecke", "Schattenfels", "Wellgrund",
    "Mandalahuegel", "Regenbogeninsel", "Dracheninsel", "Tierkindergarten", "Sternenblumenfeld"};

constexpr std::string_view kNewPlayerStickers = "1:2";
constexpr std::string_view kNewPlayerCourseStatistics =
    "101:0:0:0:0:0:0:0:0:0|102:0:0:0:0:0:0:0:0:0|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
    "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0";

// The int field of that name; the names above are checked by the tests
// against the record tables.
template <class R>
std::int32_t* IntField(R& record, std::string_view name) {
  // The field must be an int32, since the name alone is checked here. An unknown name gives
  // nullptr.
  const FieldInfo* field = RecordTypeOf<R>().FindField(name);
  return field ? field->template Get<std::int32_t>(&record) : nullptr;
}

// Names without a field are skipped silently, so a misspelt entry shows up as goods left at state
// 0 and not as an error.
template <class R>
void SetAll(R& record, std::span<const std::string_view> names, std::int32_t value) {
  for (std::string_view name : names)
    if (std::int32_t* field = IntField(record, name)) *field = value;
}

// Each place of the list gets a record of its own.
std::shared_ptr<PlaceStatistics> NewPlaces() {
  // Walks the record table, so a place added there gets its record without a change here. One
  // shared record would not do: opening Thronraum would then open all places at once.
  auto places = std::make_shared<PlaceStatistics>();
  for (const FieldInfo& field : RecordTypeOf<PlaceStatistics>().Fields())
    field.SetRecord(places.get(), RecordPtr(std::make_shared<LocationStatistics>()));
  return places;
}

// The returned pointer is borrowed: the record is owned by its field in places and must not
// outlive it. Null for an unknown name and for a field that holds no record.
LocationStatistics* Place(PlaceStatistics& places, std::string_view name) {
  const FieldInfo* field = RecordTypeOf<PlaceStatistics>().FindField(name);
  if (!field) return nullptr;
  return field->GetRecord(&places).As<LocationStatistics>().get();
}

// Enums are stored as plain int32 because the pool and the save file know no enum leaves.
std::shared_ptr<AppearanceItem> Part(EAvatarStyle asset, EColors c1, EColors c2, EColors c3) {
  auto part = std::make_shared<AppearanceItem>();
  part->Asset = static_cast<std::int32_t>(asset);
  part->MaterialConfig = static_cast<std::int32_t>(EAppearanceMaterials::Default);
  part->Color1 = static_cast<std::int32_t>(c1);
  part->Color2 = static_cast<std::int32_t>(c2);
  part->Color3 = static_cast<std::int32_t>(c3);
  return part;
}

std::shared_ptr<PlayerAppearance> NewAppearance() {
  using S = EAvatarStyle;
  using C = EColors;
  auto a = std::make_shared<PlayerAppearance>();
  // Body and face take the skin colour in all three colour slots; the other parts share one set of
  // three colours.
  a->Koerper = Part(S::Koerper1, C::BrauneHaut, C::BrauneHaut, C::BrauneHaut);
  a->Gesicht = Part(S::Gesicht1, C::BrauneHaut, C::BrauneHaut, C::BrauneHaut);
  a->Augen = Part(S::Augen1, C::HellBlau, C::Weiss, C::Gruen);
  a->Haare = Part(S::Haare2, C::HellBlau, C::Weiss, C::Gruen);
  a->Fluegel = Part(S::Fluegel2, C::HellBlau, C::Weiss, C::Gruen);
  // A part not worn still gets a record, with S::None as its asset, so its pool keys exist and
  // colours are in place once something is put on.
  a->Kopfschmuck = Part(S::None, C::HellBlau, C::Weiss, C::Gruen);
  a->Halsschmuck = Part(S::None, C::HellBlau, C::Weiss, C::Gruen);
  a->Knoechelschmuck = Part(S::None, C::HellBlau, C::Weiss, C::Gruen);
  a->Kleid = Part(S::Kleid1, C::HellBlau, C::Weiss, C::Gruen);
  a->InitiallyConfigured = 0;
  return a;
}

// -1 means no assignment in the slot; 0 would read as an id.
std::shared_ptr<AvailableAssignments> NewAssignments() {
  auto a = std::make_shared<AvailableAssignments>();
  for (std::int32_t* id : {&a->AssignmentID01, &a->AssignmentID02, &a->AssignmentID03, &a->AssignmentID04,
                           &a->AssignmentID05, &a->AssignmentID06, &a->AssignmentID07, &a->AssignmentID08})
    *id = -1;
  return a;
}

std::shared_ptr<AssignmentObjectData> NewCurrentAssignment() {
  auto a = std::make_shared<AssignmentObjectData>();
  a->ID = -1;
  a->StepIndex = -1;
  a->StepData = -1;
  // The starting slot lies in the Thronraum, one of the places open from the start.
  a->Gestalt01 = static_cast<std::int32_t>(EAssignmentLocationSpawnslot::THRONRAUM_01);
  return a;
}

// The collected and used totals are separate objects of the same type, so counting one does not
// move the other. Places must exist before the loop below can open the starting ones.
std::shared_ptr<Statistics> NewStatistics() {
  auto s = std::make_shared<Statistics>();
  s->Places = NewPlaces();
  for (std::string_view name : kPlacesOpenAtStart)
    if (LocationStatistics* place = Place(*s->Places, name)) place->Unlocked = kOpen;
  s->Food = std::make_shared<::Food>();
  s->FoodUsed = std::make_shared<::Food>();
  s->Items = std::make_shared<::Items>();
  s->ItemsUsed = std::make_shared<::Items>();
  s->Creature = std::make_shared<CreatureStatistics>();
  s->Avatar = std::make_shared<AvatarStatistics>();
  s->AssignmentStatistics = std::string();
  s->StickerStatistics = std::string(kNewPlayerStickers);
  s->CourseStatistics = std::string(kNewPlayerCourseStatistics);
  return s;
}
}  // namespace

PlayerManager::PlayerManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* nsSvc,
                             SimpleStringCacheManager* sscm, ILoca* loca, CreatureManager* creatureManager,
                             StickerManager* stickerManager)
    : _Logger(logger), _Pool(pool), _NSSvc(nsSvc), _SSCM(sscm), _L(loca), _CM(creatureManager), _SM(stickerManager) {}

// Returns a shared_ptr, so the record stays alive for the caller even if the pool entry is
// replaced meanwhile. Null without a pool or a loaded profile; callers test for it.
std::shared_ptr<Player> PlayerManager::_P() const { return _Pool ? _Pool->Get<Player>(PLAYER_NS) : nullptr; }

std::shared_ptr<PlayerProgress> PlayerManager::_PP() const {
  std::shared_ptr<Player> player = _P();
  return player ? player->Progress : nullptr;
}

void PlayerManager::LE(const std::string& msg) const {
  if (_Logger) _Logger->LogError(msg);
}

void PlayerManager::Dispatch(std::string_view signal) const {
  if (_NSSvc) _NSSvc->Dispatch(signal);
}

// ---- power-ups ----

const UpgradeLevel& PlayerManager::Row(const G::UpgradeTable& table, std::int32_t level) {
  // Clamping keeps an out-of-range level from a save file inside the table, which must have at
  // least MAX_POWERUP_LEVELS + 1 rows. Level -3 reads row 0.
  return table[static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, G::MAX_POWERUP_LEVELS))];
}

// Clamps before adding, so even the largest int32 cannot overflow. Level 0 gives row 1 if the
// table has one; on the last row it returns that row again, so the Next_ and Cost_ getters then
// repeat its value and cost and do not report that the maximum is reached.
const UpgradeLevel& PlayerManager::NextRow(const G::UpgradeTable& table, std::int32_t level) {
  const std::int32_t clamped = std::clamp<std::int32_t>(level, 0, G::MAX_POWERUP_LEVELS);
  return Row(table, clamped + 1 < static_cast<std::int32_t>(table.size()) ? clamped + 1 : clamped);
}

// The member pointer picks which level to read, so the getters below share one null check. Without
// a profile they log an error and work with level 0.
std::int32_t PlayerManager::Level(std::int32_t PlayerProgress::*field) const {
  std::shared_ptr<PlayerProgress> progress = _PP();
  if (!progress) {
    LE("PlayerManager: no profile loaded");
    return 0;
  }
  return (*progress).*field;
}

// Each power-up has three getters built like these: the current row's value, the next row's value,
// and the next row's cost. They differ in the table and the progress field; a new power-up needs
// both changed in all three.
std::int32_t PlayerManager::BoostValue() const {
  return Row(G::BOOST_LEVELS, Level(&PlayerProgress::PowerupLevelBoost)).Value;
}
std::int32_t PlayerManager::Next_BoostValue() const {
  return NextRow(G::BOOST_LEVELS, Level(&PlayerProgress::PowerupLevelBoost)).Value;
}
// The price is stored on the row being bought, not on the current one, hence NextRow.
std::int32_t PlayerManager::Cost_NextBoostValue() const {
  return NextRow(G::BOOST_LEVELS, Level(&PlayerProgress::PowerupLevelBoost)).Cost;
}
std::int32_t PlayerManager::ArrowValue() const {
  return Row(G::DASH_ARROW_LEVELS, Level(&PlayerProgress::PowerupLevelArrow)).Value;
}
std::int32_t PlayerManager::Next_ArrowValue() const {
  return NextRow(G::DASH_ARROW_LEVELS, Level(&PlayerProgress::PowerupLevelArrow)).Value;
}
std::int32_t PlayerManager::Cost_NextArrowValue() const {
  return NextRow(G::DASH_ARROW_LEVELS, Level(&PlayerProgress::PowerupLevelArrow)).Cost;
}
std::int32_t PlayerManager::SpringValue() const {
  return Row(G::SPRING_LEVELS, Level(&PlayerProgress::PowerupLevelSpring)).Value;
}
std::int32_t PlayerManager::Next_SpringValue() const {
  return NextRow(G::SPRING_LEVELS, Level(&PlayerProgress::PowerupLevelSpring)).Value;
}
std::int32_t PlayerManager::Cost_NextSpringValue() const {
  return NextRow(G::SPRING_LEVELS, Level(&PlayerProgress::PowerupLevelSpring)).Cost;
}
std::int32_t PlayerManager::StarMagnetValue() const {
  return Row(G::MAGNET_LEVELS, Level(&PlayerProgress::PowerupLevelStarMagnet)).Value;
}
std::int32_t PlayerManager::Next_StarMagnetValue() const {
  return NextRow(G::MAGNET_LEVELS, Level(&PlayerProgress::PowerupLevelStarMagnet)).Value;
}
std::int32_t PlayerManager::Cost_NextStarMagnetValue() const {
  return NextRow(G::MAGNET_LEVELS, Level(&PlayerProgress::PowerupLevelStarMagnet)).Cost;
}
std::int32_t PlayerManager::StartingLivesValue() const {
  return Row(G::STARTING_LIVES_LEVELS, Level(&PlayerProgress::StartingLivesLevel)).Value;
}
std::int32_t PlayerManager::Next_StartingLivesValue() const {
  return NextRow(G::STARTING_LIVES_LEVELS, Level(&PlayerProgress::StartingLivesLevel)).Value;
}
std::int32_t PlayerManager::Cost_NextStartingLivesValue() const {
  return NextRow(G::STARTING_LIVES_LEVELS, Level(&PlayerProgress::StartingLivesLevel)).Cost;
}
// CreateNewPlayer starts this level at 1, so a fresh profile reads row 1 here, while the other
// power-up levels are left at their defaults.
std::int32_t PlayerManager::HeadStartValue() const {
  return Row(G::HEADSTART_LEVELS, Level(&PlayerProgress::PowerupLevelHeadStart)).Value;
}
std::int32_t PlayerManager::Next_HeadStartValue() const {
  return NextRow(G::HEADSTART_LEVELS, Level(&PlayerProgress::PowerupLevelHeadStart)).Value;
}
std::int32_t PlayerManager::Cost_NextHeadStartValue() const {
  return NextRow(G::HEADSTART_LEVELS, Level(&PlayerProgress::PowerupLevelHeadStart)).Cost;
}

// ---- levels ----

const PlayerLevel* PlayerManager::LevelRow(std::int32_t next) {
  // Levels above PLAYER_LEVEL_MAX all use the closing row, whose Level is -1, so levelling goes on
  // past the table with one fixed cost and reward. The result points into the table; it is null
  // when no row matches, for example for level 0 if the table has no such row.
  const std::int32_t key = next <= G::PLAYER_LEVEL_MAX ? next : -1;
  for (const PlayerLevel& row : G::PLAYER_LEVEL)
    if (row.Level == key) return &row;
  return nullptr;
}

// Returns the full price of the next level, not what is still missing: with a cost of 300 and 120
// points it gives 300. DEBUG_AddLevel does the subtraction itself. -1 stands for no profile or no
// row.
std::int32_t PlayerManager::GetPointsToNextLevel() const {
  std::shared_ptr<PlayerProgress> progress = _PP();
  if (!progress) {
    LE("PlayerManager: no profile loaded");
    return -1;
  }
  const PlayerLevel* row = LevelRow(NamedDataPoolIntHelper::WrappingAdd(progress->Level, 1));
  return row ? row->Cost : -1;
}

std::string PlayerManager::Translate(std::string_view key, std::string_view placeholder,
                                     const std::string& value) const {
  // This fallback gets no replacement values, so the text comes back with its placeholder
  // unfilled.
  if (!_L) return CS::TR(std::string(key));
  return _L->TR(std::string(key), LocaReplacement{{std::string(placeholder), value}});
}

// Queues at most one level-up and leaves level, points and gems untouched; those changes travel
// with the popup. With a cost of 300 and 350 points the popup carries -300, leaving 50 for the
// next test. Because the points stay as they are until then, the pending check below is what stops
// a second call from announcing the same level again.
void PlayerManager::TestLevelUp() {
  std::shared_ptr<PlayerProgress> progress = _PP();
  if (!progress) {
    LE("PlayerManager: no profile loaded");
    return;
  }
  const std::int32_t next = NamedDataPoolIntHelper::WrappingAdd(progress->Level, 1);
  const std::int32_t points = progress->AvailablePoints;

  // Looked up on each call and not kept, because the controller belongs to a scene and goes with
  // it.
  engine::GameObject* tagged = engine::GameObject::FindWithTag(IPopupQueue::TAG);
  if (!tagged) {
    LE("PlayerManager: PopupsController not found!");
    return;
  }
  IPopupQueue* popups = tagged->GetComponent<IPopupQueue>();
  if (!popups) {
    LE("PlayerManager: No PopupsController on tagged gameobject!");
    return;
  }
  // A queued popup still to change the points, or the level-up popup on
  // screen not yet answered: the test runs again once those points are in.
  if (popups->IsPointsManipulationPending()) return;

  const PlayerLevel* row = LevelRow(next);
  if (!row || points < row->Cost) return;

  if (!_SSCM) {
    LE("PlayerManager: no string cache");
    return;
  }
  // Only the displayed text is capped; the value pair below still stores the real number in next.
  const std::string level = next <= G::PLAYER_LEVEL_MAX ? std::to_string(next) : "100+";
  // The SSCM entries up to OnCacheLevelUp form one popup's parameters. They must all be set before
  // that call, which takes a snapshot and removes them.
  _SSCM->AddSet(std::string(G::SSCM_POPUP_TEXT), Translate(TR_LEVEL_UP_TEXT, "LVL", level));
  _SSCM->AddSet(std::string(G::SSCM_POPUP_AMOUNT), std::to_string(row->Gems));
  // Both -1 and 0 count as no sticker. Unlike the points and gems, the sticker is unlocked right
  // here and does not wait for the popup to be answered.
  if (row->StickerID > 0) {
    _SSCM->AddSet(std::string(G::SSCM_POPUP_STICKER_ID), std::to_string(row->StickerID));
    if (_SM) _SM->Unlock(row->StickerID);
  }
  const std::string gems = std::to_string(row->Gems);
  // Adder pairs, written as key:amount:key:amount. A row with cost 300 and 10 gems gives the
  // points key with -300, then the gem balance and the gem statistics with 10 each. The cost is
  // negated because these amounts are added. NS_POINTS here is also what lets the controller
  // recognise a pending points change.
  _SSCM->AddSet(std::string(G::SSCM_POPUP_ADD_VALUE_PAIRS),
                std::string(G::NS_POINTS) + ":" + std::to_string(NamedDataPoolIntHelper::WrappingSub(0, row->Cost)) +
                    ":" + std::string(G::NS_GEMS) + ":" + gems + ":" + std::string(G::NS_STAT_GEMS) + ":" + gems);
  // The level goes in as a setter pair, an absolute value, so it lands on next whatever the level
  // is by then.
  _SSCM->AddSet(std::string(G::SSCM_POPUP_SET_VALUE_PAIRS),
                std::string(G::NS_PLAYER_LEVEL) + ":" + std::to_string(next));
  popups->OnCacheLevelUp();

  // The second popup, queued after the level-up so that it follows it. Text and sticker id are
  // written again because the first snapshot removed them; it carries no value pairs, since the
  // rewards are already in the first.
  if (row->StickerID > 0) {
    const std::string id = std::to_string(row->StickerID);
    _SSCM->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR(std::string(TR_STICKER_FOUND_TITLE)));
    _SSCM->AddSet(std::string(G::SSCM_POPUP_TEXT),
                  Translate(TR_STICKER_FOUND_TEXT, "VALUE", CS::TR(Sticker::TitleKey(row->StickerID))));
    _SSCM->AddSet(std::string(G::SSCM_POPUP_STICKER_ID), id);
    popups->OnCacheStickerFound();
  }
  // Dispatched once, after both popups are queued.
  Dispatch(G::SIG_WORK_POPUP_CACHE);
}

// Tops the points up to exactly the next level's cost, then tests: with a cost of 300 and 120
// points it adds 180; with 350 the difference is -50 and nothing is added. The fields are written
// directly and not through the pool's Set, so the test is called here by hand.
void PlayerManager::DEBUG_AddLevel() {
  std::shared_ptr<Player> player = _P();
  if (!player || !player->Progress) {
    LE("PlayerManager: no profile loaded");
    return;
  }
  const std::int32_t missing =
      NamedDataPoolIntHelper::WrappingSub(GetPointsToNextLevel(), player->Progress->AvailablePoints);
  if (missing >= 0) {
    player->Progress->AvailablePoints = NamedDataPoolIntHelper::WrappingAdd(player->Progress->AvailablePoints, missing);
    // The lifetime total rises by the same amount, as if the points had been earned.
    if (player->PlayerStatistics)
      player->PlayerStatistics->PointsTotal =
          NamedDataPoolIntHelper::WrappingAdd(player->PlayerStatistics->PointsTotal, missing);
  }
  TestLevelUp();
}

// ---- new player ----

std::shared_ptr<Player> PlayerManager::CreateNewPlayer(const std::string& name, std::int32_t savegameSlotID) {
  // Builds the whole tree without touching the pool, so it can be used without loading the result.
  // The branches are allocated even where they hold only zeros, so that the pool keys below them
  // resolve.
  auto p = std::make_shared<Player>();
  p->Name = name;
  p->SelectedItemID = 0;
  p->SavegameSlot = savegameSlotID;
  p->DataStructureVersion = 0;
  p->Ticks = 0;
  p->InitiallyCreated = 0;
  p->InitialDialogDone = 0;
  p->TutorialDone = 0;
  p->TimeSinceLastSearchSticker = 0;
  p->SearchSticker = -1;
  // Goes together with CurrentBox = -1 below: no box is selected, so there is no creature to
  // share.
  p->CurrentCreature = nullptr;

  p->Appearance = NewAppearance();

  p->Progress = std::make_shared<PlayerProgress>();
  // Levels count from 1, so the first level-up test looks for the row of level 2.
  p->Progress->Level = 1;
  p->Progress->PowerupLevelHeadStart = 1;

  p->Stable = std::make_shared<Stables>();
  // Three empty boxes come free. InventoryManager sells the first missing number, so the first one
  // to buy is box 4.
  p->Stable->Box1 = std::make_shared<StableBox>();
  p->Stable->Box2 = std::make_shared<StableBox>();
  p->Stable->Box3 = std::make_shared<StableBox>();
  p->Stable->CurrentBox = -1;

  p->Food = std::make_shared<::Food>();
  p->Items = std::make_shared<::Items>();

  p->Clothes = std::make_shared<AvatarItems>();
  SetAll(*p->Clothes, kAvatarOwned, kOwned);
  SetAll(*p->Clothes, kAvatarBuyable, kCanBuy);
  p->CreatureItems = std::make_shared<::CreatureItems>();
  SetAll(*p->CreatureItems, kCreatureOwned, kOwned);
  SetAll(*p->CreatureItems, kCreatureBuyable, kCanBuy);

  p->Settings = std::make_shared<GameSettings>();
  p->Settings->Audio = std::make_shared<::Audio>();
  p->Settings->Audio->MainVolume = 1.0f;
  p->Settings->Audio->MusicVolume = 0.6f;
  p->Settings->Audio->AtmoVolume = 1.0f;
  p->Settings->Audio->InterfaceVolume = 1.0f;
  p->Settings->Audio->DialogVolume = 1.0f;

  p->Assignments = NewAssignments();
  p->CurrentAssignment = NewCurrentAssignment();
  p->PlayerStatistics = NewStatistics();
  return p;
}

// The new tree is complete before the old one is released, so the previous profile stays installed
// while it is being built. Nothing is saved here, and the debug flag has no effect.
void PlayerManager::FillNewPlayer(const std::string& name, std::int32_t savegameSlotID, bool /*debugSettings*/) {
  if (!_Pool) {
    LE("PlayerManager: no named data pool");
    return;
  }
  std::shared_ptr<Player> player = CreateNewPlayer(name, savegameSlotID);
  // Releases the previous profile's subtree and its "data." namespaces.
  _Pool->Set<Player>(nullptr, PLAYER_NS);
  _Pool->Set<Player>(player, PLAYER_NS);
}

// ---- first-run gates ----

bool PlayerManager::OverrideIndicateLocation() const { return OverrideStartInitialDialog(); }

// False without a profile, so the opening dialog does not start before one is loaded.
bool PlayerManager::OverrideStartInitialDialog() const {
  std::shared_ptr<Player> player = _P();
  if (!player) {
    LE("PlayerManager: no profile loaded");
    return false;
  }
  return player->InitialDialogDone == 0;
}

// The flag and the places are set before the signals go out, because listeners may read both. The
// tutorial is opened last, after the indicators were told to update.
void PlayerManager::OverrideInitialDialogDone() {
  std::shared_ptr<Player> player = _P();
  if (!player) {
    LE("PlayerManager: no profile loaded");
    return;
  }
  player->InitialDialogDone = 1;
  UnlockAfterInitialDialog();
  Dispatch(SIG_ASSIGNMENT_UPDATE_INDICATORS);
  Dispatch(G::SIG_TUTORIAL_OPEN);
}

bool PlayerManager::OverrideStartTutorial() const {
  std::shared_ptr<Player> player = _P();
  if (!player) {
    LE("PlayerManager: no profile loaded");
    return false;
  }
  return player->TutorialDone == 0;
}

// Sets the flag first, so indicators updating on the signal already see the tutorial as done.
void PlayerManager::OverrideTutorialDone() {
  std::shared_ptr<Player> player = _P();
  if (!player) {
    LE("PlayerManager: no profile loaded");
    return;
  }
  player->TutorialDone = 1;
  Dispatch(SIG_ASSIGNMENT_UPDATE_INDICATORS);
}

// Can run again without harm to progress, since states are raised and not overwritten: an offered
// place goes from 0 to 1, while one already bought stays at max(2, 1) = 2.
void PlayerManager::UnlockAfterInitialDialog() {
  std::shared_ptr<Player> player = _P();
  if (!player || !player->PlayerStatistics || !player->PlayerStatistics->Places) {
    LE("PlayerManager: no profile loaded");
    return;
  }
  PlaceStatistics& places = *player->PlayerStatistics->Places;
  // Bought places (and places a later step opened) keep their state.
  auto raise = [&](std::span<const std::string_view> names, std::int32_t state) {
    for (std::string_view name : names)
      if (LocationStatistics* place = Place(places, name)) place->Unlocked = std::max(place->Unlocked, state);
  };
  // The order of these two calls does not matter, as the lists share no name.
  raise(kPlacesOpenedByDialog, kOpen);
  raise(kPlacesOfferedByDialog, kBuyable);
}
