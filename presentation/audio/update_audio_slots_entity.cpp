/*
 * Ties a scene object's life to the sound service: its creation refills the audio slots, and the
 * two level signals, heard only while the object is enabled, are passed on to the service. Each
 * step looks up the service it needs anew and does nothing when it gets null.
 */
#include "presentation/audio/update_audio_slots_entity.h"

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/sound_manager.h"

namespace {
using GD = GlobalDefinitions;
}

void UpdateAudioSlotsEntity::OnCreated() {
  if (SoundManager* sound = CS::SM()) sound->OnNewLevelInitializing();
}

void UpdateAudioSlotsEntity::OnEnabled() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  signals->RegisterCallback(GD::SIG_LEVEL_ABOUT_TO_CHANGE,
                            Callback::Bind(this, &UpdateAudioSlotsEntity::OnLevelAboutToChange));
  signals->RegisterCallback(GD::SIG_LEVEL_CHANGED, Callback::Bind(this, &UpdateAudioSlotsEntity::OnLevelChanged));
}

void UpdateAudioSlotsEntity::OnDisabled() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  // A freshly bound callback is passed here, so signal, object and method must match those given
  // in OnEnabled.
  signals->UnregisterCallback(GD::SIG_LEVEL_ABOUT_TO_CHANGE,
                              Callback::Bind(this, &UpdateAudioSlotsEntity::OnLevelAboutToChange));
  signals->UnregisterCallback(GD::SIG_LEVEL_CHANGED,
                              Callback::Bind(this, &UpdateAudioSlotsEntity::OnLevelChanged));
}

void UpdateAudioSlotsEntity::OnLevelAboutToChange() {
  if (SoundManager* sound = CS::SM()) sound->OnLevelAboutToChange();
}

void UpdateAudioSlotsEntity::OnLevelChanged() {
  if (SoundManager* sound = CS::SM()) sound->OnLevelChanged();
}
