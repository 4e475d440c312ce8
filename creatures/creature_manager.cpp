/*
 * Creates, removes, selects and counts the creatures of ten stable boxes, with the data pool as
 * the store. A box is reached through a text key, and an owned box without a creature is a key
 * that exists but holds null. Adding and deleting change the box first and count afterwards, so
 * the stored totals match the new state. Beside the pool the class keeps the number of the current
 * creature's box, where 0 means none; Reset finds it again from the pool.
 */
#include "creatures/creature_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "creatures/appearance_item.h"
#include "creatures/creature.h"
#include "creatures/creature_appearance.h"
#include "creatures/e_appearance_materials.h"
#include "creatures/e_creature_style.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"

namespace {
// Boxes are numbered from 1 to this value, so the loops start at 1 and include it.
constexpr int kBoxes = 10;

// A part's key segment, which must match the field name in CreatureAppearance, and the style a new
// creature starts with.
struct DefaultPart {
  std::string_view part;
  ECreatureStyle asset;
};
// In the order the defaults are written.
constexpr DefaultPart kDefaultParts[] = {
    {"Koerper", ECreatureStyle::Body1},
    {"Fesselschmuck", ECreatureStyle::Fesselschmuck_None},
    {"Tattoo", ECreatureStyle::TattooLand3},
    {"Fluegel", ECreatureStyle::Fluegel_None},
    {"Horn", ECreatureStyle::Horn1},
    {"Kopfschmuck", ECreatureStyle::Kopfschmuck_None},
    {"Maehne", ECreatureStyle::Maehne1},
    {"Schweif", ECreatureStyle::Schweif1},
};
}  // namespace

CreatureManager::CreatureManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* signals,
                                 DateTimeManager* clock, SimpleIntCacheManager* intCache)
    : _Logger(logger), _Pool(pool), _NSSvc(signals), _DTM(clock), _SICM(intCache) {
  // Without a signal service the manager still works on the pool; only the popup namespaces are
  // not registered.
  if (!_NSSvc) return;
  for (std::string_view ns : {SIG_SHOW_RETIRE_CREATURE_POPUP, SIG_RETIRE_CREATURE, SIG_DONOT_RETIRE_CREATURE,
                              SIG_RETIRE_CREATURE_POPUP_CLOSED})
    _NSSvc->RegisterNamespace(ns);
}

// Does not check the range, so callers pass 1 to kBoxes.
std::string CreatureManager::CreatureKey(int box) {
  return std::string(NS_STABLE_BOX) + std::to_string(box) + ".Creature";
}

// Both tests are needed, because the key of an owned empty box exists too. Callers must have
// checked _Pool.
bool CreatureManager::HoldsCreature(const std::string& creatureNS) {
  return _Pool->Exists(creatureNS) && _Pool->Get<Creature>(creatureNS) != nullptr;
}

// Skips the write when the stored number is already right. Callers must have checked _Pool.
void CreatureManager::WriteIntIfChanged(std::string_view key, std::int32_t value) {
  if (_Pool->Get<std::int32_t>(key) != value) _Pool->Set<std::int32_t>(value, key);
}

void CreatureManager::Reset() {
  // Cleared first: the number would otherwise survive from the previous
  // profile and name a box that holds another creature, or none.
  _CurrentCreatureBox = 0;
  if (!_Pool || !_Pool->Exists(NS_CURRENT_CREATURE)) return;
  const std::shared_ptr<Creature> current = _Pool->Get<Creature>(NS_CURRENT_CREATURE);
  // No current creature is never "the same object" as an empty box.
  if (!current) return;
  for (int n = 1; n <= kBoxes; ++n) {
    const std::string key = CreatureKey(n);
    if (!_Pool->Exists(key)) continue;
    // Compares the shared pointers, so another creature with the same name and race does not
    // match. If no box matches, the number stays 0.
    if (_Pool->Get<Creature>(key) == current) {
      _CurrentCreatureBox = n;
      return;
    }
  }
}

bool CreatureManager::AddCreature(const std::string& creatureNS) {
  if (!_Pool) return false;
  // A key outside the record (a box not owned) would hold a creature the
  // save file never sees.
  if (!_Pool->Exists(creatureNS)) {
    LE("AddCreature: no stable box at " + creatureNS);
    return false;
  }
  if (_Pool->Get<Creature>(creatureNS)) {
    LE("AddCreature: " + creatureNS + " already holds a creature");
    return false;
  }
  // The record is completed with all eight parts before it goes into the pool, because the default
  // values are then written through keys that lead into those parts.
  auto creature = std::make_shared<Creature>();
  creature->Race = static_cast<std::int32_t>(ECreatureRace::Land);
  creature->Name = std::string(DEFAULT_NAME);
  creature->RaceInitiallySelected = 0;
  creature->Appearance = std::make_shared<CreatureAppearance>();
  for (std::shared_ptr<AppearanceItem>* part :
       {&creature->Appearance->Koerper, &creature->Appearance->Tattoo, &creature->Appearance->Schweif,
        &creature->Appearance->Maehne, &creature->Appearance->Horn, &creature->Appearance->Fluegel,
        &creature->Appearance->Kopfschmuck, &creature->Appearance->Fesselschmuck})
    *part = std::make_shared<AppearanceItem>();
  _Pool->Set<Creature>(creature, creatureNS);
  SetDefaultAppearance(creatureNS);

  const std::int32_t ownedMax = _Pool->Get<std::int32_t>(NS_OWNED_MAX);
  // Counted after the creature is stored, so it is included. With a maximum of 3, going from two
  // creatures to three leaves the maximum alone, and a fourth raises it to 4.
  const int count = GetNumberOfCreatures();
  _Pool->Set<std::int32_t>(count, NS_OWNED_CURRENT);
  if (count > ownedMax) _Pool->Set<std::int32_t>(count, NS_OWNED_MAX);
  WriteIntIfChanged(NS_TYPES_IN_STABLES, GetNumberOfDifferentCreatureRaces());
  return true;
}

// The creature first gets the default name, which is then overwritten. If the first step refuses,
// no name is written, so a creature already in the box keeps its own.
bool CreatureManager::AddCreature(const std::string& creatureNS, const std::string& name) {
  if (!AddCreature(creatureNS)) return false;
  _Pool->Set<std::string>(name, creatureNS + ".Name");
  return true;
}

// Writes five values for each of eight parts, 40 in all, over whatever was there. A key looks like
// creatureNS + ".Appearance.Horn.Asset". The parts differ in style but share the same three
// colours and material.
void CreatureManager::SetDefaultAppearance(const std::string& creatureNS) {
  if (!_Pool) return;
  constexpr auto kColor1 = static_cast<std::int32_t>(EColors::HellBlau);
  constexpr auto kColor2 = static_cast<std::int32_t>(EColors::Weiss);
  constexpr auto kColor3 = static_cast<std::int32_t>(EColors::Gruen);
  constexpr auto kMaterial = static_cast<std::int32_t>(EAppearanceMaterials::Default);
  for (const DefaultPart& part : kDefaultParts) {
    const std::string prefix = creatureNS + ".Appearance." + std::string(part.part) + ".";
    _Pool->Set<std::int32_t>(static_cast<std::int32_t>(part.asset), prefix + "Asset");
    _Pool->Set<std::int32_t>(kColor1, prefix + "Color1");
    _Pool->Set<std::int32_t>(kColor2, prefix + "Color2");
    _Pool->Set<std::int32_t>(kColor3, prefix + "Color3");
    _Pool->Set<std::int32_t>(kMaterial, prefix + "MaterialConfig");
  }
}

void CreatureManager::DelCreature(const std::string& creatureNS) {
  if (!_Pool) return;
  // Stores null and keeps the key, so the box stays owned and can take a new creature.
  // NS_OWNED_MAX is not lowered, since it records the highest count reached.
  _Pool->Set<Creature>(nullptr, creatureNS);
  WriteIntIfChanged(NS_OWNED_CURRENT, GetNumberOfCreatures());
  WriteIntIfChanged(NS_TYPES_IN_STABLES, GetNumberOfDifferentCreatureRaces());
}

void CreatureManager::SetCurrentCreature(const std::string& creatureNS) {
  if (!_Pool) return;
  std::shared_ptr<Creature> creature;
  // An empty or unknown key leaves the pointer null, which clears the current creature instead of
  // keeping the previous one.
  if (!creatureNS.empty() && _Pool->Exists(creatureNS)) creature = _Pool->Get<Creature>(creatureNS);
  _Pool->Set<Creature>(creature, NS_CURRENT_CREATURE);
  // An owned empty box gives no current creature, hence no box either.
  if (creature) {
    SetCurrentCreatureBoxNumber(creatureNS);
  } else {
    _CurrentCreatureBox = 0;
  }
}

void CreatureManager::SetCurrentCreatureBoxNumber(const std::string& creatureBoxNS) {
  _CurrentCreatureBox = 0;
  if (creatureBoxNS.empty()) return;
  for (int n = 1; n <= kBoxes; ++n) {
    // Including ".Creature" in the ending keeps 1 and 10 apart: "Box10.Creature" does not end with
    // "Box1.Creature". A key that fits no box leaves the number at 0.
    if (creatureBoxNS.ends_with("Box" + std::to_string(n) + ".Creature")) {
      _CurrentCreatureBox = n;
      return;
    }
  }
}

bool CreatureManager::HasCreatureOfRace(ECreatureRace race) {
  if (!_Pool) return false;
  for (int n = 1; n <= kBoxes; ++n) {
    const std::string key = CreatureKey(n);
    // The box is tested first, so that no race is read for one without a creature.
    if (HoldsCreature(key) && _Pool->Get<std::int32_t>(key + ".Race") == static_cast<std::int32_t>(race)) return true;
  }
  return false;
}

int CreatureManager::GetNumberOfCreatures() {
  if (!_Pool) return 0;
  int count = 0;
  for (int n = 1; n <= kBoxes; ++n)
    if (HoldsCreature(CreatureKey(n))) ++count;
  return count;
}

// Counts each race once: boxes with races 1, 2 and 1 give 2. Empty boxes add nothing.
int CreatureManager::GetNumberOfDifferentCreatureRaces() {
  if (!_Pool) return 0;
  std::vector<std::int32_t> seen;
  for (int n = 1; n <= kBoxes; ++n) {
    const std::string key = CreatureKey(n);
    if (!HoldsCreature(key)) continue;
    const std::int32_t race = _Pool->Get<std::int32_t>(key + ".Race");
    if (std::find(seen.begin(), seen.end(), race) == seen.end()) seen.push_back(race);
  }
  return static_cast<int>(seen.size());
}

// Clears the selection in the pool; the creature stays in its box and the totals do not change.
void CreatureManager::DelCurrentCreature() {
  if (_Pool) _Pool->Set<Creature>(nullptr, NS_CURRENT_CREATURE);
}

// The colour plays no part in the answer, which is true whenever there is a current creature.
bool CreatureManager::IsColorEligible(EColors) {
  return _Pool && _Pool->Exists(NS_CURRENT_CREATURE) && _Pool->Get<Creature>(NS_CURRENT_CREATURE) != nullptr;
}

// Without a logger the message is dropped.
void CreatureManager::LW(const std::string& msg) {
  if (_Logger) _Logger->LogWarning("CreatureEManager - " + msg);
}

void CreatureManager::LE(const std::string& msg) {
  if (_Logger) _Logger->LogError("CreatureEManager - " + msg);
}
