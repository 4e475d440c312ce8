/*
 * Finds the clip for a localisation key through the sound service and plays it as a dialog,
 * holding on to the last clip and its key. Enabling settles TRKey first, then listens for level
 * changes and may speak at once; the level signal and direct calls end in the same
 * PlayLocalizedSound.
 */
#include "presentation/audio/localisable_audio_clip.h"

#include "engine/audio/audio_clip.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/global_definitions.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/audio/sound_manager.h"

void LocalisableAudioClip::OnEnabled() {
  // Done before any playing, which reads TRKey; without a LabelLocalizer the key set in the scene
  // stays.
  if (GetTRKeyFromLabelLocalizer)
    if (auto* localizer = GetComponent<LabelLocalizer>()) TRKey = localizer->LocaKey;
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(GlobalDefinitions::SIG_LEVEL_CHANGED,
                              Callback::Bind(this, &LocalisableAudioClip::OnLevelHasChanged));
  if (ByOnEnable) PlayLocalizedSound();
}

void LocalisableAudioClip::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(GlobalDefinitions::SIG_LEVEL_CHANGED,
                                Callback::Bind(this, &LocalisableAudioClip::OnLevelHasChanged));
}

void LocalisableAudioClip::OnLevelHasChanged() {
  if (AfterLevelChange) PlayLocalizedSound();
}

void LocalisableAudioClip::PlayLocalizedSound(std::optional<std::string> trkey) {
  if (NotBeforeTutorialHasBeenDone && NamedDataPoolIntHelper::Get(NS_TUTORIAL_DONE) == 0) return;
  SoundManager* sound = CS::SM();
  if (!sound) return;
  // The held key is compared with TRKey as well as with the argument. With TRKey "a", asking for
  // "b" twice fetches twice, as "a" differs from the held "b"; the sound service's cache can
  // answer the second time. A failed fetch leaves no clip, so the next call tries again.
  const bool fetch = !__AC || __TRK.empty() || (trkey && *trkey != __TRK) || (!TRKey.empty() && TRKey != __TRK);
  if (fetch) {
    const std::string key = trkey && !trkey->empty() ? *trkey : TRKey;
    __AC = sound->GetLocalizedSound(key);
    __TRK = key;
  }
  if (!__AC) return;
  // Stopping first frees the sources, so the play needs no overwriting and voices do not overlap.
  sound->StopDialog();
  sound->PlayDialog(__AC, false);
}

void LocalisableAudioClip::ToggleLocalizedSound(const std::string& trkey) {
  SoundManager* sound = CS::SM();
  if (!sound) return;
  if (std::shared_ptr<engine::AudioClip> clip = sound->GetLocalizedSound(trkey.empty() ? TRKey : trkey))
    sound->ToggleDialog(clip, true);
}
