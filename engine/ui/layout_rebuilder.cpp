/*
 * Runs one depth-first layout pass per axis over a tree of UI objects. An object settles its own
 * size before its group divides that size among the children, and both happen before the descent,
 * so each child is measured against a parent that is already laid out.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
template <class T>
const T* Enabled(const GameObject& object) {
  const T* t = object.GetComponent<T>();
  return t && t->IsActiveAndEnabled() ? t : nullptr;
}

void LayOut(RectTransform& rect, int axis) {
  const GameObject& object = *rect.GetGameObject();
  if (const ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(object); fitter && fitter->Fit(axis) != FitMode::Unconstrained) {
    const LayoutSizes sizes = LayoutUtility::SizesOf(rect, axis);
    // Starts from the present size so that SetSize keeps the other axis as it is.
    Vector2 size = rect.Size();
    (axis == 0 ? size.x : size.y) = fitter->Fit(axis) == FitMode::MinSize ? sizes.min : sizes.preferred;
    rect.SetSize(size);
  }
  if (const LayoutGroup* group = Enabled<LayoutGroup>(object)) group->SetChildrenAlongAxis(axis);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject& child = *object.Child(i);
    if (!child.ActiveSelf() || child.IsDestroyed()) continue;
    if (RectTransform* childRect = child.GetComponent<RectTransform>()) LayOut(*childRect, axis);
  }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  LayOut(*root, 0);
  LayOut(*root, 1);
}

bool LayoutRebuilder::IsLayoutRoot(const GameObject& object) {
  if (!Enabled<LayoutGroup>(object) && !Enabled<ContentSizeFitter>(object)) return false;
  const GameObject* parent = object.Parent();
  // A parent with only a fitter does not count, so a group beneath it is a root too.
  return !parent || !Enabled<LayoutGroup>(*parent);
}

}  // namespace engine
