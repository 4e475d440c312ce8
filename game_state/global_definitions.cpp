/*
 * Builds the level and power-up tables at compile time and registers the game-wide signal names at
 * start-up. Small constexpr functions turn a handful of prices, start values and sticker ids into
 * full tables, which the definitions further down store as finished data. The signal list is
 * independent of them: a compile-time check guards it, and InitGlobalDefinitions walks it from
 * front to back. The tables can be read at any time, while registering the names needs the signal
 * service to exist first.
 */
#include "game_state/global_definitions.h"

#include <cstddef>
#include <iterator>

#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

namespace {

// Every game-wide signal, in the order InitGlobalDefinitions registers them.
constexpr std::array<std::string_view, 102> kGameWideSignals = {
    GlobalDefinitions::SIG_LOCA_CHANGED,
    GlobalDefinitions::SIG_ERROR_NO_CREATURE,
    GlobalDefinitions::SIG_DEBUG_RESET_QUESTS,
    GlobalDefinitions::SIG_DEBUG_UNLOCK_STICKERS,
    GlobalDefinitions::SIG_DEBUG_GIVE_GEMS,
    GlobalDefinitions::SIG_DEBUG_ADD_LEVEL,
    GlobalDefinitions::SIG_DEBUG_UNLOCK_RIDING_STICKER,
    GlobalDefinitions::SIG_START_GAME,
    GlobalDefinitions::SIG_NAME_ENTERED,
    GlobalDefinitions::SIG_CREATE_PROFILE,
    GlobalDefinitions::SIG_ABORT_LOAD_PROFILE,
    GlobalDefinitions::SIG_ALLOW_CREATURE_INTERACTION,
    GlobalDefinitions::SIG_FORBID_CREATURE_INTERACTION,
    GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION,
    GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION,
    GlobalDefinitions::SIG_DEACTIVATE_FOR_POPUPS,
    GlobalDefinitions::SIG_ACTIVATE_AFTER_POPUPS,
    GlobalDefinitions::SIG_CHANGE_LEVEL,
    GlobalDefinitions::SIG_LEVEL_CHANGED,
    GlobalDefinitions::SIG_LEVEL_ABOUT_TO_CHANGE,
    GlobalDefinitions::SIG_POPUP_CLOSED,
    GlobalDefinitions::SIG_CLOSE_POPUP,
    GlobalDefinitions::SIG_POPUP_CONFIRM_AND_CLOSE,
    GlobalDefinitions::SIG_OPEN_POPUP_YESNO,
    GlobalDefinitions::SIG_OPEN_POPUP_BUY,
    GlobalDefinitions::SIG_OPEN_POPUP_INFO,
    GlobalDefinitions::SIG_OPEN_POPUP_LEVELUP,
    GlobalDefinitions::SIG_OPEN_POPUP_ENTERTEXT,
    GlobalDefinitions::SIG_OPEN_POPUP_TASK_FINISHED,
    GlobalDefinitions::SIG_OPEN_POPUP_TASK_STARTED,
    GlobalDefinitions::SIG_OPEN_POPUP_POWERUPS,
    GlobalDefinitions::SIG_OPEN_POPUP_STICKER_FOUND,
    GlobalDefinitions::SIG_OPEN_POPUP_DAILY_GOAL,
    GlobalDefinitions::SIG_POPUP_SHOW_ERROR,
    GlobalDefinitions::SIG_POPUP_HIDE_ERROR,
    GlobalDefinitions::SIG_CACHE_POPUP_YESNO,
    GlobalDefinitions::SIG_CACHE_POPUP_BUY,
    GlobalDefinitions::SIG_CACHE_POPUP_INFO,
    GlobalDefinitions::SIG_CACHE_POPUP_LEVELUP,
    GlobalDefinitions::SIG_CACHE_POPUP_ENTERTEXT,
    GlobalDefinitions::SIG_CACHE_POPUP_TASK_FINISHED,
    GlobalDefinitions::SIG_CACHE_POPUP_POWERUPS,
    GlobalDefinitions::SIG_CACHE_POPUP_STICKER_FOUND,
    GlobalDefinitions::SIG_WORK_POPUP_CACHE,
    GlobalDefinitions::SIG_BACK,
    GlobalDefinitions::SIG_ENABLE_BACK,
    GlobalDefinitions::SIG_SETTINGS_PARENT_CONFIRMED,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_PROFILE,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_PARENT,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_INFO,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_HELP,
    GlobalDefinitions::SIG_SETTIGS_RATE_APP,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_DELETE_PROFILE,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_IMPRINT,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_PRIVACY,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_MOREABOUTAPP,
    GlobalDefinitions::SIG_SETTINGS_SWITCHTO_MORE_APPS,
    GlobalDefinitions::SIG_SETTINGS_CLOSE,
    GlobalDefinitions::SIG_SETTINGS_OPEN,
    GlobalDefinitions::SIG_SETTINGS_HAS_CLOSED,
    GlobalDefinitions::SIG_SETTIGNS_HAS_OPENED,
    GlobalDefinitions::SIG_TUTORIAL_CLOSE,
    GlobalDefinitions::SIG_TUTORIAL_PREV,
    GlobalDefinitions::SIG_TUTORIAL_NEXT,
    GlobalDefinitions::SIG_TUTORIAL_CLOSE_INTRO,
    GlobalDefinitions::SIG_TUTORIAL_OPEN,
    GlobalDefinitions::SIG_PREPARE_LOAD_PROFILE,
    GlobalDefinitions::SIG_DONE_LOAD_PROFILE,
    GlobalDefinitions::SIG_FAIL_LOAD_PROFILE,
    GlobalDefinitions::SIG_PROFILE_BLOCKER_VISIBLE,
    GlobalDefinitions::SIG_START_MUSIC,
    GlobalDefinitions::SIG_START_JUMP,
    GlobalDefinitions::SIG_JUMP_RISING,
    GlobalDefinitions::SIG_JUMP_RISE_TO_HOVER,
    GlobalDefinitions::SIG_JUMP_HOVER,
    GlobalDefinitions::SIG_JUMP_HOVER_TO_FALLING,
    GlobalDefinitions::SIG_START_TRIPLE_JUMP_EFFECT,
    GlobalDefinitions::SIG_FALLING,
    GlobalDefinitions::SIG_LANDING_WALK,
    GlobalDefinitions::SIG_LANDING_CANTER,
    GlobalDefinitions::SIG_LANDING_GALLOP,
    GlobalDefinitions::SIG_LANDING_HIT,
    GlobalDefinitions::SIG_HIT,
    GlobalDefinitions::SIG_WALK,
    GlobalDefinitions::SIG_CANTER,
    GlobalDefinitions::SIG_GALLOP,
    GlobalDefinitions::SIG_IDLE,
    GlobalDefinitions::SIG_DASH,
    GlobalDefinitions::SIG_FEED,
    GlobalDefinitions::SIG_PET,
    GlobalDefinitions::SIG_FEED_DONE,
    GlobalDefinitions::SIG_MAINBAR_MAP,
    GlobalDefinitions::SIG_MAINBAR_SCROLL,
    GlobalDefinitions::SIG_MAINBAR_GEMS,
    GlobalDefinitions::SIG_MAINBAR_SETTINGS,
    GlobalDefinitions::SIG_OPEN_SCROLL,
    GlobalDefinitions::SIG_CLOSE_SCROLL,
    GlobalDefinitions::SIG_SCROLL_HAS_CLOSED,
    GlobalDefinitions::SIG_SCROLL_HAS_OPENED,
    GlobalDefinitions::SIG_CREATURE_ANIM_FINISHED,
    GlobalDefinitions::SIG_SELECTION_HAS_CHANGED,
    GlobalDefinitions::SIG_OPEN_QUESTGIVER_AFTER_INITIAL_TUTORIAL,
};

// Compares each name with the ones before it, so every pair is checked once: 102 entries make 5151
// comparisons, all done by the compiler. Equality is on the whole text, so one name may be the
// beginning of another, as creature.feed is of creature.feed.done.
constexpr bool AllNamedAndDistinct() {
  for (std::size_t i = 0; i < kGameWideSignals.size(); ++i) {
    // An array with fewer initialisers than its size is filled up with empty views, so a row
    // removed without lowering the 102 ends up here.
    if (kGameWideSignals[i].empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kGameWideSignals[i] == kGameWideSignals[j]) return false;
  }
  return true;
}
// Stops the build on a gap or a duplicate; a list longer than the array size is already a compile
// error in the initialiser.
static_assert(AllNamedAndDistinct(), "a game-wide signal is missing or listed twice");

// Cost stored in a level's own row. It climbs until level 7 and stays at 1000 from there on; the
// rows for levels 2 to 6 add up to 2350.
constexpr std::int32_t CostOfLevel(std::int32_t level) {
  switch (level) {
    case 2: return 200;
    case 3: return 300;
    case 4: return 450;
    case 5: return 600;
    case 6: return 800;
    default: return 1000;
  }
}

// Levels without a sticker give -1. The steps are uneven: 25, 35, 45 and 55 have none, while from
// 60 on every fifth level has one.
constexpr std::int32_t StickerOfLevel(std::int32_t level) {
  // The sixteen level stickers.
  switch (level) {
    case 5: return 99;
    case 10: return 4;
    case 15: return 152;
    case 20: return 137;
    case 30: return 163;
    case 40: return 44;
    case 50: return 73;
    case 60: return 156;
    case 65: return 153;
    case 70: return 144;
    case 75: return 123;
    case 80: return 168;
    case 85: return 131;
    case 90: return 150;
    case 95: return 92;
    case 100: return 121;
    default: return -1;
  }
}

constexpr std::int32_t kGemsPerLevel = 20;

// Puts level n at index n - 1, so level 5 becomes table[4] = {5, 600, 20, 99} and level 100 is
// table[99]. That leaves index 100 for the closing row.
constexpr GlobalDefinitions::PlayerLevelTable BuildPlayerLevels() {
  GlobalDefinitions::PlayerLevelTable table{};
  // Written by hand because CostOfLevel would charge 1000 for level 1 and the loop would add gems;
  // the starting level costs and pays nothing.
  table[0] = {1, 0, 0, -1};
  for (std::int32_t level = 2; level <= GlobalDefinitions::PLAYER_LEVEL_MAX; ++level) {
    table[level - 1] = {level, CostOfLevel(level), kGemsPerLevel, StickerOfLevel(level)};
  }
  // Serves the levels above 100 at a flat cost of 1000, with 20 gems and no sticker; its Level is
  // -1 because it stands for no single level.
  table[GlobalDefinitions::PLAYER_LEVEL_MAX] = {-1, 1000, kGemsPerLevel, -1};
  return table;
}

// Level 0 is free and every later level costs the same; the value starts at
// `first` and climbs by one per level.
constexpr std::int32_t kUpgradeCost = 50;

// With first = 3 the rows are {0, 3}, {50, 4} and so on up to {50, 13}, so all ten upgrades
// together cost 500.
constexpr GlobalDefinitions::UpgradeTable BuildUpgrades(std::int32_t first) {
  GlobalDefinitions::UpgradeTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {i == 0 ? 0 : kUpgradeCost, first + static_cast<std::int32_t>(i)};
  }
  return table;
}

constexpr GlobalDefinitions::UpgradeTable BuildHeadStart() {
  // Head start is worth nothing at level 0 and does not climb evenly.
  constexpr std::int32_t values[] = {0, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000};
  // Ties the hand-written values to the table size; without it, values beyond a lowered
  // MAX_POWERUP_LEVELS would be dropped unnoticed.
  static_assert(std::size(values) == GlobalDefinitions::MAX_POWERUP_LEVELS + 1);
  GlobalDefinitions::UpgradeTable table{};
  // Prices follow the same rule as in BuildUpgrades: level 1 is {50, 300} and level 10 is {50,
  // 2000}.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {i == 0 ? 0 : kUpgradeCost, values[i]};
  return table;
}

}  // namespace

// With constinit the compiler rejects a table it cannot compute in advance, so no static
// initialiser in another file can read it before it is filled.
constinit const GlobalDefinitions::PlayerLevelTable GlobalDefinitions::PLAYER_LEVEL = BuildPlayerLevels();
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::BOOST_LEVELS = BuildUpgrades(3);
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::MAGNET_LEVELS = BuildUpgrades(3);
// Starts two higher than the boost and magnet tables and runs from 5 to 15.
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::SPRING_LEVELS = BuildUpgrades(5);
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::DASH_ARROW_LEVELS = BuildUpgrades(3);
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::STARTING_LIVES_LEVELS = BuildUpgrades(2);
constinit const GlobalDefinitions::UpgradeTable GlobalDefinitions::HEADSTART_LEVELS = BuildHeadStart();

void GlobalDefinitions::InitGlobalDefinitions() {
  // InstallGameState queues this call as a start-up step instead of making it directly, because
  // the locator must already be able to supply the service.
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) {
    // Start-up order is broken; registering nothing is the only safe answer.
    CS::LE("GlobalDefinitions: no signal service, game-wide signals not registered!");
    // The caller gets no result, so the log line is the only sign that the names are missing.
    return;
  }
  for (std::string_view name : kGameWideSignals) signals->RegisterNamespace(name);
}
