#pragma once
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Scrollbar;
}

// Sets scroll bars to one value (0 to 1): on each enabling to Value, and
// whenever SetValue is called (bound in the scene).
class ScrollToValueEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  std::vector<engine::Handle<engine::Scrollbar>> ScrollBars;
  float Value = 0.f;

  void SetValue(float val);

 protected:
  void OnEnabled() override;
};
