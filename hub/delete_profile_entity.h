#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "game_state/slot_info.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

// One row of the delete list: the profile's face and name with its level. A
// tap asks whether to delete it; only a yes deletes.
class DeleteProfileButtonEntity : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> AvatarThumb;
  engine::Handle<engine::Label> NameLabel;
  SlotInfo Data;
  std::function<void(std::int32_t)> DeleteProfileIDAction;

  void InitWithSlotInfo(const SlotInfo& data, std::function<void(std::int32_t)> deleteProfileID);
  // Bound to the row's button.
  void OnInteract();
  void OnClosePopupNo();
  void OnClosePopupYes();
  bool QuestionOpen() const { return _QuestionOpen; }

 protected:
  void OnDisabled() override;

 private:
  void Detach();
  bool _QuestionOpen = false;
};

// The list of profiles a parent may delete: every profile but the one being
// played. Rebuilt each time it is enabled, emptied when disabled.
//
// A deletion takes the slot's save file and index entry and its two avatar
// portraits, nothing else. When the save cannot be removed the profile stays
// listed and untouched; when it is gone but a portrait file stays, the
// deletion is reported as failed all the same. Either way the information
// popup says so.
class DeleteProfileEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_ERROR_DELETE_PROFILE = "lbl:error:delete:profile";

  std::string DeleteProfileButtonPrefab;
  engine::Handle<engine::GameObject> DeleteProfileButtonContainer;

  // The row's answer: deletes the profile. False when anything of it stays.
  bool DeleteSelectedProfileID(std::int32_t id);

  const std::vector<SlotInfo>& SavegameSlots() const { return _SavegameSlots; }
  const std::vector<engine::Handle<DeleteProfileButtonEntity>>& Buttons() const { return _Buttons; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ReportFailure() const;
  std::vector<SlotInfo> _SavegameSlots;
  std::vector<engine::Handle<DeleteProfileButtonEntity>> _Buttons;
};
