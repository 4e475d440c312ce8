#pragma once

namespace engine {

class GameObject;
class RectTransform;

// What a UI object asks of a layout along one axis, in canvas units.
struct LayoutSizes {
  float min = 0.f;
  float preferred = 0.f;  // never below min
  float flexible = 0.f;
};

// The layout sizes of UI objects (axis 0 the width, 1 the height): the
// largest of what its enabled layout group (its children's layout), label
// (the text's size; wrapped to the present width for the height) and image
// (the sprite's size at 100 pixels per unit) ask, minimum and flexible 0 for
// the graphics, then replaced by the values its enabled LayoutElement sets.
class LayoutUtility {
 public:
  static LayoutSizes SizesOf(const RectTransform& rect, int axis);
  static float GetMinSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).min; }
  static float GetPreferredSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).preferred; }
  static float GetFlexibleSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).flexible; }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  // Whether a group lays out `child`: active, with a RectTransform, not
  // ignoring layout.
  static bool TakesPartInLayout(const GameObject& child);
};

}  // namespace engine
