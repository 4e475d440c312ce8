#pragma once
#include "engine/core/object.h"

// Lets a level-up follow every change of the available points: placed in the
// scenes where points change, it runs the player manager's level-up test once
// when enabled and again after each "data." signal of
// "Game.Player.Progress.AvailablePoints". Each test takes at most one level;
// answering the level-up popup pays its points, and that change tests the
// next level.
class LevelUpController : public engine::Behaviour {
 public:
  // Tests for a level-up while a profile is loaded; nothing otherwise.
  void OnTestLevelUp();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
