#pragma once

namespace engine {

class GameObject;
class RectTransform;

// Lays out a tree of layout groups and content size fitters at once, so the
// code that changed it (a renamed label in a row) reads the new places on
// its next line. Widths first, then heights (wrapped text is as tall as its
// new width makes it); on each axis from `root` down: a fitter sizes its own
// object, then a group places its children, then the same for each child.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  // Whether `object` starts a layout tree: it has an enabled layout group or
  // fitter and its parent has no enabled layout group.
  static bool IsLayoutRoot(const GameObject& object);
};

}  // namespace engine
