#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game_state/global_definitions.h"

class ILogger;
class INamedDataPool;
class IIHierarchicalSignalService;
class SimpleStringCacheManager;
class ILoca;
class CreatureManager;
class StickerManager;
struct Player;
struct PlayerProgress;

// The game service around the loaded player record (CS::PM): builds a new
// profile's record with every default, turns collected points into levels
// through level-up popups, answers the six power-ups' values and prices, and
// holds the first-run gates of the opening dialog and the tutorial.
//
// Every operation but FillNewPlayer works on the record at "Game.Player";
// without one it logs and answers a neutral value (0, -1 or false).
//
// Power-up levels outside 0..MAX_POWERUP_LEVELS (a damaged save file) are
// read as the nearest level of the table.
class PlayerManager {
 public:
  static constexpr std::string_view PLAYER_NS = "Game.Player";
  // The quest service's signal to refresh the quest markers.
  static constexpr std::string_view SIG_ASSIGNMENT_UPDATE_INDICATORS = "assignment.step.indicators";

  // Localisation keys of the level-up and sticker-found popups.
  static constexpr std::string_view TR_LEVEL_UP_TEXT = "lbl:lvlup:level";
  static constexpr std::string_view TR_STICKER_FOUND_TITLE = "lbl:sticker:found:title";
  static constexpr std::string_view TR_STICKER_FOUND_TEXT = "lbl:val:sticker:found:text";

  // Keeps the collaborators, nothing else. The creature manager may be none
  // (it is kept for the roster's later use). `loca` is the localisation
  // service (Loca, registered as ILoca by the presentation layer); without
  // one the texts come from CS::TR and keep their placeholders.
  PlayerManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* nsSvc,
                SimpleStringCacheManager* sscm, ILoca* loca, CreatureManager* creatureManager,
                StickerManager* stickerManager);

  // ---- power-ups: value at the current level, value and price of the next ----
  std::int32_t BoostValue() const;
  std::int32_t Next_BoostValue() const;
  std::int32_t Cost_NextBoostValue() const;
  std::int32_t ArrowValue() const;
  std::int32_t Next_ArrowValue() const;
  std::int32_t Cost_NextArrowValue() const;
  std::int32_t SpringValue() const;
  std::int32_t Next_SpringValue() const;
  std::int32_t Cost_NextSpringValue() const;
  std::int32_t StarMagnetValue() const;
  std::int32_t Next_StarMagnetValue() const;
  std::int32_t Cost_NextStarMagnetValue() const;
  std::int32_t StartingLivesValue() const;
  std::int32_t Next_StartingLivesValue() const;
  std::int32_t Cost_NextStartingLivesValue() const;
  std::int32_t HeadStartValue() const;
  std::int32_t Next_HeadStartValue() const;
  std::int32_t Cost_NextHeadStartValue() const;

  // Points the next level costs; -1 when the table has no row for it.
  std::int32_t GetPointsToNextLevel() const;
  // When the points reach the next level's cost, queues its level-up popup
  // (and a sticker-found popup for a level that pays a sticker, unlocked at
  // once) and asks the controller to work off its queue. Points, gems and the
  // level change only when the level-up popup is answered. Nothing while a
  // queued or open popup still has to change the points.
  void TestLevelUp();
  // Raises the points (and the points total) to what the next level costs,
  // without change signals, then TestLevelUp.
  void DEBUG_AddLevel();
  // Installs a complete new record at "Game.Player" (after releasing the
  // previous one). `debugSettings` asks for developer defaults; none are
  // defined, so the record is the same either way (the profile screen passes
  // false).
  void FillNewPlayer(const std::string& name, std::int32_t savegameSlotID, bool debugSettings = false);

  // ---- first-run gates (written into the record directly, no signals) ----
  bool OverrideIndicateLocation() const;
  bool OverrideStartInitialDialog() const;
  void OverrideInitialDialogDone();
  bool OverrideStartTutorial() const;
  void OverrideTutorialDone();
  // Opens and offers the places of the world after the opening dialog. A
  // place already further on keeps its state: states only ever rise.
  void UnlockAfterInitialDialog();

  // The complete record of a new player, as FillNewPlayer installs it.
  static std::shared_ptr<Player> CreateNewPlayer(const std::string& name, std::int32_t savegameSlotID);

 private:
  std::shared_ptr<Player> _P() const;
  std::shared_ptr<PlayerProgress> _PP() const;
  // The row of the power-up table at `level`, and the one after it (the last
  // row again at the end of the table).
  static const UpgradeLevel& Row(const GlobalDefinitions::UpgradeTable& table, std::int32_t level);
  static const UpgradeLevel& NextRow(const GlobalDefinitions::UpgradeTable& table, std::int32_t level);
  // The progress level field of a power-up, 0 without a profile.
  std::int32_t Level(std::int32_t PlayerProgress::*field) const;
  // The row leading to `next` (the closing row above PLAYER_LEVEL_MAX).
  static const PlayerLevel* LevelRow(std::int32_t next);
  // Loca.TR of `key` with one placeholder.
  std::string Translate(std::string_view key, std::string_view placeholder, const std::string& value) const;
  void LE(const std::string& msg) const;
  void Dispatch(std::string_view signal) const;

  ILogger* _Logger;
  INamedDataPool* _Pool;
  IIHierarchicalSignalService* _NSSvc;
  SimpleStringCacheManager* _SSCM;
  ILoca* _L;
  CreatureManager* _CM;
  StickerManager* _SM;
};
