#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "creatures/e_colors.h"
#include "creatures/e_creature_race.h"

class DateTimeManager;
class IIHierarchicalSignalService;
class ILogger;
class INamedDataPool;
class SimpleIntCacheManager;

// The player's roster of riding creatures. Holds no creature of its own:
// every creature lives in a stable box of the loaded player record and is
// read and written through the named data pool. Its one state is the number
// of the box whose creature is current, recomputed by Reset after every
// profile load or creation.
class CreatureManager {
 public:
  // Registered; nothing sends or hears them yet.
  static constexpr std::string_view SIG_SHOW_RETIRE_CREATURE_POPUP = "CM.showRetireCreaturePopup";
  static constexpr std::string_view SIG_RETIRE_CREATURE = "CM.retireCreature";
  static constexpr std::string_view SIG_DONOT_RETIRE_CREATURE = "CM.donotRetireCreature";
  static constexpr std::string_view SIG_RETIRE_CREATURE_POPUP_CLOSED = "CM.retireCreaturePopupClosed";

  // Always the very object of the current box's creature, never a copy.
  static constexpr std::string_view NS_CURRENT_CREATURE = "Game.Player.CurrentCreature";
  // Box N's creature is at NS_STABLE_BOX + N + ".Creature".
  static constexpr std::string_view NS_STABLE_BOX = "Game.Player.Stable.Box";
  static constexpr std::string_view NS_OWNED_CURRENT = "Game.Player.PlayerStatistics.Creature.OwnedCurrent";
  static constexpr std::string_view NS_OWNED_MAX = "Game.Player.PlayerStatistics.Creature.OwnedMax";
  static constexpr std::string_view NS_TYPES_IN_STABLES = "Game.Player.PlayerStatistics.Creature.TypesInStables";
  // What a new creature is called until it is named.
  static constexpr std::string_view DEFAULT_NAME = "...";

  // Registers the four "CM." namespaces. The clock and the int cache are kept
  // for the roster's later use; no operation reads them yet.
  CreatureManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* signals, DateTimeManager* clock,
                  SimpleIntCacheManager* intCache);

  // Finds the box whose creature is the current creature object; 0 when none
  // is (also when there is no current creature), so a profile switch never
  // keeps the previous profile's box number.
  void Reset();

  // Stores a new default creature at a box creature key and updates the
  // statistics. Refused (logged, false) when the key is not an owned box's
  // creature key or the box already holds a creature: a creature is never
  // overwritten.
  bool AddCreature(const std::string& creatureNS);
  // The same, then writes the name.
  bool AddCreature(const std::string& creatureNS, const std::string& name);
  // The 40 default appearance values under creatureNS + ".Appearance.".
  void SetDefaultAppearance(const std::string& creatureNS);
  // Empties the box and updates the statistics (OwnedMax is never lowered).
  // Leaves the current creature alone: the caller clears it first.
  void DelCreature(const std::string& creatureNS);
  // Makes the creature at the key current, with its box number. An empty or
  // unknown key, or a box without a creature, leaves none current and the
  // number 0.
  void SetCurrentCreature(const std::string& creatureNS);
  // The box number from the key's ending ("Box1.Creature" .. "Box10.Creature"),
  // 0 for an empty key or no match.
  void SetCurrentCreatureBoxNumber(const std::string& creatureBoxNS);

  bool HasCreatureOfRace(ECreatureRace race);
  // Boxes 1 to 10 holding a creature; owned empty boxes do not count.
  int GetNumberOfCreatures();
  // Different races among the creatures of boxes 1 to 10.
  int GetNumberOfDifferentCreatureRaces();
  // Writes none to the current creature; the box number stays.
  void DelCurrentCreature();
  // Whether a creature is current; the colour is not consulted.
  bool IsColorEligible(EColors color);

  std::int32_t CurrentCreatureBox() const { return _CurrentCreatureBox; }

  void LW(const std::string& msg);
  void LE(const std::string& msg);

  static std::string CreatureKey(int box);

 private:
  // The box holds a creature (key present, value not none).
  bool HoldsCreature(const std::string& creatureNS);
  void WriteIntIfChanged(std::string_view key, std::int32_t value);

  std::int32_t _CurrentCreatureBox = 0;
  ILogger* _Logger;
  INamedDataPool* _Pool;
  IIHierarchicalSignalService* _NSSvc;
  DateTimeManager* _DTM;
  SimpleIntCacheManager* _SICM;
};
