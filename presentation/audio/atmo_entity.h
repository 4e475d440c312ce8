#pragma once
#include <string>
#include <string_view>

#include "engine/core/object.h"

// Plays a scene's ambience loop ("Audio/Atmo/" + AtmoID) on the sound
// service's ambience slot while it is enabled. Disabling stops every
// ambience source and releases the assets nothing holds any more.
//
// The slot must be filled first: in the scene, the UpdateAudioSlotsEntity
// comes before the AtmoEntity.
class AtmoEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view ATMO_PATH = "Audio/Atmo/";

  // Set in the scene; empty plays nothing.
  std::string AtmoID;

  bool AtmoLoaded() const { return _AtmoLoaded; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool _AtmoLoaded = false;
};
