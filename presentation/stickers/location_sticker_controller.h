#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

class LocationStickerEntity;

// The location search in one place scene: one locked LOCATION sticker at a
// time hides in the place scenes until the player taps it. When enabled (each
// visit) it draws the search sticker if there is none (at most every 15
// minutes of play, from the sticker manager's draw), then shows the hiding
// place of this scene that belongs to it and hides all others. The drawn
// sticker stays the same across scenes and restarts until any sticker is
// unlocked.
//
// A search sticker that is already unlocked (an old save) is dropped and a
// new one drawn, so only a locked sticker is ever hidden. Without a loaded
// profile every hiding place stays hidden (reported once).
class LocationStickerController : public engine::Behaviour {
 public:
  static constexpr std::string_view MSG_ALREADY_UNLOCKED = "Could collect previously unlocked sticker?!?";

  // Set in the scene: the hiding places of this scene, one per sticker that
  // can hide here.
  std::vector<engine::Handle<LocationStickerEntity>> Entities;

  // Shows the search sticker's hiding place, hides every other one.
  void CheckEnableSticker();
  // A hidden sticker was tapped: unlocks it (with its goods) and asks for the
  // sticker-found popup.
  void HasCollected(std::int32_t InternalStickerID);

 protected:
  void OnEnabled() override;

 private:
  // The current search sticker, drawn when there is none; -1 for none.
  std::int32_t ChooseSearchSticker();
  void HideAll();
};
