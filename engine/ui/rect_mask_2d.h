#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

// Clips the UI below it to its own rectangle: graphics on the objects under
// this one are drawn only inside it and are hit by the pointer only inside
// it (a scroll view's viewport hides the list entries scrolled out of view
// and they cannot be pressed there). Needs a RectTransform on its object;
// a disabled mask, or one on an inactive object, clips nothing.
//
// Drawing clips to whole screen pixels of the mask's rectangle, the pixels
// whose centres lie inside it. A turned mask clips the drawing to its
// bounding box on the screen (the hit test still uses the turned
// rectangle). Masks inside masks clip to the overlap.
class RectMask2D : public Behaviour {
 public:
  // The clip for the graphics on `object`: the overlap of the screen
  // rectangles of every enabled mask above it (not its own), in pixels with
  // the origin at the lower-left. False when no mask is above it; `clip`
  // may then be empty (nothing to draw).
  static bool ScreenClipFor(const GameObject& object, RectInt& clip);
  // Whether every enabled mask above `object` contains the screen point.
  static bool ShowsScreenPoint(const GameObject& object, Vector2 screenPoint);
};

}  // namespace engine
