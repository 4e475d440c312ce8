#pragma once
#include <string>

#include "engine/core/object.h"

// Requests the scene SceneName whenever the signal SignalName is dispatched
// while it is enabled.
class SwitchSceneBySignal : public engine::Behaviour {
 public:
  // Set in the scene.
  std::string SceneName;
  std::string SignalName;

  void OnSwitchScene();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
