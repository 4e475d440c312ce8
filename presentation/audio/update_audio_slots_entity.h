#pragma once
#include "engine/core/object.h"

// Placed in every scene, first in its tree: when created it makes the sound
// service collect the scene's tagged audio sources into its slots, and it
// passes the scene-change notices on to the service (the voice-over cache
// is dropped before the next scene).
class UpdateAudioSlotsEntity : public engine::Behaviour {
 public:
  // Signal callbacks.
  void OnLevelAboutToChange();
  void OnLevelChanged();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};
