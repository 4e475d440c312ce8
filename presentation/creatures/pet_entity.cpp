/*
 * Turns touches on the creature into petting signals, sound and particles, and into one counted
 * pet at most until OnCreated runs again. The TouchClick events arrive in OnDown, OnHold and OnUp;
 * the first two pass through OnInteract, which adds up _PetTime, and OnUp judges the total when
 * the finger lifts. OnCreated has to look up the TouchClick before OnEnabled can connect to it. A
 * held item or a forbid signal keeps a touch from adding time.
 */
#include "presentation/creatures/pet_entity.h"

#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/touch_click.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/sound_manager.h"

namespace {
using G = GlobalDefinitions;
}  // namespace

void PetEntity::OnCreated() {
  _TC = engine::Handle<TouchClick>(GetComponent<TouchClick>());
  _BC = engine::Handle<engine::Collider2D>(GetComponent<engine::Collider2D>());
  if (TouchClick* tc = _TC.Get()) tc->TargetColliders = true;
  if (!_TC) CS::LE("PetEntity - no TouchClick on " + GetGameObject()->Name() + "; the creature cannot be stroked");
  _PetTime = 0.f;
  _InteractionAllowed = false;
  _Pet = false;
}

void PetEntity::OnEnabled() {
  if (TouchClick* tc = _TC.Get()) {
    // The handlers capture a handle rather than this, and look the entity up at each event, so an
    // event that comes after the entity is gone does nothing.
    const engine::Handle<PetEntity> self(this);
    _downId = tc->Down.Connect([self](engine::Vector3 p) {
      if (PetEntity* pet = self.Get()) pet->OnDown(p);
    });
    _holdId = tc->Hold.Connect([self](engine::Vector3 p) {
      if (PetEntity* pet = self.Get()) pet->OnHold(p);
    });
    _upId = tc->Up.Connect([self](engine::Vector3 p) {
      if (PetEntity* pet = self.Get()) pet->OnUp(p);
    });
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(G::SIG_ALLOW_CREATURE_INTERACTION, Callback::Bind(this, &PetEntity::OnAllowInteraction));
    signals->RegisterCallback(G::SIG_FORBID_CREATURE_INTERACTION,
                              Callback::Bind(this, &PetEntity::OnForbidInteraction));
  }
}

void PetEntity::OnDisabled() {
  // The ids stored by OnEnabled are what detaches the handlers; without this, enabling again would
  // connect a second set and count each frame of stroking twice.
  if (TouchClick* tc = _TC.Get()) {
    tc->Down.Disconnect(_downId);
    tc->Hold.Disconnect(_holdId);
    tc->Up.Disconnect(_upId);
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_ALLOW_CREATURE_INTERACTION,
                                Callback::Bind(this, &PetEntity::OnAllowInteraction));
    signals->UnregisterCallback(G::SIG_FORBID_CREATURE_INTERACTION,
                                Callback::Bind(this, &PetEntity::OnForbidInteraction));
  }
}

// Unlike GiveFoodEntity, this does not ask whether a creature is current.
void PetEntity::OnAllowInteraction() {
  _InteractionAllowed = true;
  if (engine::Collider2D* bc = _BC.Get()) bc->SetEnabled(true);
}

void PetEntity::OnForbidInteraction() {
  _InteractionAllowed = false;
  if (engine::Collider2D* bc = _BC.Get()) bc->SetEnabled(false);
}

void PetEntity::MoveFondle(engine::Vector3 position) {
  if (engine::ParticleSystem* fondle = Effect_Fondle.Get())
    fondle->GetGameObject()->GetTransform().SetPosition(position);
}

void PetEntity::OnDown(engine::Vector3 position) {
  if (engine::ParticleSystem* hearts = Effect_Hearts.Get()) hearts->Play();
  if (engine::ParticleSystem* fondle = Effect_Fondle.Get()) fondle->Play();
  MoveFondle(position);
  OnInteract();
}

void PetEntity::OnHold(engine::Vector3 position) {
  MoveFondle(position);
  OnInteract();
}

void PetEntity::OnInteract() {
  // A held item is on its way to the creature: this touch is a drag, not a stroke.
  if (NamedDataPoolIntHelper::Get(SelectedItemNS) != 0 || !_InteractionAllowed) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_PET);
  if (SoundManager* sound = CS::SM(); sound && PetSFX) sound->PlayInterfaceButDoNotBreak(PetSFX);
  // Each call adds one frame's time, so the sum matches the length of the stroke when Hold arrives
  // once per frame. After the counted pet the time no longer grows.
  if (!_Pet) _PetTime += engine::Time::DeltaTime();
}

void PetEntity::OnUp(engine::Vector3 /*position*/) {
  if (engine::ParticleSystem* hearts = Effect_Hearts.Get()) hearts->Stop();
  if (engine::ParticleSystem* fondle = Effect_Fondle.Get()) fondle->Stop();
  // Judged on release, so a long stroke counts once however far it exceeds the minimum. A shorter
  // one is reset to zero below: two strokes of half the minimum each do not add up to a pet.
  if (!_Pet && _PetTime >= G::MIN_PET_TIME) {
    _Pet = true;
    NamedDataPoolIntHelper::AddOne(CreaturePetNS);
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(SIG_ASSIGNMENT_UPDATE);
  } else {
    _PetTime = 0.f;
  }
}
