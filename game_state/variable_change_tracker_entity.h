#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object.h"

// Records in the int scratch cache whether a pool int has risen (1), fallen
// (2) or is back at (0) its value when the behaviour was enabled, after each
// change of it. Every change is measured against that same starting value.
//
// A watched key that is missing or holds no int, or an empty cache key, is
// reported once per enabling and the tracker stays idle.
class VariableChangeTrackerEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  std::string VariableNS;
  std::string SICMKey;

  void OnValueChanged();

  std::int32_t _valueOnStart = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::string Signal() const { return "data." + VariableNS; }
  bool _Watching = false;
};
