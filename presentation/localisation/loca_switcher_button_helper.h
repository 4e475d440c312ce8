#pragma once
#include <string>

#include "engine/core/object.h"

// Shows a language button as selected or not. It waits for
// "Global.loca.changed" rather than looking when enabled: every enabled
// LocaSwitcher sends it at least once.
class LocaSwitcherButtonHelper : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Handle<engine::GameObject> ContainerActive;    // the selected look
  engine::Handle<engine::GameObject> ContainerInactive;  // the unselected look
  std::string LocaKey;                                   // the button's language code

  void OnLocaChanged();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
