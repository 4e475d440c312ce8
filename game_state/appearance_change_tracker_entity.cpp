/*
 * Counts edits by comparing a snapshot taken at the start with the live record at the end. The
 * avatar's snapshot spans OnEnabled to OnDisabled; the creature's spans the two signals, whose
 * callbacks are registered only while the object is enabled. _PA and _CA fetch the live records
 * from the data pool and give null when there is nothing to compare.
 */
#include "game_state/appearance_change_tracker_entity.h"

#include "creatures/creature.h"
#include "creatures/creature_appearance.h"
#include "creatures/player_appearance.h"
#include "engine/core/console.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/global_definitions.h"

namespace {
using G = GlobalDefinitions;
}  // namespace

std::shared_ptr<PlayerAppearance> AppearanceChangeTrackerEntity::_PA() const {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool || !pool->Exists(NS_APPEARANCE)) return nullptr;
  return pool->Get<PlayerAppearance>(NS_APPEARANCE);
}

std::shared_ptr<CreatureAppearance> AppearanceChangeTrackerEntity::_CA() const {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // The creature itself is checked as well as its entry, because the entry can exist and hold
  // null.
  if (!pool || !pool->Exists(NS_CURRENT_CREATURE) || !pool->Get<Creature>(NS_CURRENT_CREATURE)) return nullptr;
  return pool->Get<CreatureAppearance>(NS_CURRENT_CREATURE_APPEARANCE);
}

void AppearanceChangeTrackerEntity::OnEnabled() {
  std::shared_ptr<PlayerAppearance> avatar = _PA();
  // A copy is needed: the live record changes during editing, and comparing it with itself would
  // never show a difference.
  _AvatarOrig = avatar ? avatar->GetCopy() : nullptr;
  if (!avatar)
    engine::Console::Warning("AppearanceChangeTrackerEntity: no avatar appearance (no profile loaded?), nothing is counted");
  // Forgets an edit that was still open when the object was last disabled.
  _EditingCreature = false;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(G::SIG_ALLOW_CREATURE_MANIPULATION,
                              Callback::Bind(this, &AppearanceChangeTrackerEntity::OnEditCreature));
    signals->RegisterCallback(G::SIG_FORBID_CREATURE_MANIPULATION,
                              Callback::Bind(this, &AppearanceChangeTrackerEntity::OnStopEditCreature));
  }
}

void AppearanceChangeTrackerEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_ALLOW_CREATURE_MANIPULATION,
                                Callback::Bind(this, &AppearanceChangeTrackerEntity::OnEditCreature));
    signals->UnregisterCallback(G::SIG_FORBID_CREATURE_MANIPULATION,
                                Callback::Bind(this, &AppearanceChangeTrackerEntity::OnStopEditCreature));
  }
  std::shared_ptr<PlayerAppearance> avatar = _PA();
  // Both ends are needed, so a profile that appears or goes away during the visit counts nothing.
  if (!avatar || !_AvatarOrig) return;
  // Look and jewellery are tested separately, and each adds at most one per visit: three changes
  // of the look that leave a difference still count once.
  if (avatar->DiffersFrom(*_AvatarOrig)) NamedDataPoolIntHelper::AddOne(NS_AVATAR_APPEARANCE_CHANGED);
  if (avatar->JewelleryDiffersFrom(*_AvatarOrig)) NamedDataPoolIntHelper::AddOne(NS_AVATAR_JEWELLERY_CHANGED);
}

void AppearanceChangeTrackerEntity::OnEditCreature() {
  std::shared_ptr<CreatureAppearance> creature = _CA();
  // A null snapshot is meaningful: OnStopEditCreature reads it as an edit that began without a
  // creature.
  _CreatureOrig = creature ? creature->GetCopy() : nullptr;
  _EditingCreature = true;
}

void AppearanceChangeTrackerEntity::OnStopEditCreature() {
  if (!_EditingCreature) return;
  // Cleared before the creature is looked up, so the edit is over even if no creature is found.
  _EditingCreature = false;
  std::shared_ptr<CreatureAppearance> current = _CA();
  if (!current) return;
  if (_CreatureOrig) {
    if (current->DiffersFrom(*_CreatureOrig)) NamedDataPoolIntHelper::AddOne(NS_CREATURE_APPEARANCE_CHANGED);
    if (current->JewelleryDiffersFrom(*_CreatureOrig)) NamedDataPoolIntHelper::AddOne(NS_CREATURE_JEWELLERY_CHANGED);
  } else {
    // Editing began without a creature and ended with one: a new creature.
    NamedDataPoolIntHelper::AddOne(NS_CREATURE_APPEARANCE_CHANGED);
    // There is no earlier state to compare with, so both counters rise whatever the new creature
    // wears.
    NamedDataPoolIntHelper::AddOne(NS_CREATURE_JEWELLERY_CHANGED);
  }
}
