/*
 * Turns an item dropped on the creature into one feeding and holds back the next until the
 * creature is done. Two flags gate OnInteract: _InteractionAllowed follows the allow and forbid
 * signals together with the collider, and _CreatureReady is cleared by a feeding and set again by
 * OnCreatureAnimFinished. The selected item's number goes through FoodOf, which picks the pool
 * keys, and from there to the counters, the stock, the sound and the quest signal. The callbacks
 * are attached in OnEnabled and detached in OnDisabled, so the signals reach the entity only while
 * it is enabled.
 */
#include "presentation/creatures/give_food_entity.h"

#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/creatures/pet_entity.h"

namespace {
using G = GlobalDefinitions;
// The held item's values of the five foods.
constexpr std::int32_t kBlaubeere = 55;
constexpr std::int32_t kPilze = 56;
constexpr std::int32_t kKristallwasser = 57;
constexpr std::int32_t kGlanzbirne = 58;
constexpr std::int32_t kMeeresbluete = 59;
}  // namespace

void GiveFoodEntity::OnCreated() { _BC = engine::Handle<engine::Collider2D>(GetComponent<engine::Collider2D>()); }

void GiveFoodEntity::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    // Two signals end a feeding through the same method; whichever comes second finds
    // _CreatureReady already set and does nothing.
    signals->RegisterCallback(G::SIG_FEED_DONE, Callback::Bind(this, &GiveFoodEntity::OnCreatureAnimFinished));
    signals->RegisterCallback(G::SIG_CREATURE_ANIM_FINISHED,
                              Callback::Bind(this, &GiveFoodEntity::OnCreatureAnimFinished));
    signals->RegisterCallback(G::SIG_ALLOW_CREATURE_INTERACTION,
                              Callback::Bind(this, &GiveFoodEntity::OnAllowInteraction));
    signals->RegisterCallback(G::SIG_FORBID_CREATURE_INTERACTION,
                              Callback::Bind(this, &GiveFoodEntity::OnForbidInteraction));
  }
}

void GiveFoodEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    // Each pair of signal and method matches one in OnEnabled; a callback added there needs its
    // counterpart here.
    signals->UnregisterCallback(G::SIG_FEED_DONE, Callback::Bind(this, &GiveFoodEntity::OnCreatureAnimFinished));
    signals->UnregisterCallback(G::SIG_CREATURE_ANIM_FINISHED,
                                Callback::Bind(this, &GiveFoodEntity::OnCreatureAnimFinished));
    signals->UnregisterCallback(G::SIG_ALLOW_CREATURE_INTERACTION,
                                Callback::Bind(this, &GiveFoodEntity::OnAllowInteraction));
    signals->UnregisterCallback(G::SIG_FORBID_CREATURE_INTERACTION,
                                Callback::Bind(this, &GiveFoodEntity::OnForbidInteraction));
  }
}

void GiveFoodEntity::OnAllowInteraction() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // Exists is asked before Get, and a missing pool, key or creature counts as not allowed. The
  // collider takes the same result, so an allow signal without a current creature switches it off.
  _InteractionAllowed = pool && pool->Exists(CreatureManager::NS_CURRENT_CREATURE) &&
                        pool->Get<Creature>(CreatureManager::NS_CURRENT_CREATURE) != nullptr;
  if (engine::Collider2D* bc = _BC.Get()) bc->SetEnabled(_InteractionAllowed);
}

void GiveFoodEntity::OnForbidInteraction() {
  _InteractionAllowed = false;
  if (engine::Collider2D* bc = _BC.Get()) bc->SetEnabled(false);
}

// The result points at this entity's own key strings instead of copying them, so it must not
// outlive the entity. For 57 the general key is WaterGivenNS; the other four foods share
// FoodGivenNS.
std::optional<GiveFoodEntity::Food> GiveFoodEntity::FoodOf(std::int32_t item) const {
  switch (item) {
    case kBlaubeere:
      return Food{&FoodGivenNS, &BlaubeerenGivenNS, &BlaubeerenUsedNS, &BlaubeerenNS, "Blaubeeren"};
    case kPilze:
      return Food{&FoodGivenNS, &PilzeGivenNS, &PilzeUsedNS, &PilzeNS, "Pilze"};
    case kKristallwasser:
      return Food{&WaterGivenNS, &KristallwasserGivenNS, &KristallwasserUsedNS, &KristallwasserNS, "Kristallwasser"};
    case kGlanzbirne:
      return Food{&FoodGivenNS, &GlanzbirneGivenNS, &GlanzbirneUsedNS, &GlanzbirneNS, "Glanzbirne"};
    case kMeeresbluete:
      return Food{&FoodGivenNS, &MeeresbluetenGivenNS, &MeeresbluetenUsedNS, &MeeresbluetenNS, "Meeresblueten"};
    default:
      return std::nullopt;
  }
}

void GiveFoodEntity::OnInteract() {
  if (!_InteractionAllowed || !_CreatureReady) return;
  const std::int32_t item = NamedDataPoolIntHelper::Get(SelectedItemNS);
  const std::optional<Food> food = FoodOf(item);
  // A food that is used up cannot be eaten: no clip, no counts, and the
  // stock stays, so the panel sends the icon back.
  if (food && NamedDataPoolIntHelper::Get(*food->stock) <= 0) {
    CS::LW(std::string("GiveFoodEntity - no ") + food->name + " left; nothing is fed");
    return;
  }
  // Cleared before the feed signal goes out, so that a finish signal raised during the dispatch is
  // not overwritten afterwards.
  _CreatureReady = false;
  if (engine::ParticleSystem* hearts = Effect_Hearts.Get()) hearts->Play();
  IIHierarchicalSignalService* signals = CS::NSSvc();
  // Any held item: the creature starts eating before the item is looked at.
  if (signals) signals->Dispatch(G::SIG_FEED);
  // An item outside 55 to 59, such as 60, has started the hearts and the eating by now, but
  // touches no counter, stock or sound.
  if (!food) return;
  AddOne(*food->general);
  AddOne(*food->given);
  AddOne(*food->used);
  SubOne(*food->stock);
  if (SoundManager* sound = CS::SM()) {
    const std::shared_ptr<engine::AudioClip>& clip = item == kKristallwasser ? DrinkSFX : EatSFX;
    if (clip) sound->PlayInterfaceButDoNotBreak(clip);
  }
  // Sent after the counters and the stock have changed, so quests that read them on this signal
  // find the new values.
  if (signals) signals->Dispatch(PetEntity::SIG_ASSIGNMENT_UPDATE);
}

void GiveFoodEntity::OnCreatureAnimFinished() {
  if (_CreatureReady) return;
  _CreatureReady = true;
  if (engine::ParticleSystem* hearts = Effect_Hearts.Get()) hearts->Stop();
}

void GiveFoodEntity::AddOne(std::string_view ns) { NamedDataPoolIntHelper::AddOne(ns); }

void GiveFoodEntity::SubOne(std::string_view ns) { NamedDataPoolIntHelper::Add(ns, -1, 0); }
