#pragma once
#include <optional>

#include "engine/core/math.h"

// Pointer facts shared by the tap and drag recognisers.
class TouchInput {
 public:
  // The pointer is over a UI element: the current event system says so for
  // the mouse (pointer id -1) or for finger 0, or IsPointerOverUIObject.
  static bool PointerOverUI();
  // A UI ray cast at the pointer (the first touch, else the mouse) hits
  // anything; works without an event system.
  static bool IsPointerOverUIObject();
  // The main camera's world point under a screen point, at depth 0; none
  // without a main camera.
  static std::optional<engine::Vector3> ScreenToWorld(engine::Vector2 screen);
};
