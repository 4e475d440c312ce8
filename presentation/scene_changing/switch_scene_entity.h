#pragma once
#include <string>

#include "engine/core/object.h"

// Requests a scene change: bound to buttons with the scene's name, and called
// by screens that leave for another scene.
class SwitchSceneEntity : public engine::Behaviour {
 public:
  // Writes `toScene` under "Global.LevelName" and dispatches
  // "Global.ChangeLevel"; an empty name is written too, and the changer
  // ignores it.
  void OnSwitchScene(const std::string& toScene);
};
