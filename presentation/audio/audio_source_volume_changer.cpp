/*
 * Recomputes one source's volume from the named data pool whenever a volume entry signals a
 * change. Enabling looks up the source, applies the volume once and then attaches one callback to
 * the signal of each slot key; disabling detaches the same set. _PlayerExists remembers whether
 * the callbacks were attached, so both sides stay matched even if the profile comes or goes in
 * between.
 */
#include "presentation/audio/audio_source_volume_changer.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "presentation/audio/sound_manager.h"

namespace {
std::string DataSignal(std::string_view key) { return "data." + std::string(key); }

// Points into the static table, so the result stays valid; null for a slot that is not listed.
const std::string_view* KeyOf(EAudioSlot slot) {
  for (const auto& [s, key] : AudioSourceVolumeChanger::AudioSlotNamespaces())
    if (s == slot) return &key;
  return nullptr;
}
}  // namespace

const std::vector<std::pair<EAudioSlot, std::string_view>>& AudioSourceVolumeChanger::AudioSlotNamespaces() {
  static const std::vector<std::pair<EAudioSlot, std::string_view>> namespaces = {
      {EAudioSlot::Dialogs, SoundManager::NDP_VOLUME_DIALOG},
      {EAudioSlot::General, SoundManager::NDP_VOLUME_MAIN},
      {EAudioSlot::Interface, SoundManager::NDP_VOLUME_INTERFACE},
      {EAudioSlot::Music, SoundManager::NDP_VOLUME_MUSIC},
      {EAudioSlot::Atmo, SoundManager::NDP_VOLUME_ATMO},
  };
  return namespaces;
}

void AudioSourceVolumeChanger::Play() {
  if (engine::AudioSource* source = _AudioSource.Get()) source->Play();
}

void AudioSourceVolumeChanger::OnEnabled() {
  _AudioSource = GetComponent<engine::AudioSource>();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  _PlayerExists = pool && pool->Exists(NamedDataPoolIntHelper::NS_CURRENT_ITEM);
  if (!_PlayerExists) return;
  // Applied at once, since the signals report only later changes.
  OnVolumeChanged();
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    for (const auto& [slot, key] : AudioSlotNamespaces())
      signals->RegisterCallback(DataSignal(key), Callback::Bind(this, &AudioSourceVolumeChanger::OnVolumeChanged));
}

void AudioSourceVolumeChanger::OnDisabled() {
  if (!_PlayerExists) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    for (const auto& [slot, key] : AudioSlotNamespaces())
      signals->UnregisterCallback(DataSignal(key),
                                  Callback::Bind(this, &AudioSourceVolumeChanger::OnVolumeChanged));
}

void AudioSourceVolumeChanger::OnVolumeChanged() {
  engine::AudioSource* source = _AudioSource.Get();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  const std::string_view* slotKey = KeyOf(AudioSlot);
  if (!source || !pool || !slotKey) return;
  // With main 0.5, music 0.6 and a VolumeFactor of 1, a Music source gets 0.3. Nothing is clamped
  // here, so a factor above 1 can lift the result above 1.
  Volume = pool->Get<float>(SoundManager::NDP_VOLUME_MAIN) * pool->Get<float>(*slotKey) * VolumeFactor;
  source->SetVolume(Volume);
}
