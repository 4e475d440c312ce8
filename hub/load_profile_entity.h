#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game_state/slot_info.h"

namespace engine {
class Image;
class Label;
class Texture2D;
}  // namespace engine
class SimplePopupEntity;

// One profile of the selection list: its face (the thumbnail) and level. A
// tap shows the profile's full portrait and name on the screen and selects it.
class LoadProfileButtonEntity : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> AvatarThumb;
  engine::Handle<engine::Label> Leveltext;
  SlotInfo Data;
  // Handed over by the screen.
  engine::Handle<engine::Image> AvatarFull;
  engine::Handle<engine::Label> NameLabel;
  std::function<void(std::int32_t)> SetProfileIDAction;

  void InitWithSlotInfo(const SlotInfo& data, std::function<void(std::int32_t)> setProfileID);
  // Bound to the row's button.
  void OnInteract();

  // The level as the row shows it: 0 to 100 in decimal, "100+" otherwise.
  static std::string LevelText(std::int32_t level);
};

// The start and profile-selection screen of the scene "Profile": a start
// page and a selection page swapped behind a white fade. It turns a chosen
// or a new profile into the live record at "Game.Player" and leaves for the
// first scene.
//
// Loading a profile whose save is missing or unreadable installs nothing:
// the information popup says so, "Global.FailLoadProfile" is sent, and the
// list stays as it was, ready for another choice.
class LoadProfileEntity : public engine::Behaviour {
 public:
  // Error popup text when a chosen profile cannot be read.
  static constexpr std::string_view TR_ERROR_LOAD_PROFILE = "lbl:error:load:profile";
  static constexpr std::string_view TR_ERROR_EMPTY_NAME = "lbl:error:empty:name";
  static constexpr std::string_view TR_ERROR_LONG_NAME = "lbl:error:long:name";

  // ---- set on the scene object ----
  engine::Handle<engine::GameObject> StartContainer;
  engine::Handle<engine::GameObject> SelectProfileContainer;
  engine::Handle<SimplePopupEntity> EnterNamePopup;
  engine::Handle<SimplePopupEntity> InfoContainer;
  engine::Handle<engine::Image> Blocker;
  std::string FirstScene;
  std::string FirstSceneNewPlayer;
  std::shared_ptr<engine::Texture2D> DefaultStartAvatarTexture;
  std::shared_ptr<engine::Texture2D> DefaultStartAvatarThumbTexture;
  engine::Handle<engine::GameObject> PlayButtonContainer;
  engine::Handle<engine::Label> NameTextField;
  engine::Handle<engine::Image> CharacterImage;
  std::string CreateProfilePrefab;
  std::string ProfileButtonPrefab;
  engine::Handle<engine::GameObject> LoadProfileButtonContainer;
  engine::Handle<engine::GameObject> NameBanner;

  // ---- the name field's input hooks ----
  void OnNameChanged(const std::string& text) { _EnteredName = text; }
  void OnNameEnter(const std::string& text) { _EnteredName = text; }
  void OnNameSelected(const std::string&) {}
  void OnNameDeselected(const std::string&) {}

  // Signal handlers.
  void OnStartGame();
  void OnNameHasEntered();
  void OnGoBack();
  void OnCreateProfile();
  void OnOpenInfo();

  // The callback handed to the profile rows.
  void SetSelectedProfileID(std::int32_t id);
  std::int32_t SelectedProfileID() const { return _SelectedProfileID; }
  const std::vector<SlotInfo>& SavegameSlots() const { return _SavegameSlots; }
  const std::string& EnteredName() const { return _EnteredName; }

  // Why a typed name cannot be a profile's: the toast key, or empty when it
  // can. Lengths count UTF-16 units; a name of white space alone is refused
  // as empty (a profile must be told apart by its name), any other name is
  // used as typed.
  static std::string_view NameError(std::string_view name);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void LoadSelectedProfile();
  void ShowNamePopup();
  void Toast(const std::string& text) const;
  void ChangeLevel(const std::string& scene) const;
  void Subscribe(bool attach);
  engine::Routine StartToSelectProfile();
  engine::Routine SelectProfileToStart();
  engine::Routine Fade(float alpha, float seconds, bool fadeIn);

  std::string _EnteredName;
  std::vector<SlotInfo> _SavegameSlots;
  std::int32_t _SelectedProfileID = -1;
};
