#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::OnLateUpdate() {
  // A group on the same object rebuilds for both.
  if (const LayoutGroup* group = GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) return;
  if (LayoutRebuilder::IsLayoutRoot(*GetGameObject()))
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetComponent<RectTransform>());
}

}  // namespace engine
