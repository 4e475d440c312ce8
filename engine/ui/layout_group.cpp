/*
 * Measures a group's children and lays them out in a row or column, one axis per call.
 * CalculateSizes adds the children up along the main axis and takes the largest across it;
 * SetChildrenAlongAxis then divides the group's present size among them through PlaceAlongAxis.
 * Because it reads that size, the group itself must be sized on an axis before its children are
 * placed on it. Both passes take their figures from ChildSizes, so measuring and placing use the
 * same rules.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Gives `child` the size `size` along `axis` (when `sized`) and puts its
// start `position` from the parent's left edge (axis 0) or down from its top
// edge (axis 1), anchored at that corner on this axis.
void PlaceAlongAxis(RectTransform& child, int axis, float position, float size, bool sized) {
  Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
  // Both anchors meet in one point on this axis, which makes sizeDelta the child's size there; the
  // other axis keeps its anchors.
  At(anchorMin, axis) = At(anchorMax, axis) = axis == 0 ? 0.f : 1.f;
  child.SetAnchors(anchorMin, anchorMax);
  Vector2 sizeDelta = child.SizeDelta();
  if (sized) At(sizeDelta, axis) = size;
  child.SetSizeDelta(sizeDelta);
  const float own = At(sizeDelta, axis);
  const float pivot = At(child.Pivot(), axis);
  Vector2 anchored = child.AnchoredPosition();
  // The anchored position is that of the pivot, so the part of the child before it is added. For
  // position 10, size 40 and pivot 0.5 this gives 30 across, or -30 down, since y grows upwards.
  At(anchored, axis) = axis == 0 ? position + own * pivot : -position - own * (1.f - pivot);
  child.SetAnchoredPosition(anchored);
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  const GameObject& object = *GetGameObject();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const GameObject& child = *object.Child(i);
    if (LayoutUtility::TakesPartInLayout(child)) children.push_back(child.GetComponent<RectTransform>());
  }
  return children;
}

LayoutSizes LayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  LayoutSizes sizes;
  if (_childControl[axis]) {
    sizes = LayoutUtility::SizesOf(child, axis);
  } else {
    // A child the group does not size asks for exactly what it has, so it can neither shrink nor
    // grow.
    sizes.min = sizes.preferred = At(child.Size(), axis);
  }
  if (_childForceExpand[axis]) sizes.flexible = std::max(sizes.flexible, 1.f);
  return sizes;
}

float LayoutGroup::AlignmentAlong(int axis) const {
  const int index = static_cast<int>(_childAlignment);
  // Gives 0, 0.5 or 1 as the share of spare room placed before a child: index 5 yields 1 from the
  // left and 0.5 from the top.
  return (axis == 0 ? index % 3 : index / 3) * 0.5f;
}

LayoutSizes LayoutGroup::CalculateSizes(int axis) const {
  const std::vector<RectTransform*> children = Children();
  LayoutSizes total;
  const bool along = axis == MainAxis();
  for (const RectTransform* child : children) {
    const LayoutSizes c = ChildSizes(*child, axis);
    if (along) {
      total.min += c.min;
      total.preferred += std::max(c.min, c.preferred);
      total.flexible += c.flexible;
    } else {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  // Gaps lie between children only: three with spacing 10 add 20. The empty check keeps size() - 1
  // from wrapping round to a huge unsigned number.
  const float gaps = along && !children.empty() ? _spacing * static_cast<float>(children.size() - 1) : 0.f;
  total.min += PaddingAlong(axis) + gaps;
  total.preferred = std::max(total.min, total.preferred + PaddingAlong(axis) + gaps);
  return total;
}

void LayoutGroup::SetChildrenAlongAxis(int axis) const {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  const std::vector<RectTransform*> children = Children();
  const float size = At(own->Size(), axis);
  const float inner = size - PaddingAlong(axis);
  const float alignment = AlignmentAlong(axis);
  const bool control = _childControl[axis];

  if (axis != MainAxis()) {
    for (RectTransform* child : children) {
      const LayoutSizes c = ChildSizes(*child, axis);
      // Across the main axis a flexible child fills the room and others stop at their preferred
      // size. With minimum 20 and preferred 60, room of 100 gives 60, 40 gives 40, and 10 gives
      // 20, which overflows.
      const float childSize =
          control ? std::clamp(inner, c.min, std::max(c.min, c.flexible > 0.f ? inner : c.preferred)) : At(child->Size(), axis);
      PlaceAlongAxis(*child, axis, PaddingStart(axis) + (inner - childSize) * alignment, childSize, control);
    }
    return;
  }

  const LayoutSizes total = CalculateSizes(axis);
  float position = PaddingStart(axis);
  if (total.flexible == 0.f) position += (size - total.preferred) * alignment;
  // Between minimum and preferred sizes while the room is short of all
  // preferred sizes; beyond them, shares of the rest by flexibility.
  float towardsPreferred = 1.f;
  // With minimum 100, preferred 200 and size 150 this is 0.5, so each child gets half the way up
  // from its minimum. Equal totals are left out to avoid dividing by zero.
  if (total.min != total.preferred) towardsPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
  // With size 300, preferred 200 and a total flexibility of 2, each unit is worth 50.
  const float perFlexible = size > total.preferred && total.flexible > 0.f ? (size - total.preferred) / total.flexible : 0.f;
  for (RectTransform* child : children) {
    const LayoutSizes c = ChildSizes(*child, axis);
    const float cell = c.min + (c.preferred - c.min) * towardsPreferred + c.flexible * perFlexible;
    if (control) {
      PlaceAlongAxis(*child, axis, position, cell, true);
    } else {
      // The child keeps its size and is aligned within its cell: 50 in a cell of 80, centred,
      // starts 15 in.
      const float actual = At(child->Size(), axis);
      PlaceAlongAxis(*child, axis, position + (cell - actual) * alignment, actual, false);
    }
    // Advances by the cell, not the child's own size, so an unsized child does not pull the later
    // ones out of place.
    position += cell + _spacing;
  }
}

void LayoutGroup::OnLateUpdate() {
  // Only a layout root starts a rebuild here, so a group that is not one does no work of its own
  // in this step.
  if (LayoutRebuilder::IsLayoutRoot(*GetGameObject()))
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetComponent<RectTransform>());
}

}  // namespace engine
