/*
 * Works out what a UI object asks of a layout by merging its enabled components in a fixed order.
 * The group supplies the starting values, label and image can only raise the preferred size, and
 * LayoutElement comes last so that its values win over the measured ones.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite.h"

namespace engine {

bool LayoutUtility::TakesPartInLayout(const GameObject& child) {
  if (!child.ActiveSelf() || child.IsDestroyed() || !child.GetComponent<RectTransform>()) return false;
  const LayoutElement* element = child.GetComponent<LayoutElement>();
  return !(element && element->IsActiveAndEnabled() && element->IgnoreLayout());
}

LayoutSizes LayoutUtility::SizesOf(const RectTransform& rect, int axis) {
  LayoutSizes sizes;
  const GameObject& object = *rect.GetGameObject();
  if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
    sizes = group->CalculateSizes(axis);
  }
  if (Label* label = object.GetComponent<Label>(); label && label->IsActiveAndEnabled())
    sizes.preferred = std::max(sizes.preferred, axis == 0 ? label->PreferredWidth() : label->PreferredHeight());
  if (const Image* image = object.GetComponent<Image>(); image && image->IsActiveAndEnabled()) {
    const std::shared_ptr<Sprite>& sprite = image->ActiveSprite();
    if (sprite && sprite->PixelsPerUnit() > 0.f) {
      // A sprite 64 pixels wide at 50 pixels per unit asks for 64 * 100 / 50 = 128 units.
      const float unitsPerPixel = Sprite::kDefaultPixelsPerUnit / sprite->PixelsPerUnit();
      const Rect& r = sprite->TextureRect();
      sizes.preferred = std::max(sizes.preferred, (axis == 0 ? r.width : r.height) * unitsPerPixel);
    }
  }
  if (const LayoutElement* element = object.GetComponent<LayoutElement>(); element && element->IsActiveAndEnabled()) {
    // A negative value means unset and leaves the measured one in place; 0 is a real setting.
    if (element->Min(axis) >= 0.f) sizes.min = element->Min(axis);
    if (element->Preferred(axis) >= 0.f) sizes.preferred = element->Preferred(axis);
    if (element->Flexible(axis) >= 0.f) sizes.flexible = element->Flexible(axis);
  }
  // Runs after the overrides, which can break the order: minimum 80 with preferred 50 becomes 80
  // and 80.
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  return sizes;
}

}  // namespace engine
