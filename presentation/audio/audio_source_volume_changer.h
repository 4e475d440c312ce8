#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "presentation/audio/e_audio_slot.h"

namespace engine {
class AudioSource;
}

// Keeps one free-standing audio source (on the same object, outside the
// sound service's slots) at the profile's volume for its slot:
// main volume x the slot's volume x VolumeFactor, read from the named data
// pool and followed through the pool's "data." signals while enabled. For
// AudioSlot General the main volume counts twice.
//
// Without a profile when enabled the source keeps the volume the scene set
// and follows nothing until it is enabled again.
class AudioSourceVolumeChanger : public engine::Behaviour {
 public:
  // Each slot's pool key, in the order the callbacks are attached.
  static const std::vector<std::pair<EAudioSlot, std::string_view>>& AudioSlotNamespaces();

  // Set in the scene.
  EAudioSlot AudioSlot = EAudioSlot::General;
  float VolumeFactor = 1.f;
  // The last volume applied.
  float Volume = 0.f;

  // Plays the source on the same object, if there is one.
  void Play();
  // Signal callback.
  void OnVolumeChanged();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Handle<engine::AudioSource> _AudioSource;
  bool _PlayerExists = false;
};
