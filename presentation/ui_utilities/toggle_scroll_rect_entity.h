#pragma once
#include <limits>

#include "engine/core/object.h"

namespace engine {
class ScrollRect;
}

// Lets the scroll view on its object react to dragging only a moment after
// its panel appeared (0.75 s by default), so the tap that opened the panel
// does not scroll it. Without a scroll view it reports once and does nothing.
class ToggleScrollRectEntity : public engine::Behaviour {
 public:
  float EnableScrollRectAfter = 0.75f;

  engine::Handle<engine::ScrollRect> _SR;
  float _Counter = std::numeric_limits<float>::max();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
};
