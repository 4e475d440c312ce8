#pragma once
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/layout_utility.h"
#include "engine/core/object.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
};

// Places the children of its object in a row (HorizontalLayoutGroup, left
// to right) or a column (VerticalLayoutGroup, top to bottom) inside its
// rectangle less Padding, Spacing apart; children that do not take part
// (inactive, ignoring layout) keep where they are.
//
// Along the row (or column): with ChildControlWidth (Height) each child gets
// its minimum size, growing towards its preferred size as the room allows,
// and the room left over beyond all preferred sizes is shared by the
// flexible sizes; without it a child keeps its own size and the share only
// spaces the children out. ChildForceExpand makes every child flexible
// (at least 1). Children that do not fill the room are placed by
// ChildAlignment.
//
// Across: a controlled child gets the room across, no less than its minimum
// and, unless flexible, no more than its preferred size; an uncontrolled one
// keeps its size. Each is placed across by ChildAlignment.
//
// A placed child is anchored at its parent's upper-left corner on the axes
// the group places (its scale is not counted). Groups lay out in each
// frame's late update (the topmost group of a nesting does it for the
// groups inside) and at once on LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Behaviour {
 public:
  const RectOffset& Padding() const { return _padding; }
  void SetPadding(const RectOffset& padding) { _padding = padding; }
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
  bool ChildControlWidth() const { return _childControl[0]; }
  void SetChildControlWidth(bool on) { _childControl[0] = on; }
  bool ChildControlHeight() const { return _childControl[1]; }
  void SetChildControlHeight(bool on) { _childControl[1] = on; }
  bool ChildForceExpandWidth() const { return _childForceExpand[0]; }
  void SetChildForceExpandWidth(bool on) { _childForceExpand[0] = on; }
  bool ChildForceExpandHeight() const { return _childForceExpand[1]; }
  void SetChildForceExpandHeight(bool on) { _childForceExpand[1] = on; }

  // 0 for a row, 1 for a column.
  virtual int MainAxis() const = 0;
  // What the group asks along `axis` for its children (see LayoutUtility).
  LayoutSizes CalculateSizes(int axis) const;
  // Sizes and places the children along `axis`.
  void SetChildrenAlongAxis(int axis) const;

 protected:
  void OnLateUpdate() override;

 private:
  std::vector<RectTransform*> Children() const;
  LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
  float PaddingAlong(int axis) const { return axis == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom; }
  float PaddingStart(int axis) const { return axis == 0 ? _padding.left : _padding.top; }
  // 0 at the start (left, top), 1 at the end.
  float AlignmentAlong(int axis) const;

  RectOffset _padding;
  float _spacing = 0.f;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
  bool _childControl[2] = {true, true};
  bool _childForceExpand[2] = {true, true};
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  int MainAxis() const override { return 1; }
};

}  // namespace engine
