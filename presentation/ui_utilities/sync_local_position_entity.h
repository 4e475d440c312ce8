#pragma once
#include "engine/core/object.h"

// Each frame copies another object's local position on the chosen axes,
// keeping its own on the others. Without the other object it reports once
// and stays where it is.
class SyncLocalPositionEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  engine::Handle<engine::GameObject> SyncWith;
  bool X = false;
  bool Y = false;
  bool Z = false;

 protected:
  void OnUpdate() override;

 private:
  bool _Reported = false;
};
