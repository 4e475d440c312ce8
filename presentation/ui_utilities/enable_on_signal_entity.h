#pragma once
#include <string>

#include "engine/core/object.h"

// Activates an object when a signal is dispatched, while this behaviour is
// enabled.
class EnableOnSignalEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  engine::Handle<engine::GameObject> GO;
  std::string Signal;

  void OnSignal();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The name attached to, so a changed Signal still detaches.
  std::string _Attached;
};
