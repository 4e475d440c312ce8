#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
}

// Speaks the voice-over of a localisation key on the sound service's dialog
// slot: when enabled (ByOnEnable), after every scene change
// (AfterLevelChange), or when a button calls PlayLocalizedSound or
// ToggleLocalizedSound. The key is TRKey, or the LocaKey of the
// LabelLocalizer on the same object (GetTRKeyFromLabelLocalizer).
//
// The clip of the last key is kept until the key changes; playing it again
// stops every voice and starts it from the beginning. With
// NotBeforeTutorialHasBeenDone nothing is spoken while the profile's
// "Game.Player.TutorialDone" is 0 (or no profile is loaded).
class LocalisableAudioClip : public engine::Behaviour {
 public:
  static constexpr std::string_view NS_TUTORIAL_DONE = "Game.Player.TutorialDone";

  // Set in the scene.
  std::string TRKey;
  bool ByOnEnable = false;
  bool AfterLevelChange = false;
  bool GetTRKeyFromLabelLocalizer = false;
  bool NotBeforeTutorialHasBeenDone = false;

  // Without an argument, or with an empty one, the key is TRKey; any
  // argument that differs from the key held (even an empty one) fetches the
  // clip again.
  void PlayLocalizedSound(std::optional<std::string> trkey = std::nullopt);
  // Stops the voice when this key's clip is speaking, else starts it. Keeps
  // no clip and ignores the tutorial test.
  void ToggleLocalizedSound(const std::string& trkey = std::string());
  // Signal callback.
  void OnLevelHasChanged();

  // The key of the clip held and the clip (none when it was not found).
  const std::string& HeldKey() const { return __TRK; }
  const std::shared_ptr<engine::AudioClip>& HeldClip() const { return __AC; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::string __TRK;
  std::shared_ptr<engine::AudioClip> __AC;
};
